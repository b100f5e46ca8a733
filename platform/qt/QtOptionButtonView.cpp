#include "platform/qt/QtOptionButtonView.h"

#include "platform/qt/QtConvert.h"

namespace framlet {

QtOptionButtonView::QtOptionButtonView(QtHost& host, OptionButton& model, QWidget* parent)
    : QRadioButton(parent), QtControlView(host, model, *this) {
    setAutoExclusive(false);
    connect(this, &QRadioButton::clicked, this, [this] {
        deliver([](Control& c) { static_cast<OptionButton&>(c).setValue(true); });
        apply(Property::Value);
    });
}

void QtOptionButtonView::apply(Property what) {
    OptionButton* option = model();
    if (!option) return;
    switch (what) {
        case Property::Text:
            setText(wrappedCaption(*this, qs(option->Caption())));
            break;
        case Property::Value: {
            const QSignalBlocker block(this);
            setChecked(option->Value());
            break;
        }
        case Property::Colors:
            applyColors(*this, option->ForeColor(), option->BackColor());
            break;
        case Property::Geometry:
        case Property::Font:
            apply(Property::Text);
            break;
        default:
            break;
    }
}

}  // namespace framlet
