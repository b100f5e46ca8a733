/*
 * Keeps a label's caption and its four style settings, sending Text for the caption and Style for
 * the rest, and restores the design copy with at most one notification of each.
 */
#include "platform/controls/Label.h"

namespace framlet {

void Label::setCaption(const std::string& c) { assign(s_.caption, c, Property::Text); }

void Label::setAlignment(int a) {
    // An unknown alignment falls back instead of raising an error: -1 and 3 both become 0.
    if (a < LeftJustify || a > Center) a = LeftJustify;
    assign(s_.alignment, a, Property::Style);
}

void Label::setTransparent(bool t) { assign(s_.transparent, t, Property::Style); }

void Label::setWordWrap(bool w) { assign(s_.wordWrap, w, Property::Style); }

void Label::setBorder(bool b) { assign(s_.border, b, Property::Style); }

void Label::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void Label::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    // The old state is kept for the comparisons below, which run once s_ holds the design values.
    const State now = s_;
    s_ = *design_;
    if (now.caption != s_.caption) notify(Property::Text);
    if (now.alignment != s_.alignment || now.transparent != s_.transparent || now.wordWrap != s_.wordWrap ||
        now.border != s_.border)
        notify(Property::Style);
}

}  // namespace framlet
