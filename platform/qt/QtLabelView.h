#pragma once
#include <QLabel>

#include "platform/controls/Label.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

class QtLabelView : public QLabel, public QtControlView {
public:
    QtLabelView(QtHost& host, Label& model, QWidget* parent);

protected:
    void apply(Property what) override;
    void mousePressEvent(QMouseEvent* e) override { mousePressed(e); }
    void mouseMoveEvent(QMouseEvent* e) override { mouseMoved(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouseReleased(e); }

private:
    Label* model() const { return static_cast<Label*>(control()); }
};

}  // namespace framlet
