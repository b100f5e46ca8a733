/*
 * Converts the control's picture once per Picture or Style change and keeps the result, so a
 * repaint only draws it: scaled to the widget when stretched, otherwise from the top-left corner
 * and clipped.
 */
#include "platform/qt/QtImageView.h"

#include <QPainter>

#include "platform/qt/QtConvert.h"

namespace framlet {

QtImageView::QtImageView(QtHost& host, Image& model, QWidget* parent)
    : QtMouseView(host, model, parent) {}

void QtImageView::apply(Property what) {
    Image* image = model();
    if (!image) return;
    if (what == Property::Picture || what == Property::Style) {
        image_ = toQImage(image->picture());
        update();
    }
}

void QtImageView::paintEvent(QPaintEvent*) {
    Image* image = model();
    if (!image || image_.isNull()) return;
    QPainter p(this);
    if (image->stretch())
        p.drawImage(rect(), image_);
    else
        p.drawImage(0, 0, image_);
}

}  // namespace framlet
