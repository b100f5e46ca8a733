#pragma once
// The view of a control whose widget takes no input of its own (a label, a
// frame, a picture): Qt's mouse events become the control's MouseDown,
// MouseMove, MouseUp and Click.
#include <QWidget>

#include "platform/qt/QtControlView.h"

namespace framlet {

template <class Widget>
class QtMouseView : public Widget, public QtControlView {
protected:
    QtMouseView(QtHost& host, Control& model, QWidget* parent) : Widget(parent), QtControlView(host, model, *this) {}

    void mousePressEvent(QMouseEvent* e) override { mousePressed(e); }
    void mouseMoveEvent(QMouseEvent* e) override { mouseMoved(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouseReleased(e); }
};

}  // namespace framlet
