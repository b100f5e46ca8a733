#include "platform/qt/QtScrollBarView.h"

namespace framlet {

QtScrollBarView::QtScrollBarView(QtHost& host, ScrollBar& model, QWidget* parent)
    : QScrollBar(model.vertical() ? Qt::Vertical : Qt::Horizontal, parent), QtControlView(host, model, *this) {
    // valueChanged also follows code; with signals blocked while the model
    // is applied, what arrives here is the user's arrows, track and thumb.
    connect(this, &QScrollBar::valueChanged, this, [this](int v) {
        deliver([v](Control& c) { static_cast<ScrollBar&>(c).setValue(v); });
        apply(Property::Value);
    });
}

void QtScrollBarView::apply(Property what) {
    ScrollBar* bar = model();
    if (!bar) return;
    if (what != Property::Value && what != Property::Range) return;
    const QSignalBlocker block(this);
    // Min above Max counts the other way: the same numbers, drawn reversed.
    const bool reversed = bar->Min() > bar->Max();
    setRange(std::min(bar->Min(), bar->Max()), std::max(bar->Min(), bar->Max()));
    setInvertedAppearance(reversed);
    setInvertedControls(reversed);
    setSingleStep(bar->SmallChange());
    setPageStep(bar->LargeChange());
    setValue(bar->Value());
}

}  // namespace framlet
