#include "platform/qt/QtLabelView.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtConvert.h"
#include "platform/text/FontEngine.h"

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
            apply(Property::Colors);
            break;
        }
        case Property::Colors:
            applyColors(*this, label->ForeColor(),
                        label->transparent() ? std::nullopt : std::optional<Color>(label->BackColor()));
            break;
        case Property::Font: {
            // Qt draws the underline below the line's descent, which a label
            // just tall enough for its text cuts off: the underline is ours.
            underlined_ = label->font().underline;
            if (underlined_) {
                QFont plain = font();
                plain.setUnderline(false);
                setFont(plain);
            }
            update();
            break;
        }
        default:
            break;
    }
}

void QtLabelView::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (underlined_) drawUnderlines();
}

// Under each line of text, where the runtime's text drawing puts it below
// the baseline, but never below the label's last row: the runtime draws
// the underline inside the text's cell, and the cell inside the label.
void QtLabelView::drawUnderlines() {
    Label* label = model();
    if (!label || text().isEmpty()) return;
    const text::FontMetrics runtime = text::FontEngine::instance().metrics(label->font());
    const QRect area = contentsRect();
    const QFontMetrics fm(font());
    QTextLayout layout(text(), font());
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(area.width());
    layout.endLayout();
    QPainter p(this);
    const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    const int thickness = std::max(1, runtime.underlineThickness);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int width = static_cast<int>(std::ceil(line.naturalTextWidth()));
        if (width <= 0) continue;
        const int baseline = area.top() + fm.ascent() + i * fm.lineSpacing();
        const int top = std::min(baseline + runtime.underlineTop, area.bottom() + 1 - thickness);
        if (top < area.top()) break;
        const int left = area.left() + static_cast<int>(std::floor(line.naturalTextRect().left()));
        p.fillRect(QRect(left, top, width, thickness), colour);
    }
}

}  // namespace framlet
