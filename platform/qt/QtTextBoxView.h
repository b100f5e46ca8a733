/*
 * Shows a text box model as a QLineEdit: the user's edits go to the model, whose text, lock and
 * colours are written back.
 */
#pragma once
#include <QLineEdit>

#include "platform/controls/TextBox.h"
#include "platform/qt/QtControlView.h"

namespace framlet {

class QtTextBoxView : public QLineEdit, public QtControlView {
public:
    QtTextBoxView(QtHost& host, TextBox& model, QWidget* parent);

protected:
    void apply(Property what) override;

private:
    TextBox* model() const { return static_cast<TextBox*>(control()); }
};

}  // namespace framlet
