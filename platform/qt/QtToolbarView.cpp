/*
 * Paints a toolbar row from the model's layout and turns mouse input on it into clicks on the
 * model. Painting, hit testing and tooltips share buttonRect, so what is drawn and what can be
 * clicked agree. The mouse handlers keep hovered_ and pressed_, 1-based indexes with 0 for none,
 * and paintEvent reads them to raise or sink buttons. Icons are converted once per key and kept
 * until apply hears that buttons or pictures changed.
 */
#include "platform/qt/QtToolbarView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolTip>
#include <cstring>
#include <utility>

#include "platform/controls/ImageList.h"
#include "platform/qt/QtConvert.h"

namespace framlet {

namespace {
constexpr int kButtonTop = 2;

// Takes 4 bytes a pixel for granted, so callers convert to Format_ARGB32 first.
Picture fromQImage(const QImage& image) {
    std::vector<uint32_t> pixels(size_t(image.width()) * size_t(image.height()));
    // constScanLine follows the image's own stride, while the vector is packed: at width 10, row 3
    // starts at element 30.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.data() + size_t(y) * image.width(), image.constScanLine(y), size_t(image.width()) * 4);
    return Picture(image.width(), image.height(), std::move(pixels));
}
}  // namespace

QtToolbarView::QtToolbarView(QtHost& host, Toolbar& model, QWidget* parent)
    : QWidget(parent), QtControlView(host, model, *this) {
    // Without tracking, Qt reports moves only while a mouse button is held, and hovering would not
    // show.
    setMouseTracking(true);
    // Qt no longer erases the background before a paint, so the fill in paintEvent has to cover
    // the whole row.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The row's width depends on the parent's, so eventFilter has to see the parent's resizes.
    if (parent) parent->installEventFilter(this);
}

// The model's Width counts only without a parent. In a parent 800 wide, a Left of 10 pixels gives
// 790; a parent narrower than Left gives 0. Needs a model, which eventFilter checks first.
QRect QtToolbarView::geometryPixels() const {
    const Toolbar* bar = model();
    const int left = pixels(bar->Left());
    const int width = parentWidget() ? std::max(0, parentWidget()->width() - left) : pixels(bar->Width());
    return QRect(left, pixels(bar->Top()), width, pixels(bar->Height()));
}

bool QtToolbarView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget() && e->type() == QEvent::Resize && model()) setGeometry(geometryPixels());
    // False lets the parent handle its resize as usual.
    return false;
}

// An index outside 1 to count also gives an empty rectangle, so callers may pass 0 for "no
// button".
QRect QtToolbarView::buttonRect(int index) const {
    const Toolbar* bar = model();
    if (!bar || index < 1 || index > bar->count() || !bar->Buttons(index).Visible()) return {};
    return QRect(bar->buttonLeft(index), kButtonTop, bar->buttonWidth(index), Toolbar::kButtonHeight);
}

Picture QtToolbarView::picture(int first, int last, QSize size) {
    const Toolbar* bar = model();
    if (!bar || first < 1 || last > bar->count() || first > last || size.isEmpty()) return {};
    const int left = bar->buttonLeft(first);
    const int right = bar->buttonLeft(last) + bar->buttonWidth(last);
    if (right <= left || height() <= 0) return {};
    // Converted last, because fromQImage depends on the format and scaling may change it.
    return fromQImage(grabAtRest(QRect(left, 0, right - left, height()))
                          .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_ARGB32));
}

Picture QtToolbarView::picture() {
    if (!model() || width() <= 0 || height() <= 0) return {};
    QImage image = grabAtRest(rect());
    // At a device pixel ratio other than 1 the grab has more pixels than the row.
    if (image.size() != size()) image = image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return fromQImage(image.convertToFormat(QImage::Format_ARGB32));
}

QImage QtToolbarView::grabAtRest(const QRect& r) {
    // The mouse is likely over the button that asked for this picture.
    const int hovered = std::exchange(hovered_, 0), pressed = std::exchange(pressed_, 0);
    // grab runs paintEvent before it returns, so both fields can be put back straight after, and a
    // press under way can still end in a click.
    const QPixmap shot = grab(r);
    hovered_ = hovered;
    pressed_ = pressed;
    return shot.toImage();
}

// The button under p that would take a click, or 0. buttonAt is given x alone; the rectangle adds
// the vertical test, so a point at y 1, above kButtonTop, hits nothing.
int QtToolbarView::clickableAt(const QPoint& p) const {
    const Toolbar* bar = model();
    if (!bar) return 0;
    const int index = bar->buttonAt(p.x());
    if (index == 0 || !buttonRect(index).contains(p)) return 0;
    const ToolbarButton& b = bar->Buttons(index);
    if (b.Style() != ButtonStyle::Default && b.Style() != ButtonStyle::Check) return 0;
    return b.Enabled() ? index : 0;
}

QIcon QtToolbarView::iconFor(const std::string& key) {
    const Toolbar* bar = model();
    if (key.empty() || !bar || !bar->images) return {};
    auto it = icons_.find(key);
    if (it != icons_.end()) return it->second;
    QIcon icon;
    if (const Picture* picture = bar->images->find(key))
        icon = QIcon(QPixmap::fromImage(toQImage(*picture, bar->images->MaskColor)));
    // A key the image list lacks is stored too, as an empty icon, and is not looked up again until
    // apply clears the map.
    icons_.emplace(key, icon);
    return icon;
}

void QtToolbarView::apply(Property what) {
    // A key may now stand for another picture, so the icons go before the repaint. A colour change
    // keeps them.
    if (what == Property::Buttons || what == Property::Picture) icons_.clear();
    if (what == Property::Buttons || what == Property::Picture || what == Property::Colors) update();
}

bool QtToolbarView::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const Toolbar* bar = model();
        const int index = bar ? bar->buttonAt(help->pos().x()) : 0;
        QString tip;
        if (index > 0 && buttonRect(index).contains(help->pos())) tip = qs(bar->Buttons(index).ToolTipText());
        // The row's own tip stands in for a button without one and for the space between buttons.
        if (tip.isEmpty() && bar) tip = qs(bar->ToolTipText());
        // Qt hides the tip once the mouse leaves the given rectangle; for index 0 it is empty and
        // sets no such limit.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, buttonRect(index));
        return true;
    }
    return QWidget::event(e);
}

void QtToolbarView::paintEvent(QPaintEvent*) {
    const Toolbar* bar = model();
    QPainter p(this);
    if (!bar) return;
    p.fillRect(rect(), toQColor(bar->BackColor()));
    const QSize iconSize = bar->images ? QSize(bar->images->imageWidth, bar->images->imageHeight) : QSize(24, 23);
    for (int i = 1; i <= bar->count(); ++i) {
        const QRect r = buttonRect(i);
        if (r.isEmpty()) continue;
        const ToolbarButton& b = bar->Buttons(i);
        if (b.Style() == ButtonStyle::Separator) {
            QStyleOption opt;
            opt.initFrom(this);
            opt.rect = r;
            opt.state |= QStyle::State_Horizontal;
            style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &opt, &p, this);
            continue;
        }
        if (b.Style() == ButtonStyle::Placeholder) continue;
        QStyleOptionToolButton opt;
        opt.initFrom(this);
        opt.rect = r;
        opt.subControls = QStyle::SC_ToolButton;
        opt.toolButtonStyle = Qt::ToolButtonIconOnly;
        opt.icon = iconFor(b.Image());
        opt.iconSize = iconSize;
        opt.state = QStyle::State_AutoRaise;
        const bool enabled = b.Enabled() && isEnabled();
        if (enabled) opt.state |= QStyle::State_Enabled;
        // A pressed button looks sunken only while the mouse is over it: dragging off raises it,
        // coming back sinks it again. A Value of 1 keeps it sunken regardless.
        const bool down = (pressed_ == i && hovered_ == i) || b.Value() == 1;
        if (down) opt.state |= QStyle::State_Sunken | QStyle::State_On;
        if (b.Value() == 1) opt.state |= QStyle::State_On;
        if (enabled && hovered_ == i) opt.state |= QStyle::State_MouseOver | QStyle::State_Raised;
        if (down) opt.activeSubControls = QStyle::SC_ToolButton;
        style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &p, this);
    }
}

void QtToolbarView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        pressed_ = clickableAt(e->position().toPoint());
        // Set here as well, so that the button sinks at once even if no move came before the
        // press.
        hovered_ = pressed_;
        update();
    }
    mousePressed(e);
}

void QtToolbarView::mouseMoveEvent(QMouseEvent* e) {
    const int over = clickableAt(e->position().toPoint());
    if (over != hovered_) {
        hovered_ = over;
        update();
    }
    mouseMoved(e);
}

void QtToolbarView::mouseReleaseEvent(QMouseEvent* e) {
    int clicked = 0;
    if (e->button() == Qt::LeftButton) {
        // Press and release must meet on the same button: pressed on 3 and released on 4, nothing
        // is clicked.
        if (pressed_ != 0 && clickableAt(e->position().toPoint()) == pressed_) clicked = pressed_;
        pressed_ = 0;
        update();
    }
    mouseReleased(e);
    // Comes after pressed_ is cleared and the release is passed on, so whatever click sets off
    // finds no press under way.
    if (clicked) deliver([clicked](Control& c) { static_cast<Toolbar&>(c).click(clicked); });
    // Paints again in case the click changed what paintEvent reads, such as a button's Value.
    update();
}

void QtToolbarView::leaveEvent(QEvent*) {
    // pressed_ stays as it is; only the highlight goes.
    hovered_ = 0;
    update();
}

}  // namespace framlet
