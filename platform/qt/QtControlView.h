#pragma once
// The Qt side of one control: a widget that mirrors the control model and
// hands the user's input back to it. Each kind's view is a widget class that
// also derives from this; the model is observed until the view detaches.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Control.h"

class QAbstractButton;

namespace framlet {

class QtHost;

class QtControlView : public ControlObserver {
public:
    QtControlView(QtHost& host, Control& control, QWidget& widget);
    ~QtControlView() override;

    // nullptr once detached: the view then ignores input and changes.
    Control* control() const { return control_; }
    QWidget& widget() const { return widget_; }
    // Where the widgets of the control's children go: the widget itself, or
    // the client area inside a container's border.
    virtual QWidget& childArea() { return widget_; }
    // Stops observing the model (the window is going away).
    void detach();

    void controlChanged(Control& control, Property what) final;
    // Brings every property of the widget in line with the model.
    void applyAll();

    // Twips of the container to logical pixels and back.
    static int pixels(int twips);
    static float twips(double pixels);

protected:
    // Properties of this kind; the common ones (geometry, visibility,
    // enabled, tooltip, font, pointer, stacking) are done already. Colours
    // are each kind's: a plain command button, for one, shows no BackColor.
    virtual void apply(Property what) {}
    // Geometry in pixels; kinds with a layout of their own override it.
    virtual QRect geometryPixels() const;
    // The client area's corner in the widget: mouse positions count from it.
    virtual QPoint clientOrigin() const { return {}; }
    // Runs a model call for the user's input, as every event from the host runs.
    void deliver(const std::function<void(Control&)>& action);
    // Mouse events in the runtime convention (x, y in twips of the control):
    // MouseDown, MouseMove, MouseUp, and Click for a left press released
    // over the control.
    void mousePressed(QMouseEvent* e);
    void mouseMoved(QMouseEvent* e);
    void mouseReleased(QMouseEvent* e);
    QtHost& host() const { return host_; }
    // Text in `fore`; with `back` the widget fills its background with it,
    // without it the widget shows what lies behind.
    static void applyColors(QWidget& w, Color fore, std::optional<Color> back);
    // What a check box and an option button share, all but their value: the
    // caption wrapped to the room beside the indicator (again when the size
    // or the font changes) and both colours.
    void applyIndicatorButton(QAbstractButton& button, Property what, const std::string& caption);

private:
    void applyCommon(Property what);
    void deliverMouse(QMouseEvent* e, int kind);  // 0 down, 1 move, 2 up
    bool clickArmed_ = false;
    static void restack(const std::vector<Control*>& order);
    QtHost& host_;
    Control* control_;
    QWidget& widget_;
};

}  // namespace framlet
