#pragma once
// The base of every control model. A control is data (kind, name, geometry in
// twips, text, font, colours) plus events; a host observes it to build and
// update a real widget. Setting a value from code raises the control's event
// at once, inside the running handler: handlers must tolerate re-entry.
//
// Setters that change nothing notify nothing and raise nothing, so a host may
// hand every value a user changes in a widget back to the model's setter
// without looping.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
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

// What changed, so a host updates only that part of its widget. ZOrder: the
// stacking among the control's siblings, or among its own children, changed.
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

    // Geometry in twips, relative to the container. A negative width or
    // height is refused with RuntimeError InvalidProperty (380).
    int Left() const { return base_.left; }
    int Top() const { return base_.top; }
    int Width() const { return base_.width; }
    int Height() const { return base_.height; }
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    void setLeft(int v) { Move(v, base_.top, base_.width, base_.height); }
    void setTop(int v) { Move(base_.left, v, base_.width, base_.height); }
    void setWidth(int v) { Move(base_.left, base_.top, v, base_.height); }
    void setHeight(int v) { Move(base_.left, base_.top, base_.width, v); }

    bool Visible() const { return base_.visible; }
    void setVisible(bool v);
    bool Enabled() const { return base_.enabled; }
    void setEnabled(bool v);
    // Visible/enabled here and in every container up to the form: what a user
    // can actually see or operate.
    bool effectivelyVisible() const;
    bool effectivelyEnabled() const;

    const std::string& ToolTipText() const { return base_.toolTip; }
    void setToolTipText(const std::string& t);

    const Font& font() const { return base_.font; }
    void setFont(const Font& f);
    Color ForeColor() const { return base_.foreColor; }
    void setForeColor(Color c);
    Color BackColor() const { return base_.backColor; }
    void setBackColor(Color c);
    const MousePointer& mousePointer() const { return base_.pointer; }
    void setMousePointer(const MousePointer& p);

    // Raise to the top of the stacking order inside the container.
    void ZOrderTop();
    // Keyboard focus (the host moves real focus; the form records it). A
    // control that cannot take focus (hidden, disabled, not on a form) keeps
    // the focus where it was.
    void SetFocus();

    // Events shared by several kinds; a kind that never raises one ignores it.
    MouseHandler MouseDown, MouseMove, MouseUp;
    std::function<void()> Click;
    // Raised by the form when focus moves: LostFocus on the control left,
    // then GotFocus on the one reached.
    std::function<void()> GotFocus, LostFocus;
    std::function<void(int& keyCode, int shift)> KeyDown;

    void setObserver(ControlObserver* o) { observer_ = o; }
    ControlObserver* observer() const { return observer_; }

    // Raised by hosts for real user input. Nothing runs once the program ended.
    void raiseMouseDown(int button, int shift, float x, float y) { raise(MouseDown, button, shift, x, y); }
    void raiseMouseMove(int button, int shift, float x, float y) { raise(MouseMove, button, shift, x, y); }
    void raiseMouseUp(int button, int shift, float x, float y) { raise(MouseUp, button, shift, x, y); }
    void raiseClick() { raise(Click); }

    // False once the program has ended: events no longer run.
    bool live() const;

protected:
    void notify(Property what);

    // The setters' rule: store the value and notify what changed, unless it
    // is what was there already. True when it changed.
    template <class T>
    bool assign(T& field, const std::type_identity_t<T>& value, Property what) {
        if (field == value) return false;
        field = value;
        notify(what);
        return true;
    }

    // Runs an event handler unless the program has ended. The handler is
    // copied first, so a handler may replace itself while it runs.
    template <class F, class... Args>
    void raise(const F& handler, Args&&... args) {
        if (!handler || !live()) return;
        F run = handler;
        run(std::forward<Args>(args)...);
    }

    // Each load of a form starts from its design state, as if its controls
    // were created anew: the form saves every control's state before its
    // first Load and restores it on Unload (no events raised, observers told).
    virtual void saveDesign();
    virtual void restoreDesign();
    // Called on every notified change, before the observer hears of it.
    virtual void propertyChanged(Property what) {}
    // Called by the form when the control joins it and after the form was
    // loaded or unloaded.
    virtual void formStateChanged() {}
    // Changes Enabled without notifying (for a control going away).
    void setEnabledQuietly(bool v) { base_.enabled = v; }

private:
    friend class Form;
    struct BaseState {
        int left = 0, top = 0, width = 0, height = 0;
        bool visible = true;
        bool enabled = true;
        std::string toolTip;
        Font font;
        Color foreColor = 0x000000;
        Color backColor = 0xFFFFFF;
        MousePointer pointer;
        std::vector<Control*> childOrder;
    };
    std::vector<Control*>& siblings();

    ControlKind kind_;
    std::string name_;
    Form* form_ = nullptr;
    Control* container_ = nullptr;
    std::vector<Control*> children_;
    BaseState base_;
    std::optional<BaseState> baseDesign_;
    ControlObserver* observer_ = nullptr;
};

}  // namespace framlet
