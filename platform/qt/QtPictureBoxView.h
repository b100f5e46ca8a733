#pragma once
#include <QImage>
#include <QWidget>

#include "platform/controls/PictureBox.h"
#include "platform/qt/QtMouseView.h"

namespace framlet {

// A container with a background colour and a picture at its top-left; its
// children stand in its client area (inside the border, if any) and are
// clipped to it, as child widgets of the inner client widget are.
class QtPictureBoxView : public QtMouseView<QWidget> {
public:
    QtPictureBoxView(QtHost& host, PictureBox& model, QWidget* parent);
    QWidget& childArea() override { return *client_; }

protected:
    void apply(Property what) override;
    QPoint clientOrigin() const override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    PictureBox* model() const { return static_cast<PictureBox*>(control()); }
    void placeClient();
    QImage image_;
    QWidget* client_;
};

}  // namespace framlet
