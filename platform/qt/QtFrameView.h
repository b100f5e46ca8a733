#pragma once
#include <QGroupBox>

#include "platform/controls/Frame.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

// A captioned group box; its children sit in its coordinates, caption included.
class QtFrameView : public QGroupBox, public QtControlView {
public:
    QtFrameView(QtHost& host, Frame& model, QWidget* parent);

protected:
    void apply(Property what) override;
    void mousePressEvent(QMouseEvent* e) override { mousePressed(e); }
    void mouseMoveEvent(QMouseEvent* e) override { mouseMoved(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouseReleased(e); }

private:
    Frame* model() const { return static_cast<Frame*>(control()); }
};

}  // namespace framlet
