#include "platform/qt/QtPictureBoxView.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/qt/QtConvert.h"

namespace framlet {

QtPictureBoxView::QtPictureBoxView(QtHost& host, PictureBox& model, QWidget* parent)
    : QtMouseView(host, model, parent), client_(new QWidget(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Shows the box below it; input on its bare area goes on to the box.
    client_->setMouseTracking(true);
    placeClient();
}

QPoint QtPictureBoxView::clientOrigin() const { return client_->pos(); }

void QtPictureBoxView::placeClient() {
    const int inset = model() ? model()->clientInsetPixels() : 0;
    client_->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
}

void QtPictureBoxView::resizeEvent(QResizeEvent*) { placeClient(); }

void QtPictureBoxView::apply(Property what) {
    PictureBox* box = model();
    if (!box) return;
    // Made when first painted: a hidden box (the one that holds the
    // background picture) never keeps a second copy of its picture.
    if (what == Property::Picture || what == Property::Style) image_ = QImage();
    if (what == Property::Style) placeClient();
    if (what == Property::Picture || what == Property::Style || what == Property::Colors) update();
}

void QtPictureBoxView::paintEvent(QPaintEvent*) {
    PictureBox* box = model();
    if (!box) return;
    QPainter p(this);
    p.fillRect(rect(), toQColor(box->BackColor()));
    if (image_.isNull() && !box->picture().isEmpty()) image_ = toQImage(box->picture());
    if (!image_.isNull()) {
        p.save();
        p.setClipRect(client_->geometry());
        p.drawImage(client_->pos(), image_);
        p.restore();
    }
    if (box->border()) {
        QStyleOptionFrame opt;
        opt.initFrom(this);
        opt.lineWidth = PictureBox::kBorderPixels;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &opt, &p, this);
    }
}

}  // namespace framlet
