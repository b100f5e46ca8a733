#include "platform/qt/QtCanvasPick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "platform/Form.h"
#include "platform/qt/QtCanvasWidget.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"

namespace framlet {

namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// The form window an event goes to, whether it is sent to one of its
// widgets or to its native window; nullptr for windows that show no form.
QtFormWindow* formWindowOf(QObject* target) {
    if (auto* widget = qobject_cast<QWidget*>(target)) return dynamic_cast<QtFormWindow*>(widget->window());
    if (auto* window = qobject_cast<QWindow*>(target)) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window) return dynamic_cast<QtFormWindow*>(top);
    }
    return nullptr;
}

}  // namespace

QtCanvasPick::QtCanvasPick(QtHost& host, Form& modal) : host_(host), modal_(modal) {
    // Kept above the window it picks from, which a click would raise.
    QtFormWindow* dialog = host_.windowOf(modal_);
    QtFormWindow* source = modal_.canvasPickSource ? host_.windowOf(*modal_.canvasPickSource) : nullptr;
    if (dialog && source && dialog->windowHandle() && source->windowHandle())
        dialog->windowHandle()->setTransientParent(source->windowHandle());
    qApp->installEventFilter(this);
}

QtCanvasPick::~QtCanvasPick() {
    qApp->removeEventFilter(this);
    if (QtFormWindow* dialog = host_.windowOf(modal_); dialog && dialog->windowHandle())
        dialog->windowHandle()->setTransientParent(nullptr);
}

bool QtCanvasPick::eventFilter(QObject* watched, QEvent* e) {
    if (!isInput(e->type())) return false;
    // Mouse events reach the native window first and are passed on from there
    // to the widget under the pointer, where they are told apart; keys go to
    // the form from its native window, so they stop there.
    const bool mouse = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                       e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseMove;
    if (mouse && qobject_cast<QWindow*>(watched)) return false;
    QtFormWindow* target = formWindowOf(watched);
    QtFormWindow* dialog = host_.windowOf(modal_);
    if (!target || target == dialog) return false;
    Form* source = modal_.canvasPickSource;
    if (e->type() == QEvent::MouseButtonPress && source && target->form() == source &&
        watched == &target->canvasWidget()) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            const QPointF at = target->exactPosition(m, &target->canvasWidget());
            const float x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
            Form* modal = &modal_;
            host_.deliver([modal, x, y] { modal->dispatchCanvasPick(x, y); });
            // The keyboard goes back to the dialog the click was meant for.
            if (QtFormWindow* shown = host_.windowOf(modal_); shown && shown->isVisible()) {
                shown->raise();
                shown->activateWindow();
            }
        }
    }
    return true;
}

}  // namespace framlet
