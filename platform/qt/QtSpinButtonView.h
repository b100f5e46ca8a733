#pragma once
#include <QToolButton>
#include <QWidget>

#include "platform/controls/SpinButton.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

// Two arrows, up above down, that step the spin button's model.
class QtSpinButtonView : public QWidget, public QtControlView {
public:
    QtSpinButtonView(QtHost& host, SpinButton& model, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace framlet
