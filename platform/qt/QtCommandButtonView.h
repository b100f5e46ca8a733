#pragma once
#include <QPushButton>

#include "platform/controls/CommandButton.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

// Enter and Esc reach the Default and Cancel buttons through the form's key
// handling, so the widget itself keeps Qt's default-button behaviour off.
class QtCommandButtonView : public QPushButton, public QtControlView {
public:
    QtCommandButtonView(QtHost& host, CommandButton& model, QWidget* parent);

protected:
    void apply(Property what) override;

private:
    CommandButton* model() const { return static_cast<CommandButton*>(control()); }
};

}  // namespace framlet
