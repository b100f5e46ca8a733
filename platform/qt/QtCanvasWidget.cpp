#include "platform/qt/QtCanvasWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPaintEngine>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/Form.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtInput.h"

namespace framlet {

namespace {
// More boxes than this cost more in blits than the pixels between them.
constexpr int kMaxBlits = 128;
}  // namespace

QtCanvasWidget::QtCanvasWidget(QtHost& host, Form& form, QWidget* parent)
    : QWidget(parent), host_(host), form_(&form) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    applyPointer();
}

void QtCanvasWidget::applyPointer() {
    if (!form_) return;
    auto cursor = toQCursor(form_->mousePointer());
    setCursor(cursor ? *cursor : QCursor(Qt::ArrowCursor));
}

void QtCanvasWidget::flush() {
    if (!form_) return;
    if (presentFlips()) return;
    // A long rubber band repaints the boxes along its lines, not its bounding box.
    const std::vector<PixelRect> boxes = form_->canvas().takeDirtyRects();
    if (boxes.size() == 1) {
        const PixelRect& r = boxes.front();
        update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    } else if (!boxes.empty()) {
        QRegion region;
        for (const PixelRect& r : boxes) region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        update(region);
    }
}

bool QtCanvasWidget::presentFlips() {
    Canvas& canvas = form_->canvas();
    const Canvas::Flips* flips = canvas.flipsSinceTake();
    if (!flips || flips->pixels.empty() || !isVisible() || devicePixelRatio() != 1.0) return false;
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    if (!handle || !handle->isExposed()) return false;
    const int w = canvas.width(), h = canvas.height();
    const QPoint origin = mapTo(top, QPoint(0, 0));
    if (origin.x() + std::min(w, width()) > 32767 || origin.y() + std::min(h, height()) > 32767) return false;
    // The controls over the canvas keep their pixels: flips under them are
    // painted (and so clipped to what shows) instead.
    std::vector<QRect> covers;
    const QRect shown = QRect(origin, QSize(std::min(w, width()), std::min(h, height())));
    // Most rows have no control: their pixels are not looked at twice.
    coveredRows_.assign(static_cast<size_t>(shown.bottom() + 1), 0);
    for (QWidget* child : top->findChildren<QWidget*>()) {
        if (child == this || child->isWindow() || !child->isVisibleTo(top) || child->isAncestorOf(this)) continue;
        const QRect r = QRect(child->mapTo(top, QPoint(0, 0)), child->size()).intersected(shown);
        if (r.isEmpty()) continue;
        covers.push_back(r);
        std::fill(coveredRows_.begin() + r.top(), coveredRows_.begin() + r.bottom() + 1, 1);
    }
    // A pixel flipped twice is sent twice: the server draws the points of
    // a request in order, each one, so it ends as it began.
    flipPoints_.resize(flips->pixels.size());
    x11::FlipPoint* out = flipPoints_.data();
    bool anyCovered = false;
    for (uint32_t pixel : flips->pixels) {
        const int x = static_cast<int>(pixel & 0xFFFF) + origin.x();
        const int y = static_cast<int>(pixel >> 16) + origin.y();
        bool covered = x > shown.right() || y > shown.bottom();
        if (!covered && coveredRows_[static_cast<size_t>(y)]) {
            for (const QRect& r : covers) {
                if (x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom()) {
                    covered = true;
                    break;
                }
            }
        }
        if (covered)
            anyCovered = true;
        else
            *out++ = x11::FlipPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
    flipPoints_.resize(static_cast<size_t>(out - flipPoints_.data()));
    if (!flipPoints_.empty() && !flipPainter_.flip(top->winId(), flips->value, flipPoints_)) {
        // Nothing was sent: the whole change is painted.
        return false;
    }
    const std::vector<PixelRect> boxes = canvas.takeDirtyRects();
    // A box, not a region: kept at the cost of a move, used at the rare
    // exposure, which then repaints a little more.
    for (const PixelRect& r : boxes)
        aheadOfBackingStore_ |= QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (watchedWindow_ != handle) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        handle->installEventFilter(this);
        watchedWindow_ = handle;
        connect(handle, &QObject::destroyed, this, [this, handle] {
            if (watchedWindow_ == handle) watchedWindow_ = nullptr;
        });
    }
    if (anyCovered) {
        // Painting where a control or the widget's edge hides the canvas
        // leaves the control as it is: the paint is clipped to what shows.
        QRegion changed, hidden = QRegion(rect()) - QRegion(shown.translated(-origin));
        for (const PixelRect& r : boxes) changed += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        for (const QRect& r : covers) hidden += r.translated(-origin);
        update(changed & hidden);
    }
    ++presentations_;
    return true;
}

bool QtCanvasWidget::eventFilter(QObject* watched, QEvent* e) {
    // An exposure is shown from Qt's copy of the window: it gets the flipped
    // pixels first. Qt tells an exposure of a window already shown as a
    // paint event of the window (not of a widget).
    const bool exposure = e->type() == QEvent::Expose || e->type() == QEvent::Paint;
    if (watched == watchedWindow_ && exposure && !aheadOfBackingStore_.isEmpty() && form_)
        repaint(aheadOfBackingStore_);
    return QWidget::eventFilter(watched, e);
}

QPointF QtCanvasWidget::position(const QMouseEvent* e) const {
    if (auto* window = dynamic_cast<const QtFormWindow*>(this->window())) return window->exactPosition(e, this);
    return e->position();
}

namespace {

// The image a paint event ends up in (the window's backing store) when the
// canvas can be copied into it row by row: the raster engine, no scaling,
// the same pixel layout. Otherwise null, and the painter draws.
QImage* directTarget(QPainter& p, QPoint& offset) {
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 || image->devicePixelRatio() != 1.0) return nullptr;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate) return nullptr;
    offset = QPoint(qRound(t.dx()), qRound(t.dy()));
    if (t.dx() != offset.x() || t.dy() != offset.y()) return nullptr;
    return image;
}

}  // namespace

void QtCanvasWidget::paintEvent(QPaintEvent* e) {
    ++presentations_;
    if (!aheadOfBackingStore_.isEmpty() && (QRegion(aheadOfBackingStore_) - e->region()).isEmpty())
        aheadOfBackingStore_ = QRect();
    QPainter p(this);
    if (!form_) {
        p.fillRect(e->rect(), Qt::white);
        return;
    }
    const Canvas& canvas = form_->canvas();
    // The canvas storage is the layout of a 32-bit RGB image: shown in place,
    // never copied. Logical pixels: at a device pixel ratio of 2 the painter
    // doubles every pixel, so the canvas and the mouse keep one coordinate system.
    const QImage image(reinterpret_cast<const uchar*>(canvas.bits()), canvas.width(), canvas.height(),
                       canvas.width() * 4, QImage::Format_RGB32);
    const QColor back = toQColor(form_->BackColor());
    const int w = canvas.width(), h = canvas.height();
    // The painter's blits of a few boxes go through Qt's worker threads,
    // whose hand-overs cost more than the copy: rows are copied here when
    // the backing store takes them as they are.
    QPoint offset;
    QImage* target = directTarget(p, offset);
    const QRect targetBounds = target ? QRect(QPoint(0, 0), target->size()).translated(-offset) : QRect();
    const uint32_t* source = canvas.bits();
    auto blit = [&](const QRect& dirty) {
        const QRect shown = dirty.intersected(QRect(0, 0, w, h));
        if (!shown.isEmpty()) {
            const QRect copied = target ? shown.intersected(targetBounds) : QRect();
            if (target && copied == shown) {
                const size_t rowBytes = static_cast<size_t>(shown.width()) * 4;
                for (int y = shown.top(); y <= shown.bottom(); ++y) {
                    auto* to = reinterpret_cast<uint32_t*>(target->scanLine(y + offset.y())) + shown.left() + offset.x();
                    std::memcpy(to, source + static_cast<size_t>(y) * w + shown.left(), rowBytes);
                }
            } else {
                p.drawImage(shown.topLeft(), image, shown);
            }
        }
        // Beyond the canvas (a window larger than its image) the background
        // shows: the strip right of it, and the strip below it.
        if (dirty.right() >= w)
            p.fillRect(QRect(QPoint(std::max(dirty.left(), w), dirty.top()), dirty.bottomRight()), back);
        if (dirty.bottom() >= h && dirty.left() < w)
            p.fillRect(QRect(QPoint(dirty.left(), std::max(dirty.top(), h)),
                             QPoint(std::min(dirty.right(), w - 1), dirty.bottom())),
                       back);
    };
    // The few boxes along a rubber band are blitted one by one; anything with
    // many rectangles (an exposure of a shaped window, say) as one blit of its
    // bounding box. A window shape is the X server's to clip: never walked here.
    const QRegion region = e->region();
    if (region.rectCount() <= kMaxBlits) {
        for (const QRect& r : region) blit(r);
    } else {
        blit(e->rect());
    }
}

void QtCanvasWidget::mousePressEvent(QMouseEvent* e) {
    // Input queued for a window hidden meanwhile belongs to no window.
    if (!form_ || !form_->Visible()) return;
    if (e->button() == Qt::LeftButton) {
        clickArmed_ = true;
        afterDoubleClick_ = false;
    }
    const int button = mouseButton(e->button()), shift = shiftState(e->modifiers());
    const QPointF at = position(e);
    const auto x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
    host_.deliver([&] { form_->dispatchMouseDown(button, shift, x, y); });
}

void QtCanvasWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!form_ || !form_->Visible()) return;
    const int buttons = mouseButtons(e->buttons()), shift = shiftState(e->modifiers());
    const QPointF at = position(e);
    const auto x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
    host_.deliver([&] { form_->dispatchMouseMove(buttons, shift, x, y); });
}

void QtCanvasWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (!form_ || !form_->Visible()) return;
    const bool left = e->button() == Qt::LeftButton;
    const bool click = left && clickArmed_ && !afterDoubleClick_ && rect().contains(e->position().toPoint());
    if (left) {
        clickArmed_ = false;
        afterDoubleClick_ = false;
    }
    const int button = mouseButton(e->button()), shift = shiftState(e->modifiers());
    const QPointF at = position(e);
    const auto x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
    host_.deliver([&] {
        form_->dispatchMouseUp(button, shift, x, y);
        if (click && form_) form_->dispatchClick();
    });
}

void QtCanvasWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!form_) return;
    if (e->button() != Qt::LeftButton) {
        // Only the left button double-clicks; for the others this is a press.
        mousePressEvent(e);
        return;
    }
    // The second press of a double-click is reported as DblClick alone.
    clickArmed_ = false;
    afterDoubleClick_ = true;
    host_.deliver([&] { form_->dispatchDblClick(); });
}

}  // namespace framlet
