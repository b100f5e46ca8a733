/*
 * Paints a picture box: background first, then the picture unscaled at the top-left, then the
 * sunken frame. Property changes drop the converted image or ask for a repaint, and the next paint
 * converts the picture again if it needs one.
 */
#include "platform/qt/QtPictureBoxView.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/qt/QtConvert.h"

namespace framlet {

namespace {
constexpr int kBorder = 2;  // a sunken 3D border
}

QtPictureBoxView::QtPictureBoxView(QtHost& host, PictureBox& model, QWidget* parent)
    : QtMouseView(host, model, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QtPictureBoxView::apply(Property what) {
    PictureBox* box = model();
    if (!box) return;
    // Made when first painted: a hidden box (the one that holds the
    // background picture) never keeps a second copy of its picture.
    if (what == Property::Picture || what == Property::Style) image_ = QImage();
    if (what == Property::Style) setContentsMargins(box->border() ? QMargins(kBorder, kBorder, kBorder, kBorder) : QMargins());
    if (what == Property::Picture || what == Property::Style || what == Property::Colors) update();
}

void QtPictureBoxView::paintEvent(QPaintEvent*) {
    PictureBox* box = model();
    if (!box) return;
    QPainter p(this);
    // WA_OpaquePaintEvent stops Qt from erasing the widget first, so this fill has to cover all of
    // it.
    p.fillRect(rect(), toQColor(box->BackColor()));
    const int inset = box->border() ? kBorder : 0;
    if (image_.isNull() && !box->picture().isEmpty()) image_ = toQImage(box->picture());
    if (!image_.isNull()) {
        p.save();
        // The clip keeps a large picture off the frame: with a border, a box 100 pixels wide shows
        // it in columns 2 to 97.
        p.setClipRect(rect().adjusted(inset, inset, -inset, -inset));
        p.drawImage(inset, inset, image_);
        p.restore();
    }
    if (box->border()) {
        QStyleOptionFrame opt;
        opt.initFrom(this);
        opt.lineWidth = kBorder;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &opt, &p, this);
    }
}

}  // namespace framlet
