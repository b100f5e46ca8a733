/*
 * Shows an option button as a QRadioButton and passes the user's clicks to the model.
 */
#include "platform/qt/QtOptionButtonView.h"

namespace framlet {

QtOptionButtonView::QtOptionButtonView(QtHost& host, OptionButton& model, QWidget* parent)
    : QRadioButton(parent), QtControlView(host, model, *this) {
    setAutoExclusive(false);
    connect(this, &QRadioButton::clicked, this, [this] {
        deliver([](Control& c) { static_cast<OptionButton&>(c).setValue(true); });
        // Without auto-exclusion a click on a checked button unchecks the widget; reading the
        // value back from the model restores the mark.
        apply(Property::Value);
    });
}

void QtOptionButtonView::apply(Property what) {
    OptionButton* option = model();
    if (!option) return;
    if (what != Property::Value) {
        applyIndicatorButton(*this, what, option->Caption());
        return;
    }
    const QSignalBlocker block(this);
    setChecked(option->Value());
}

}  // namespace framlet
