/*
 * Keeps a row of buttons, passes clicks to a handler and works out the pixel layout. A button
 * announces its changes through its owning toolbar, under one property that does not tell which
 * button changed. buttonLeft and buttonAt both add up buttonWidth from the left margin, so
 * positions and hit tests agree.
 */
#include "platform/controls/Toolbar.h"

#include "platform/Error.h"

namespace framlet {

void ToolbarButton::setEnabled(bool v) {
    if (v == s_.enabled) return;
    s_.enabled = v;
    owner_->notify(Property::Buttons);
}

void ToolbarButton::setValue(int v) {
    if (v != 0 && v != 1) throw RuntimeError(ErrorNumber::InvalidProperty, "Invalid property value");
    if (v == s_.value) return;
    s_.value = v;
    owner_->notify(Property::Buttons);
}

void ToolbarButton::setVisible(bool v) {
    if (v == s_.visible) return;
    s_.visible = v;
    owner_->notify(Property::Buttons);
}

ToolbarButton& Toolbar::add(ButtonStyle style, const std::string& imageKey, const std::string& toolTip,
                            int placeholderWidth) {
    ToolbarButton& b = buttons_.emplace_back();
    b.owner_ = this;
    // The new button is already counted here, so the first one gets index 1.
    b.index_ = count();
    b.style_ = style;
    b.image_ = imageKey;
    b.toolTip_ = toolTip;
    b.width_ = placeholderWidth;
    notify(Property::Buttons);
    return b;
}

ToolbarButton& Toolbar::Buttons(int index) {
    if (index < 1 || index > count()) throw RuntimeError(ErrorNumber::IndexOutOfBounds, "Index out of bounds");
    return buttons_[static_cast<size_t>(index - 1)];
}

const ToolbarButton& Toolbar::Buttons(int index) const {
    if (index < 1 || index > count()) throw RuntimeError(ErrorNumber::IndexOutOfBounds, "Index out of bounds");
    return buttons_[static_cast<size_t>(index - 1)];
}

void Toolbar::click(int index) {
    // Looked up before the state checks, so a bad index throws even when the toolbar is disabled.
    ToolbarButton& b = Buttons(index);
    if (!live() || !effectivelyEnabled() || !effectivelyVisible()) return;
    if (!b.Enabled() || !b.Visible()) return;
    if (b.Style() == ButtonStyle::Separator || b.Style() == ButtonStyle::Placeholder) return;
    if (b.Style() == ButtonStyle::Check) b.setValue(b.Value() ? 0 : 1);
    raise(ButtonClick, b);
}

int Toolbar::buttonWidth(int index) const {
    const ToolbarButton& b = Buttons(index);
    if (!b.Visible()) return 0;
    switch (b.Style()) {
    case ButtonStyle::Separator:
        return kSeparatorWidth;
    case ButtonStyle::Placeholder:
        return b.placeholderWidth() > 0 ? b.placeholderWidth() : kSeparatorWidth;
    default:
        return kButtonWidth;
    }
}

int Toolbar::buttonLeft(int index) const {
    Buttons(index);  // range check
    int x = kLeftMargin;
    // Adds the widths of the buttons before this one: after a normal button and a separator, the
    // third starts at 2 + 31 + 8 = 41.
    for (int i = 1; i < index; ++i) x += buttonWidth(i);
    return x;
}

int Toolbar::buttonAt(int xPixels) const {
    int x = kLeftMargin;
    for (int i = 1; i <= count(); ++i) {
        const int w = buttonWidth(i);
        // The right edge is exclusive: of two visible normal buttons, x 32 hits the first and x 33
        // the second. A hidden button has width 0 and cannot be hit.
        if (w > 0 && xPixels >= x && xPixels < x + w) return i;
        x += w;
    }
    return 0;
}

void Toolbar::saveDesign() {
    Control::saveDesign();
    for (ToolbarButton& b : buttons_) b.design_ = b.s_;
}

void Toolbar::restoreDesign() {
    Control::restoreDesign();
    bool changed = false;
    for (ToolbarButton& b : buttons_) {
        // A button added after the design was saved has no saved state and keeps its current one.
        if (!b.design_) continue;
        const auto& d = *b.design_;
        if (d.enabled != b.s_.enabled || d.visible != b.s_.visible || d.value != b.s_.value) changed = true;
        b.s_ = d;
    }
    // One notification covers all the buttons, sent after the last is restored so that a listener
    // does not see a half-restored row.
    if (changed) notify(Property::Buttons);
}

}  // namespace framlet
