#include "platform/qt/QtTextBoxView.h"

#include "platform/qt/QtConvert.h"

namespace framlet {

QtTextBoxView::QtTextBoxView(QtHost& host, TextBox& model, QWidget* parent)
    : QLineEdit(parent), QtControlView(host, model, *this) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::string typed = utf8(text);
        deliver([&](Control& c) { static_cast<TextBox&>(c).typeText(typed); });
        // The model cuts to MaxLength, and a Change handler may rewrite the text.
        apply(Property::Text);
    });
}

void QtTextBoxView::apply(Property what) {
    TextBox* box = model();
    if (!box) return;
    switch (what) {
        case Property::Text:
        case Property::Range: {
            const QString text = qs(box->Text());
            // MaxLength limits typing only: text set by code may be longer,
            // and QLineEdit would cut it.
            const int limit = box->MaxLength() > 0 ? box->MaxLength() : 32767;
            setMaxLength(std::max<int>(limit, static_cast<int>(text.size())));
            if (this->text() != text) {
                const QSignalBlocker block(this);
                const int cursor = cursorPosition();
                setText(text);
                setCursorPosition(std::min<int>(cursor, static_cast<int>(text.size())));
            }
            break;
        }
        case Property::Style:
            setReadOnly(box->Locked());
            break;
        case Property::Colors:
            applyColors(*this, box->ForeColor(), box->BackColor());
            break;
        default:
            break;
    }
}

}  // namespace framlet
