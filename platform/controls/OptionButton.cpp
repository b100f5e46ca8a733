/*
 * Keeps an option button's caption and selected state. Selecting one on a form first clears the
 * selected buttons among its container's children, or the form's children when it has no
 * container.
 */
#include "platform/controls/OptionButton.h"

#include "platform/Form.h"

namespace framlet {

void OptionButton::setCaption(const std::string& c) { assign(s_.caption, c, Property::Text); }

void OptionButton::setValue(bool v) {
    if (v == s_.value) return;
    if (v && form()) {
        const auto& group = container() ? container()->children() : form()->children();
        // Copied: nothing reorders a group while it is cleared, but stay safe.
        const std::vector<Control*> members = group;
        for (Control* c : members) {
            if (c == this || c->kind() != ControlKind::OptionButton) continue;
            auto* other = static_cast<OptionButton*>(c);
            if (other->s_.value) {
                other->s_.value = false;
                other->notify(Property::Value);
            }
        }
    }
    // Set after the others are cleared, so during their notifications this button still reads as
    // unselected.
    s_.value = v;
    notify(Property::Value);
    // Raised last, so the handler finds the group already updated.
    if (v) raise(Click);
}

void OptionButton::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void OptionButton::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    const State now = s_;
    // Written directly rather than through setValue, so restoring clears no neighbours and raises
    // no Click.
    s_ = *design_;
    if (now.caption != s_.caption) notify(Property::Text);
    if (now.value != s_.value) notify(Property::Value);
}

}  // namespace framlet
