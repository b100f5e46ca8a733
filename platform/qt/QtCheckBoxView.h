/*
 * Joins Qt's check box and the control observer in one widget for a CheckBox.
 */
#pragma once
#include <QCheckBox>

#include "platform/controls/CheckBox.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

class QtCheckBoxView : public QCheckBox, public QtControlView {
public:
    QtCheckBoxView(QtHost& host, CheckBox& model, QWidget* parent);

protected:
    void apply(Property what) override;

private:
    // Null after detach(); the cast holds because the constructor takes only a CheckBox.
    CheckBox* model() const { return static_cast<CheckBox*>(control()); }
};

}  // namespace framlet
