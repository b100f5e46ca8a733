/*
 * Holds a picture and, while stretch is off, sizes the control to it.
 */
#include "platform/controls/Image.h"

#include "platform/Form.h"
#include "platform/Host.h"

namespace framlet {

void Image::setPicture(const framlet::Picture& p) {
    s_.picture = p;
    notify(Property::Picture);
    fitPicture();
}

void Image::setStretch(bool s) {
    // Turning stretch off takes the picture's size at once; turning it on keeps the current size,
    // since fitPicture returns early.
    if (assign(s_.stretch, s, Property::Style)) fitPicture();
}

void Image::fitPicture() {
    if (s_.stretch || s_.picture.isEmpty()) return;
    const ScreenMetrics m = form() ? form()->host().screen() : ScreenMetrics{};
    // At 15 twips per pixel, a picture 100 pixels wide gives a width of 1500.
    Move(Left(), Top(), s_.picture.width() * m.twipsPerPixelX, s_.picture.height() * m.twipsPerPixelY);
}

void Image::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void Image::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    // Compared before the next line overwrites the old value.
    const bool stretchChanged = s_.stretch != design_->stretch;
    s_ = *design_;
    notify(Property::Picture);
    if (stretchChanged) notify(Property::Style);
}

}  // namespace framlet
