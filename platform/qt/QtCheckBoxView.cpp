#include "platform/qt/QtCheckBoxView.h"

#include "platform/qt/QtConvert.h"

namespace framlet {

QtCheckBoxView::QtCheckBoxView(QtHost& host, CheckBox& model, QWidget* parent)
    : QCheckBox(parent), QtControlView(host, model, *this) {
    connect(this, &QCheckBox::clicked, this, [this] {
        deliver([](Control& c) {
            auto& box = static_cast<CheckBox&>(c);
            box.setValue(box.Value() == 1 ? 0 : 1);
        });
        // The Click handler may have set the value back.
        apply(Property::Value);
    });
}

void QtCheckBoxView::apply(Property what) {
    CheckBox* box = model();
    if (!box) return;
    switch (what) {
        case Property::Text:
            setText(wrappedCaption(*this, qs(box->Caption())));
            break;
        case Property::Value: {
            const QSignalBlocker block(this);
            setTristate(box->Value() == 2);
            setCheckState(box->Value() == 1 ? Qt::Checked : box->Value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
            break;
        }
        case Property::Colors:
            applyColors(*this, box->ForeColor(), box->BackColor());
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
