#pragma once
#include <QImage>
#include <QWidget>

#include "platform/controls/Image.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

// A picture at its natural size (or stretched to the control); transparent
// parts show what lies behind.
class QtImageView : public QWidget, public QtControlView {
public:
    QtImageView(QtHost& host, Image& model, QWidget* parent);

protected:
    void apply(Property what) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override { mousePressed(e); }
    void mouseMoveEvent(QMouseEvent* e) override { mouseMoved(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouseReleased(e); }

private:
    Image* model() const { return static_cast<Image*>(control()); }
    QImage image_;
};

}  // namespace framlet
