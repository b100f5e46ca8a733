/*
 * Keeps a QLabel in step with its Label model: the constructor sets what never changes, and apply
 * copies over the property that did. Without a model, apply does nothing.
 */
#include "platform/qt/QtLabelView.h"

#include "platform/qt/QtConvert.h"

namespace framlet {

QtLabelView::QtLabelView(QtHost& host, Label& model, QWidget* parent)
    : QtMouseView(host, model, parent) {
    // Otherwise Qt would guess the format and render a caption that looks like HTML as markup.
    setTextFormat(Qt::PlainText);
    setMouseTracking(true);
    setContentsMargins(0, 0, 0, 0);
    // Left unset, Qt indents the text of a framed label by half the width of an "x".
    setIndent(0);
}

void QtLabelView::apply(Property what) {
    Label* label = model();
    if (!label) return;
    switch (what) {
        case Property::Text:
            setText(qs(label->Caption()));
            break;
        case Property::Style: {
            Qt::Alignment h = label->alignment() == Label::RightJustify ? Qt::AlignRight
                              : label->alignment() == Label::Center     ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft;
            setAlignment(h | Qt::AlignTop);
            // A label of fixed size breaks its text at its width either way;
            // WordWrap only matters where the label sizes itself.
            setWordWrap(true);
            setFrameStyle(label->border() ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
            setLineWidth(1);
            // Whether the background is transparent is read only in the Colors case, so a style
            // change must run it too.
            apply(Property::Colors);
            break;
        }
        case Property::Colors:
            applyColors(*this, label->ForeColor(),
                        label->transparent() ? std::nullopt : std::optional<Color>(label->BackColor()));
            break;
        default:
            break;
    }
}

}  // namespace framlet
