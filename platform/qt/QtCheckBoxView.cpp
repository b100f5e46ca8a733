/*
 * Ties a Qt check box to its CheckBox model: a click changes the model, then the widget is set
 * from the value the model holds.
 */
#include "platform/qt/QtCheckBoxView.h"

namespace framlet {

QtCheckBoxView::QtCheckBoxView(QtHost& host, CheckBox& model, QWidget* parent)
    : QCheckBox(parent), QtControlView(host, model, *this) {
    connect(this, &QCheckBox::clicked, this, [this] {
        deliver([](Control& c) {
            auto& box = static_cast<CheckBox&>(c);
            // A grayed box becomes checked: 2 gives 1, 1 gives 0, 0 gives 1.
            box.setValue(box.Value() == 1 ? 0 : 1);
        });
        // The Click handler may have set the value back.
        apply(Property::Value);
    });
}

void QtCheckBoxView::apply(Property what) {
    CheckBox* box = model();
    if (!box) return;
    if (what != Property::Value) {
        applyIndicatorButton(*this, what, box->Caption());
        return;
    }
    const QSignalBlocker block(this);
    setTristate(box->Value() == 2);
    setCheckState(box->Value() == 1 ? Qt::Checked : box->Value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

}  // namespace framlet
