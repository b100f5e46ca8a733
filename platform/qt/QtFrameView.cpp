/*
 * Copies a Frame's caption and colours into the group box when a property change arrives; other
 * properties are ignored here, and nothing happens once the model is gone.
 */
#include "platform/qt/QtFrameView.h"

#include "platform/qt/QtConvert.h"

namespace framlet {

QtFrameView::QtFrameView(QtHost& host, Frame& model, QWidget* parent)
    : QtMouseView(host, model, parent) {}

void QtFrameView::apply(Property what) {
    Frame* frame = model();
    if (!frame) return;
    switch (what) {
        case Property::Text:
            setTitle(qs(frame->Caption()));
            break;
        case Property::Colors:
            applyColors(*this, frame->ForeColor(), frame->BackColor());
            break;
        default:
            break;
    }
}

}  // namespace framlet
