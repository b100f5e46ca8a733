#pragma once
#include <QWidget>

#include "platform/controls/LineControl.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

// A line shape: drawn only, it takes no mouse input.
class QtLineView : public QWidget, public QtControlView {
public:
    QtLineView(QtHost& host, LineControl& model, QWidget* parent);

protected:
    void apply(Property what) override;
    QRect geometryPixels() const override;
    void paintEvent(QPaintEvent* e) override;

private:
    LineControl* model() const { return static_cast<LineControl*>(control()); }
};

}  // namespace framlet
