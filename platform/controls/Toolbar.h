#pragma once
#include <deque>

#include "platform/Control.h"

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
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    int Value() const { return value_; }  // 1 pressed
    void setValue(int v);
    bool Visible() const { return visible_; }
    void setVisible(bool v);

private:
    friend class Toolbar;
    Toolbar* owner_ = nullptr;
    int index_ = 0;
    ButtonStyle style_ = ButtonStyle::Default;
    std::string image_, toolTip_;
    int width_ = 0;
    bool enabled_ = true, visible_ = true;
    int value_ = 0;
};

// A row of 1-based buttons along the top of a form; placeholders host controls
// (children of the toolbar, positioned in twips relative to it).
class Toolbar : public Control {
public:
    explicit Toolbar(std::string name) : Control(ControlKind::Toolbar, std::move(name)) {}
    ToolbarButton& add(ButtonStyle style, const std::string& imageKey = {},
                       const std::string& toolTip = {}, int placeholderWidth = 0);
    ToolbarButton& Buttons(int index);  // 1-based
    int count() const { return static_cast<int>(buttons_.size()); }
    ImageList* images = nullptr;

    // A user's click: disabled buttons, separators and placeholders raise
    // nothing; a check button toggles its own Value first.
    void click(int index);

    std::function<void(ToolbarButton&)> ButtonClick;
    // MouseDown/MouseMove/MouseUp of Control carry x and y in twips.

private:
    friend class ToolbarButton;
    std::deque<ToolbarButton> buttons_;  // stable addresses
};

}  // namespace framlet
