#include "platform/qt/QtFormWindow.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/qt/QtCanvasWidget.h"
#include "platform/qt/QtControlFactory.h"
#include "platform/qt/QtControlView.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/X11Shape.h"
#include "platform/qt/X11Window.h"

namespace framlet {

namespace {

int px(int twips) { return QtControlView::pixels(twips); }

// Guards a change of ours so that the events it causes are not taken for the user's.
class Applying {
public:
    explicit Applying(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~Applying() { flag_ = old_; }

private:
    bool& flag_;
    bool old_;
};

// The local files a drag carries; other URLs are no files to open.
std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    return files;
}

}  // namespace

QtFormWindow::QtFormWindow(QtHost& host, Form& form)
    : QWidget(nullptr), host_(host), form_(&form), canvas_(new QtCanvasWidget(host, form, this)) {
    Applying guard(applying_);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(qs(form.name()));
    // Without this the window manager would still activate it when it maps.
    setAttribute(Qt::WA_ShowWithoutActivating, !form.acceptsFocus);
    setWindowFlags(flags());
    // Drops on any child (the canvas, a toolbar) come up to the window.
    setAcceptDrops(form.oleDropMode == OleDropMode::Manual);
    setWindowTitle(qs(form.caption));
    if (!form.icon.isEmpty()) setWindowIcon(toWindowIcon(form.icon, form.iconSizes));
    buildControls(form.children(), canvas_);
    applyGeometry();
    form.setObserver(this);
    // The taskbar and stacking hints are X properties: the native window must exist.
    winId();
    windowHandle()->installEventFilter(this);
    // The shape is in device pixels: a screen of another scale needs it anew.
    connect(windowHandle(), &QWindow::screenChanged, this, [this] {
        if (form_ && form_->windowRegion() && devicePixelRatio() != shapedScale_) applyRegion();
    });
    applyTaskbar();
    applyRegion();
    if (bypassesWindowManager()) keepAboveActiveWindow();
    if (form.flashState()) x11::setUrgency(winId(), true);
}

QtFormWindow::~QtFormWindow() { retire(); }

void QtFormWindow::buildControls(const std::vector<Control*>& controls, QWidget* parent) {
    for (Control* c : controls) {
        QtControlView* view = createControlView(host_, *c, parent);
        if (!view) continue;
        views_[c] = view;
        buildControls(c->children(), &view->childArea());
        view->applyAll();
    }
}

QtControlView* QtFormWindow::viewOf(const Control* c) const {
    auto it = views_.find(c);
    return it == views_.end() ? nullptr : it->second;
}

Control* QtFormWindow::controlAt(QWidget* w) const {
    for (; w && w != this; w = w->parentWidget())
        if (auto* view = dynamic_cast<QtControlView*>(w)) return view->control();
    return nullptr;
}

void QtFormWindow::retire() {
    if (!form_) return;
    if (form_->observer() == this) form_->setObserver(nullptr);
    form_ = nullptr;
    canvas_->detach();
    for (auto& [control, view] : views_) view->detach();
    Applying guard(applying_);
    hide();
}

Qt::WindowFlags QtFormWindow::flags() const {
    // As a tooltip: the window manager leaves it alone, and the server
    // hands the pointer's input to the window beneath.
    if (form_->passesPointer)
        return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
               Qt::WindowStaysOnTopHint;
    Qt::WindowFlags f = Qt::Window;
    if (form_->borderStyle == BorderStyle::None) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        const bool dialog = form_->borderStyle == BorderStyle::FixedDialog;
        if (form_->controlBox) {
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (form_->minButton && !dialog) f |= Qt::WindowMinimizeButtonHint;
            if (form_->maxButton && !dialog) f |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (form_->topmost()) f |= Qt::WindowStaysOnTopHint;
    if (!form_->acceptsFocus) f |= Qt::WindowDoesNotAcceptFocus;
    if (bypassesWindowManager()) f |= Qt::BypassWindowManagerHint;
    return f;
}

// A borderless window without a taskbar button that never takes the focus
// leaves the window manager nothing to do. Managed, it would be kept on
// screen and moved where it reaches past an edge; unmanaged, it stands
// exactly where it is placed, and keeps itself on top.
bool QtFormWindow::bypassesWindowManager() const {
    return form_ && form_->borderStyle == BorderStyle::None && !form_->showInTaskbar && !form_->acceptsFocus;
}

void QtFormWindow::keepOnTop() {
    if (form_ && form_->topmost() && bypassesWindowManager() && isVisible()) raise();
}

void QtFormWindow::applyGeometry() {
    if (!form_) return;
    // A maximised window's geometry is the window manager's. Every other
    // state sizes the window, a minimised one for when it is restored: Qt
    // must never size a window itself, which (with child widgets) maps a
    // window meant to start minimised as a normal one.
    const bool maximised = form_->windowState() == WindowState::Maximized;
    if (maximised && testAttribute(Qt::WA_Resized)) return;
    Applying guard(applying_);
    const QSize client(px(form_->clientWidth()), px(form_->clientHeight()));
    const bool fixed = form_->borderStyle == BorderStyle::FixedSingle || form_->borderStyle == BorderStyle::FixedDialog;
    if (fixed && !maximised)
        setFixedSize(client);
    else
        resize(client);
    if (maximised) return;
    // Where the system places new windows, the window manager decides.
    if (placed_ || form_->startUpPosition != StartUpPosition::WindowsDefault) {
        move(px(form_->Left()), px(form_->Top()));
        placed_ = true;
    }
    keepOnTop();
}

void QtFormWindow::present() {
    if (!form_) return;
    const bool shown = isVisible();
    applyState();
    if (shown) {
        raise();
        // Qt waits for the server on every activation: the active window
        // is not asked again.
        if (!isMinimized() && form_->acceptsFocus && !isActiveWindow()) activateWindow();
    }
    placed_ = true;
}

void QtFormWindow::applyState() {
    Applying guard(applying_);
    if (!isVisible() && testAttribute(Qt::WA_WState_Created)) x11::awaitWithdrawal(winId(), std::chrono::seconds(1));
    switch (form_->windowState()) {
        case WindowState::Minimized:
            if (!isMinimized() || !isVisible()) showMinimized();
            break;
        case WindowState::Maximized:
            // A borderless maximised window covers the whole screen, the
            // taskbar included.
            if (form_->borderStyle == BorderStyle::None) {
                if (!isFullScreen() || !isVisible()) showFullScreen();
            } else if (!isMaximized() || !isVisible()) {
                showMaximized();
            }
            break;
        case WindowState::Normal:
            if (isMinimized() || isMaximized() || isFullScreen())
                showNormal();
            else
                show();
            break;
    }
}

QPoint QtFormWindow::clientOffset() const {
    // The region is given for the whole window, frame included, as the
    // runtime's frame is laid out. The real frame is the window manager's
    // (icewm drops it altogether for a shaped window), so the region meets
    // the client area where the runtime's frame would end: what lies inside
    // the client stays where it was designed.
    if (!form_) return {};
    return QPoint(form_->clientOffsetXPixels(), form_->clientOffsetYPixels());
}

void QtFormWindow::applyRegion() {
    if (!form_) return;
    // Straight to the X server, never through setMask: Qt would clip every
    // repaint to the region on our side, and drop the updates of widgets
    // outside it. Knowing nothing of the shape, Qt keeps its whole buffer
    // current and never resets the shape; what the server brings back into
    // view is exposed and shown from that buffer, so no repaint is needed here.
    const std::optional<Region>& region = form_->windowRegion();
    const WId window = winId();
    // A new shape may uncover parts the window has not painted yet (a
    // footprint that changes feet): the server shows them in the form's
    // colour at once, not what lay behind, until the window paints them.
    const unsigned background = toQColor(form_->BackColor()).rgb() & 0xFFFFFFu;
    // Not while a big shape is in force, though: see setShape.
    const bool wasBig = x11::hasBigShape(window);
    if (region && !wasBig) x11::setBackground(window, background);
    if (region) {
        // A big shape comes whole into view, unpainted: filled at once here,
        // in one piece, until the window paints it.
        if (x11::setShape(window, *region, -clientOffset(), devicePixelRatio()))
            x11::fillWindow(window, background);
        else if (wasBig && !x11::hasBigShape(window))
            x11::setBackground(window, background);  // for the few-rectangle shapes to come
    } else if (window == shapedWindow_) {  // a window Qt just created has no shape to remove
        x11::clearShape(window);
    }
    // The shape's input part follows the bounding one; a window the pointer
    // passes through takes none.
    if (form_->passesPointer) x11::takeNoInput(window);
    shapedWindow_ = window;
    shapedScale_ = devicePixelRatio();
}

void QtFormWindow::applyTaskbar() {
    if (!form_) return;
    x11::setNetWmState(winId(), "_NET_WM_STATE_SKIP_TASKBAR", !form_->showInTaskbar);
}

void QtFormWindow::applyTopmost() {
    const Qt::WindowFlags f = flags();
    if (windowHandle()) {
        // Changing a shown window's flags through QWidget would re-create it
        // (losing its shape): tell the window and the manager directly.
        overrideWindowFlags(f);
        windowHandle()->setFlags(f);
        x11::setNetWmState(winId(), "_NET_WM_STATE_ABOVE", form_->topmost());
    } else {
        setWindowFlags(f);
    }
    if (form_->topmost() && isVisible()) raise();
}

void QtFormWindow::keepAboveActiveWindow() {
    // The manager raises the window it activates; nothing raises an
    // unmanaged one but ourselves.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { keepOnTop(); });
}

void QtFormWindow::flushCanvas() { canvas_->flush(); }

void QtFormWindow::formChanged(Form& form, FormProperty what) {
    if (&form != form_) return;
    switch (what) {
        case FormProperty::Geometry:
            applyGeometry();
            break;
        case FormProperty::Caption:
            setWindowTitle(qs(form.caption));
            break;
        case FormProperty::State:
            if (isVisible()) applyState();
            break;
        case FormProperty::Region:
            applyRegion();
            break;
        case FormProperty::Topmost:
            applyTopmost();
            break;
        case FormProperty::Visible:
            if (form.Visible() && !isVisible())
                present();
            else if (!form.Visible() && isVisible())
                hide();
            break;
        case FormProperty::Colors:
            canvas_->update();
            break;
        case FormProperty::MousePointer:
            canvas_->applyPointer();
            break;
        case FormProperty::Focus:
            if (QtControlView* view = viewOf(form.focused())) view->widget().setFocus(Qt::OtherFocusReason);
            break;
        case FormProperty::Flash:
            x11::setUrgency(winId(), form.flashState());
            break;
        case FormProperty::Canvas:
            flushCanvas();
            break;
    }
}

void QtFormWindow::closeEvent(QCloseEvent* e) {
    // The window manager's close request is the form's to answer; the
    // window itself stays until the form unloads.
    e->ignore();
    if (!form_ || !e->spontaneous()) return;
    Form* form = form_;
    host_.deliver([form] { form->dispatchCloseRequest(); });
}

void QtFormWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || applying_ || !form_) return;
    // A window we hid is withdrawn: the manager drops its state then, and
    // Qt, reading the state late, may report a full-screen window as a
    // normal one. That says nothing of what the window is to be when shown.
    if (!isVisible()) return;
    const Qt::WindowStates s = windowState();
    const WindowState state = (s & Qt::WindowMinimized)                              ? WindowState::Minimized
                              : (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) ? WindowState::Maximized
                                                                                    : WindowState::Normal;
    Form* form = form_;
    host_.deliver([form, state] { form->hostStateChanged(state); });
}

void QtFormWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    reportGeometry();
}

void QtFormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    canvas_->setGeometry(rect());
    reportGeometry();
}

void QtFormWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The shape stays with the X window through unmapping and mapping; only
    // a window that Qt created afresh has none yet.
    if (form_ && winId() != shapedWindow_) applyRegion();
}

void QtFormWindow::dragEnterEvent(QDragEnterEvent* e) {
    if (form_ && form_->Visible() && !localFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void QtFormWindow::dragMoveEvent(QDragMoveEvent* e) {
    if (form_ && form_->Visible() && !localFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void QtFormWindow::dropEvent(QDropEvent* e) {
    std::vector<std::string> files = localFiles(e->mimeData());
    if (!form_ || files.empty()) return;
    e->acceptProposedAction();
    const QPointF at = canvas_->mapFrom(this, e->position());
    const int shift = shiftState(e->modifiers());
    // Delivered once the drop has finished: the handler may ask a question,
    // and the program the files came from waits for the drop to end.
    QPointer<QtFormWindow> self(this);
    QTimer::singleShot(0, this, [self, files = std::move(files), at, shift] {
        if (!self || !self->form_) return;
        Form* form = self->form_;
        const float x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
        self->host_.deliver([form, files, shift, x, y] { form->dispatchOLEDragDrop(files, shift, x, y); });
    });
}

bool QtFormWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == windowHandle()) {
        switch (e->type()) {
            case QEvent::KeyPress: {
                // Every key reaches the window once, before the focused
                // control gets it: the form's key handling comes first. The
                // handler may open a modal dialog; the event goes on to the
                // control afterwards, as it does in the runtime.
                auto* key = static_cast<QKeyEvent*>(e);
                const int code = virtualKey(*key);
                if (code == 0 || !form_) break;
                // Keys queued for a window that has been hidden meanwhile (F1
                // then Ctrl+P at once) belong to no window: dropped.
                if (!form_->Visible()) return true;
                const int shift = shiftState(key->modifiers());
                Form* form = form_;
                host_.deliver([form, code, shift] { form->dispatchKeyDown(code, shift); });
                // Nothing more happens once the program ended.
                return host_.ended();
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: {
                auto* m = static_cast<QMouseEvent*>(e);
                exactMouse_ = {m->type(), m->timestamp(), m->position()};
                break;
            }
            default:
                break;
        }
    }
    return false;
}

QPointF QtFormWindow::exactPosition(const QMouseEvent* e, const QWidget* w) const {
    const QPointF rounded = e->position();
    if (exactMouse_.timestamp != e->timestamp() || exactMouse_.type != e->type()) return rounded;
    const QPointF exact = w->mapFrom(this, exactMouse_.position);
    // Only ever a refinement of the same point.
    if (std::abs(exact.x() - rounded.x()) > 1 || std::abs(exact.y() - rounded.y()) > 1) return rounded;
    return exact;
}

void QtFormWindow::reportGeometry() {
    if (applying_ || !form_ || !isVisible() || isMinimized()) return;
    // Sizes in twips as the form counts them: the real client area plus the
    // form's own frame. A value that still rounds to what the form holds is
    // reported unchanged, so rounding raises no Resize.
    const QRect frame = frameGeometry();
    const int l = frame.x() == px(form_->Left()) ? form_->Left() : frame.x() * 15;
    const int t = frame.y() == px(form_->Top()) ? form_->Top() : frame.y() * 15;
    const int w = width() == px(form_->clientWidth()) ? form_->Width() : width() * 15 + form_->frameWidthTwips();
    const int h = height() == px(form_->clientHeight()) ? form_->Height() : height() * 15 + form_->frameHeightTwips();
    if (l == form_->Left() && t == form_->Top() && w == form_->Width() && h == form_->Height()) return;
    Form* form = form_;
    host_.deliver([form, l, t, w, h] { form->hostGeometryChanged(l, t, w, h); });
}

}  // namespace framlet
