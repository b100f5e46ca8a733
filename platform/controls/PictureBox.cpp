/*
 * Holds a picture and border setting and, while AutoSize is on, sizes the box to the picture
 * whenever either the picture is set or AutoSize is turned on.
 */
#include "platform/controls/PictureBox.h"

#include "platform/Form.h"
#include "platform/Host.h"

namespace framlet {

void PictureBox::setPicture(const framlet::Picture& p) {
    s_.picture = p;
    notify(Property::Picture);
    fitPicture();
}

void PictureBox::setPicture(framlet::Picture&& p) {
    // From here on the picture must be read from s_, as the caller's object has been moved from.
    s_.picture = std::move(p);
    notify(Property::Picture);
    fitPicture();
}

void PictureBox::setAutoSize(bool a) {
    if (assign(s_.autoSize, a, Property::Style)) fitPicture();
}

void PictureBox::setBorder(bool b) { assign(s_.border, b, Property::Style); }

void PictureBox::fitPicture() {
    if (!s_.autoSize || s_.picture.isEmpty()) return;
    const ScreenMetrics m = form() ? form()->host().screen() : ScreenMetrics{};
    // At 15 twips per pixel, 64 by 48 pixels become 960 by 720; the top-left corner stays put.
    Move(Left(), Top(), s_.picture.width() * m.twipsPerPixelX, s_.picture.height() * m.twipsPerPixelY);
}

void PictureBox::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void PictureBox::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    // Must come before s_ is overwritten; the picture is notified without such a comparison.
    const bool styleChanged = s_.autoSize != design_->autoSize || s_.border != design_->border;
    s_ = *design_;
    notify(Property::Picture);
    if (styleChanged) notify(Property::Style);
}

}  // namespace framlet
