#pragma once
#include <QRadioButton>

#include "platform/controls/OptionButton.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

// The model keeps one button per container selected; Qt's own grouping is
// off so that the widget never disagrees with it.
class QtOptionButtonView : public QRadioButton, public QtControlView {
public:
    QtOptionButtonView(QtHost& host, OptionButton& model, QWidget* parent);

protected:
    void apply(Property what) override;

private:
    OptionButton* model() const { return static_cast<OptionButton*>(control()); }
};

}  // namespace framlet
