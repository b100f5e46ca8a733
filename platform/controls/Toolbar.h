#pragma once
#include <deque>

#include "platform/Control.h"
#include "platform/Error.h"

namespace framlet {

class ImageList;
class Toolbar;

enum class ButtonStyle { Default = 0, Check = 1, Separator = 3, Placeholder = 4 };

class ToolbarButton {
public:
    int Index() const { return index_; }
    ButtonStyle Style() const { return style_; }
    const std::string& Image() const { return image_; }  // the image key
    const std::string& ToolTipText() const { return toolTip_; }
    int placeholderWidth() const { return width_; }  // pixels, placeholders only
    bool Enabled() const { return s_.enabled; }
    void setEnabled(bool v);
    int Value() const { return s_.value; }  // 1 pressed; other than 0/1 refused (380)
    void setValue(int v);
    bool Visible() const { return s_.visible; }
    void setVisible(bool v);
    Toolbar& toolbar() const { return *owner_; }

private:
    friend class Toolbar;
    struct State {
        bool enabled = true, visible = true;
        int value = 0;
    };
    Toolbar* owner_ = nullptr;
    int index_ = 0;
    ButtonStyle style_ = ButtonStyle::Default;
    std::string image_, toolTip_;
    int width_ = 0;
    State s_;
    std::optional<State> design_;
};

// A row of 1-based buttons along the top of a form; placeholders host controls
// (children of the toolbar, positioned in twips relative to it).
//
// Layout in pixels, shared by every host so that design positions of hosted
// controls and of the designer's pointer lines line up with the buttons:
// buttons and check buttons are kButtonWidth wide, separators
// kSeparatorWidth, placeholders their own width (0 meaning a separator's);
// hidden buttons take no room; the row starts at kLeftMargin.
class Toolbar : public Control {
public:
    static constexpr int kLeftMargin = 2;
    static constexpr int kButtonWidth = 31;
    static constexpr int kButtonHeight = 30;
    static constexpr int kSeparatorWidth = 8;

    explicit Toolbar(std::string name) : Control(ControlKind::Toolbar, std::move(name)) {}
    ToolbarButton& add(ButtonStyle style, const std::string& imageKey = {},
                       const std::string& toolTip = {}, int placeholderWidth = 0);
    // 1-based; no such button raises RuntimeError IndexOutOfBounds (35600).
    ToolbarButton& Buttons(int index);
    const ToolbarButton& Buttons(int index) const;
    int count() const { return static_cast<int>(buttons_.size()); }
    ImageList* images = nullptr;

    // A user's click: disabled or hidden buttons, separators and placeholders
    // raise nothing, nor does anything on a toolbar that cannot be operated;
    // a check button toggles its own Value first, then ButtonClick runs.
    void click(int index);

    // Pixel layout (see above). buttonAt gives the index of the visible
    // button under x (separators and placeholders included), 0 for none.
    int buttonLeft(int index) const;
    int buttonWidth(int index) const;
    int buttonAt(int xPixels) const;

    std::function<void(ToolbarButton&)> ButtonClick;
    // MouseDown/MouseMove/MouseUp of Control carry x and y in twips.

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    friend class ToolbarButton;
    std::deque<ToolbarButton> buttons_;  // stable addresses
};

}  // namespace framlet
