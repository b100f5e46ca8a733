#pragma once
#include <QImage>
#include <QWidget>

#include "platform/controls/PictureBox.h"
#include "platform/qt/QtMouseView.h"

namespace framlet {

// A container with a background colour and a picture at its top-left; its
// children are clipped to it as child widgets are.
class QtPictureBoxView : public QtMouseView<QWidget> {
public:
    QtPictureBoxView(QtHost& host, PictureBox& model, QWidget* parent);

protected:
    void apply(Property what) override;
    void paintEvent(QPaintEvent* e) override;

private:
    PictureBox* model() const { return static_cast<PictureBox*>(control()); }
    QImage image_;
};

}  // namespace framlet
