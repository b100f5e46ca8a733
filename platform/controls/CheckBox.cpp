/*
 * Stores a check box's caption and its value from 0 to 2; setValue raises Click on a change, while
 * restoring the design copy only notifies.
 */
#include "platform/controls/CheckBox.h"

#include "platform/Error.h"

namespace framlet {

void CheckBox::setCaption(const std::string& c) { assign(s_.caption, c, Property::Text); }

void CheckBox::setValue(int v) {
    if (v < 0 || v > 2) throw RuntimeError(ErrorNumber::InvalidProperty, "Invalid property value");
    if (assign(s_.value, v, Property::Value)) raise(Click);
}

void CheckBox::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void CheckBox::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    const State now = s_;
    // Replaced whole before the first notify, so a listener reading either property sees the
    // design state.
    s_ = *design_;
    if (now.caption != s_.caption) notify(Property::Text);
    if (now.value != s_.value) notify(Property::Value);
}

}  // namespace framlet
