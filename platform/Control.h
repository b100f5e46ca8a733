#pragma once
// The base of every control model. A control is data (kind, name, geometry in
// twips, text, font, colours) plus events; a host observes it to build and
// update a real widget. Setting a value from code raises the control's event
// at once, inside the running handler: handlers must tolerate re-entry.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Picture.h"
#include "platform/Types.h"

namespace framlet {

class Form;
class Control;

enum class ControlKind {
    Toolbar, CheckBox, TextBox, OptionButton, CommandButton, Label, Frame, Image,
    Line, PictureBox, HScrollBar, VScrollBar, SpinButton, Timer, CommonDialog, ImageList
};

// What changed, so a host updates only that part of its widget.
enum class Property {
    Geometry, Text, Value, Enabled, Visible, Font, Colors, Picture, ZOrder, Range,
    MousePointer, ToolTip, Buttons, Interval, Style
};

struct MousePointer {
    enum Kind { Default = 0, Arrow = 1, Custom = 99 };
    Kind kind = Default;
    Picture icon;          // for Custom
    int hotX = 0, hotY = 0;
    friend bool operator==(const MousePointer& a, const MousePointer& b) {
        return a.kind == b.kind && a.hotX == b.hotX && a.hotY == b.hotY &&
               a.icon.width() == b.icon.width() && a.icon.pixels() == b.icon.pixels();
    }
};

class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void controlChanged(Control& control, Property what) = 0;
};

// Mouse events as the forms runtime reports them: button 1 left, 2 right,
// 4 middle (for moves, the set held); shift bits 1 Shift, 2 Ctrl, 4 Alt;
// x and y in the control's own unit (twips for controls, pixels on a canvas).
using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

class Control {
public:
    Control(ControlKind kind, std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }

    // The form this control lives on, and its container inside it (a frame,
    // picture box or toolbar); nullptr container means the form's client area.
    Form* form() const { return form_; }
    Control* container() const { return container_; }
    // Children in stacking order, bottom first.
    const std::vector<Control*>& children() const { return children_; }

    // Geometry in twips, relative to the container.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    void setLeft(int v) { Move(v, top_, width_, height_); }
    void setTop(int v) { Move(left_, v, width_, height_); }

    bool Visible() const { return visible_; }
    void setVisible(bool v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);

    const std::string& ToolTipText() const { return toolTip_; }
    void setToolTipText(const std::string& t);

    const Font& font() const { return font_; }
    void setFont(const Font& f);
    Color ForeColor() const { return foreColor_; }
    void setForeColor(Color c);
    Color BackColor() const { return backColor_; }
    void setBackColor(Color c);
    const MousePointer& mousePointer() const { return pointer_; }
    void setMousePointer(const MousePointer& p);

    // Raise to the top of the stacking order inside the container.
    void ZOrderTop();
    // Keyboard focus (the host moves real focus; the form records it).
    void SetFocus();

    // Events shared by several kinds; a kind that never raises one ignores it.
    MouseHandler MouseDown, MouseMove, MouseUp;
    std::function<void()> Click;
    std::function<void(int& keyCode, int shift)> KeyDown;

    void setObserver(ControlObserver* o) { observer_ = o; }
    ControlObserver* observer() const { return observer_; }

    // Raised by hosts for real user input.
    void raiseMouseDown(int button, int shift, float x, float y) { if (MouseDown) MouseDown(button, shift, x, y); }
    void raiseMouseMove(int button, int shift, float x, float y) { if (MouseMove) MouseMove(button, shift, x, y); }
    void raiseMouseUp(int button, int shift, float x, float y) { if (MouseUp) MouseUp(button, shift, x, y); }
    void raiseClick() { if (Click) Click(); }

protected:
    void notify(Property what);

private:
    friend class Form;
    ControlKind kind_;
    std::string name_;
    Form* form_ = nullptr;
    Control* container_ = nullptr;
    std::vector<Control*> children_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::string toolTip_;
    Font font_;
    Color foreColor_ = 0x000000;
    Color backColor_ = 0xFFFFFF;
    MousePointer pointer_;
    ControlObserver* observer_ = nullptr;
};

}  // namespace framlet
