/*
 * Shows a line control as a widget covering the line's bounding box. A change of geometry, style
 * or colours moves the widget and repaints it, and painting shifts the line's ends from the
 * parent's coordinates to the widget's.
 */
#include "platform/qt/QtLineView.h"

#include <QPainter>

#include "platform/qt/QtConvert.h"

namespace framlet {

QtLineView::QtLineView(QtHost& host, LineControl& model, QWidget* parent)
    : QWidget(parent), QtControlView(host, model, *this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect QtLineView::geometryPixels() const {
    LineControl* line = model();
    // The padding leaves room for the pen's thickness: a line from (10, 20) to (50, 20) in pixels
    // with width 3 gets x 7 to 53 and y 17 to 23.
    const int pad = std::max(1, line->BorderWidth());
    const QRect box = QRect(QPoint(pixels(line->X1()), pixels(line->Y1())), QPoint(pixels(line->X2()), pixels(line->Y2())))
                          .normalized();
    return box.adjusted(-pad, -pad, pad, pad);
}

void QtLineView::apply(Property what) {
    if (!model()) return;
    if (what == Property::Geometry || what == Property::Style || what == Property::Colors) {
        setGeometry(geometryPixels());
        update();
    }
}

void QtLineView::paintEvent(QPaintEvent*) {
    LineControl* line = model();
    if (!line) return;
    QPainter p(this);
    const QPoint origin = geometry().topLeft();
    QPen pen(toQColor(line->BorderColor()));
    pen.setWidth(std::max(1, line->BorderWidth()));
    p.setPen(pen);
    p.drawLine(QPoint(pixels(line->X1()), pixels(line->Y1())) - origin,
               QPoint(pixels(line->X2()), pixels(line->Y2())) - origin);
}

}  // namespace framlet
