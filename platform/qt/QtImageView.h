#pragma once
#include <QImage>
#include <QWidget>

#include "platform/controls/Image.h"
#include "platform/qt/QtMouseView.h"

namespace framlet {

// A picture at its natural size (or stretched to the control); transparent
// parts show what lies behind.
class QtImageView : public QtMouseView<QWidget> {
public:
    QtImageView(QtHost& host, Image& model, QWidget* parent);

protected:
    void apply(Property what) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Image* model() const { return static_cast<Image*>(control()); }
    QImage image_;
};

}  // namespace framlet
