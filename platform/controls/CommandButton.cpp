#include "platform/controls/CommandButton.h"

#include "platform/Form.h"

namespace framlet {

void CommandButton::setCaption(const std::string& c) {
    if (c == s_.caption) return;
    s_.caption = c;
    notify(Property::Text);
}

void CommandButton::setDefault(bool v) {
    if (v == s_.isDefault) return;
    if (v && form()) {
        for (const auto& c : form()->controls()) {
            if (c.get() == this || c->kind() != ControlKind::CommandButton) continue;
            auto* other = static_cast<CommandButton*>(c.get());
            if (other->s_.isDefault) {
                other->s_.isDefault = false;
                other->notify(Property::Style);
            }
        }
    }
    s_.isDefault = v;
    notify(Property::Style);
}

void CommandButton::setCancel(bool v) {
    if (v == s_.isCancel) return;
    if (v && form()) {
        for (const auto& c : form()->controls()) {
            if (c.get() == this || c->kind() != ControlKind::CommandButton) continue;
            auto* other = static_cast<CommandButton*>(c.get());
            if (other->s_.isCancel) {
                other->s_.isCancel = false;
                other->notify(Property::Style);
            }
        }
    }
    s_.isCancel = v;
    notify(Property::Style);
}

void CommandButton::press() {
    if (!effectivelyEnabled() || !effectivelyVisible()) return;
    raise(Click);
}

void CommandButton::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void CommandButton::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    const State now = s_;
    s_ = *design_;
    if (now.caption != s_.caption) notify(Property::Text);
    if (now.isDefault != s_.isDefault || now.isCancel != s_.isCancel) notify(Property::Style);
}

}  // namespace framlet
