#pragma once
// The real top-level window of one form: its frame (or none), taskbar
// button, state, shape, urgency and stacking, the canvas widget that is its
// client area, and a widget for every control, built from the form's
// controls. It follows the form through FormObserver and reports what the
// user and the window manager change.
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>
#include <map>

#include "platform/Form.h"

namespace framlet {

class QtCanvasWidget;
class QtControlView;
class QtHost;

class QtFormWindow : public QWidget, public FormObserver {
public:
    QtFormWindow(QtHost& host, Form& form);
    ~QtFormWindow() override;

    // nullptr once retired.
    Form* form() const { return form_; }
    QtCanvasWidget& canvasWidget() const { return *canvas_; }
    // The view of a control, or the control a widget belongs to.
    QtControlView* viewOf(const Control* c) const;
    Control* controlAt(QWidget* w) const;

    // Shows in the form's window state; an already shown window comes to the front.
    void present();
    // Stops following the form and hides; the host deletes the window later.
    void retire();
    void flushCanvas();

    void formChanged(Form& form, FormProperty what) override;

    // Where a mouse event happened in `w`, in logical pixels without
    // rounding: at a device pixel ratio of 2 Qt rounds a widget's mouse
    // position to whole logical pixels, the window still has the exact one.
    QPointF exactPosition(const QMouseEvent* e, const QWidget* w) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls(const std::vector<Control*>& controls, QWidget* parent);
    Qt::WindowFlags flags() const;
    void applyFlags();
    void applyGeometry();
    void applyState();
    void applyRegion();
    void applyTaskbar();
    void applyTopmost();
    bool bypassesWindowManager() const;
    void keepOnTop();
    void keepAboveActiveWindow();
    void reportGeometry();
    QPoint clientOffset() const;

    QtHost& host_;
    Form* form_;
    QtCanvasWidget* canvas_;
    std::map<const Control*, QtControlView*> views_;
    bool applying_ = false;  // our own changes are not reported back
    bool placed_ = false;
    // The native window that carries the form's region, and at what scale.
    WId shapedWindow_ = 0;
    qreal shapedScale_ = 1;
    struct ExactMouse {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF position;  // in the window
    } exactMouse_;
};

}  // namespace framlet
