/*
 * Keeps a button's caption, picture and its Default and Cancel roles, and turns a press into
 * Click. Both role setters share setRole, which takes a member pointer to pick the flag and clears
 * it on the form's other buttons before changing this one. The design copy covers all of this
 * state, and restoring it notifies only for what differs.
 */
#include "platform/controls/CommandButton.h"

#include "platform/Form.h"

namespace framlet {

namespace {

bool samePicture(const Picture& a, const Picture& b) {
    // Sizes count as well as pixels: a 2 by 3 and a 3 by 2 picture can hold equal pixel data.
    return a.width() == b.width() && a.height() == b.height() && a.pixels() == b.pixels();
}

}  // namespace

void CommandButton::setCaption(const std::string& c) { assign(s_.caption, c, Property::Text); }

void CommandButton::setPicture(const Picture& p) {
    if (samePicture(s_.picture, p)) return;
    s_.picture = p;
    notify(Property::Picture);
}

void CommandButton::setDefault(bool v) { setRole(&State::isDefault, v); }

void CommandButton::setCancel(bool v) { setRole(&State::isCancel, v); }

void CommandButton::setRole(bool State::*role, bool v) {
    if (v == s_.*role) return;
    // Clearing a role, or setting it while on no form, leaves other buttons alone.
    if (v && form()) {
        for (const auto& c : form()->controls()) {
            if (c.get() == this || c->kind() != ControlKind::CommandButton) continue;
            auto* other = static_cast<CommandButton*>(c.get());
            other->assign(other->s_.*role, false, Property::Style);
        }
    }
    s_.*role = v;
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
    if (!samePicture(now.picture, s_.picture)) notify(Property::Picture);
    if (now.isDefault != s_.isDefault || now.isCancel != s_.isCancel) notify(Property::Style);
}

}  // namespace framlet
