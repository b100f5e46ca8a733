#include "platform/controls/PictureBox.h"

#include "platform/Form.h"
#include "platform/Host.h"

namespace framlet {

void PictureBox::setPicture(const framlet::Picture& p) {
    s_.picture = p;
    notify(Property::Picture);
    fitPicture();
}

void PictureBox::setAutoSize(bool a) {
    if (a == s_.autoSize) return;
    s_.autoSize = a;
    notify(Property::Style);
    fitPicture();
}

void PictureBox::setBorder(bool b) {
    if (b == s_.border) return;
    s_.border = b;
    notify(Property::Style);
}

void PictureBox::fitPicture() {
    if (!s_.autoSize || s_.picture.isEmpty()) return;
    const ScreenMetrics m = form() ? form()->host().screen() : ScreenMetrics{};
    Move(Left(), Top(), s_.picture.width() * m.twipsPerPixelX, s_.picture.height() * m.twipsPerPixelY);
}

void PictureBox::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void PictureBox::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    const bool styleChanged = s_.autoSize != design_->autoSize || s_.border != design_->border;
    s_ = *design_;
    notify(Property::Picture);
    if (styleChanged) notify(Property::Style);
}

}  // namespace framlet
