/*
 * Builds a spin button from two tool buttons whose clicks step the model up or down; the widget
 * itself holds no value.
 */
#include "platform/qt/QtSpinButtonView.h"

namespace framlet {

namespace {

QToolButton* arrow(QWidget* parent, Qt::ArrowType type) {
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    // Holding an arrow down repeats its clicked signal, so the model keeps stepping.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAttribute(Qt::WA_NoMousePropagation);
    return b;
}

}  // namespace

QtSpinButtonView::QtSpinButtonView(QtHost& host, SpinButton& model, QWidget* parent)
    : QWidget(parent), QtControlView(host, model, *this), up_(arrow(this, Qt::UpArrow)), down_(arrow(this, Qt::DownArrow)) {
    setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, [this] { deliver([](Control& c) { static_cast<SpinButton&>(c).clickUp(); }); });
    connect(down_, &QToolButton::clicked, this,
            [this] { deliver([](Control& c) { static_cast<SpinButton&>(c).clickDown(); }); });
}

void QtSpinButtonView::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower arrow takes the odd pixel: a height of 21 gives 10 above and 11 below.
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace framlet
