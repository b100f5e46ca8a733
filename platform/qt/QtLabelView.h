#pragma once
#include <QLabel>

#include "platform/controls/Label.h"
#include "platform/qt/QtMouseView.h"

namespace framlet {

class QtLabelView : public QtMouseView<QLabel> {
public:
    QtLabelView(QtHost& host, Label& model, QWidget* parent);

protected:
    void apply(Property what) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Label* model() const { return static_cast<Label*>(control()); }
    void drawUnderlines();
    bool underlined_ = false;
};

}  // namespace framlet
