#include "platform/controls/Label.h"

namespace framlet {

void Label::setCaption(const std::string& c) {
    if (c == s_.caption) return;
    s_.caption = c;
    notify(Property::Text);
}

void Label::setAlignment(int a) {
    if (a < LeftJustify || a > Center) a = LeftJustify;
    if (a == s_.alignment) return;
    s_.alignment = a;
    notify(Property::Style);
}

void Label::setTransparent(bool t) {
    if (t == s_.transparent) return;
    s_.transparent = t;
    notify(Property::Style);
}

void Label::setWordWrap(bool w) {
    if (w == s_.wordWrap) return;
    s_.wordWrap = w;
    notify(Property::Style);
}

void Label::setBorder(bool b) {
    if (b == s_.border) return;
    s_.border = b;
    notify(Property::Style);
}

void Label::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void Label::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    const State now = s_;
    s_ = *design_;
    if (now.caption != s_.caption) notify(Property::Text);
    if (now.alignment != s_.alignment || now.transparent != s_.transparent || now.wordWrap != s_.wordWrap ||
        now.border != s_.border)
        notify(Property::Style);
}

}  // namespace framlet
