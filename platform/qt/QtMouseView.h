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
    // Moves are reported without a button held too, as the runtime reports them.
    QtMouseView(QtHost& host, Control& model, QWidget* parent) : Widget(parent), QtControlView(host, model, *this) {
        this->setMouseTracking(true);
    }

    void mousePressEvent(QMouseEvent* e) override { mousePressed(e); }
    void mouseMoveEvent(QMouseEvent* e) override { mouseMoved(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouseReleased(e); }
};

}  // namespace framlet
