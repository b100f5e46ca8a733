#pragma once
#include <QImage>
#include <QWidget>

#include "platform/controls/PictureBox.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

// A container with a background colour and a picture at its top-left; its
// children are clipped to it as child widgets are.
class QtPictureBoxView : public QWidget, public QtControlView {
public:
    QtPictureBoxView(QtHost& host, PictureBox& model, QWidget* parent);

protected:
    void apply(Property what) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override { mousePressed(e); }
    void mouseMoveEvent(QMouseEvent* e) override { mouseMoved(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouseReleased(e); }

private:
    PictureBox* model() const { return static_cast<PictureBox*>(control()); }
    QImage image_;
};

}  // namespace framlet
