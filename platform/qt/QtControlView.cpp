/*
 * Keeps one widget and its control model in step in both directions. A model change enters at
 * controlChanged, which applies the common properties first and then the kind's own through apply.
 * Mouse input goes the other way: it is converted to twips and handed to the model through the
 * host by deliver. Both paths depend on control_, which detach sets to null, and from then on
 * neither does anything.
 */
#include "platform/qt/QtControlView.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <cmath>

#include "platform/Form.h"

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtInput.h"

namespace framlet {

QtControlView::QtControlView(QtHost& host, Control& control, QWidget& widget)
    : host_(host), control_(&control), widget_(widget) {
    control.setObserver(this);
    // Input on a control is the control's, never the canvas's below it.
    widget.setAttribute(Qt::WA_NoMousePropagation);
    widget.setObjectName(qs(control.name()));
}

QtControlView::~QtControlView() { detach(); }

void QtControlView::detach() {
    // Another view may have registered with the model since, and its registration must stay. A
    // second call finds control_ null, so the destructor may follow an earlier detach.
    if (control_ && control_->observer() == this) control_->setObserver(nullptr);
    control_ = nullptr;
}

// Fifteen twips make a pixel, rounded to the nearest: 100 twips are 6.67, so 7 pixels.
int QtControlView::pixels(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

float QtControlView::twips(double pixels) { return static_cast<float>(pixels * 15.0); }

QRect QtControlView::geometryPixels() const {
    // Position and size are rounded separately, so a right edge can differ from its own rounding:
    // Left 20 and Width 20 give 1 + 1 = 2, while 40 twips alone round to 3.
    return QRect(pixels(control_->Left()), pixels(control_->Top()), pixels(control_->Width()),
                 pixels(control_->Height()));
}

void QtControlView::controlChanged(Control& control, Property what) {
    if (&control != control_) return;
    applyCommon(what);
    apply(what);
}

void QtControlView::applyAll() {
    if (!control_) return;
    // Geometry and Font come before Text because a wrapped caption is measured against both.
    // ZOrder is left out: the form window creates the views in the order of the children, and Qt
    // puts a later sibling on top.
    for (Property p : {Property::Geometry, Property::Visible, Property::Enabled, Property::ToolTip, Property::Font,
                       Property::Colors, Property::MousePointer, Property::Text, Property::Value, Property::Picture,
                       Property::Range, Property::Buttons, Property::Style}) {
        applyCommon(p);
        apply(p);
    }
}

void QtControlView::applyCommon(Property what) {
    if (!control_) return;
    switch (what) {
        case Property::Geometry:
            widget_.setGeometry(geometryPixels());
            break;
        case Property::Visible:
            widget_.setVisible(control_->Visible());
            break;
        case Property::Enabled:
            widget_.setEnabled(control_->Enabled());
            break;
        case Property::ToolTip:
            widget_.setToolTip(qs(control_->ToolTipText()));
            break;
        case Property::Font:
            widget_.setFont(toQFont(control_->font()));
            break;
        case Property::MousePointer:
            if (auto cursor = toQCursor(control_->mousePointer()))
                widget_.setCursor(*cursor);
            else
                widget_.unsetCursor();
            break;
        case Property::ZOrder:
            // Raising one control reorders its siblings; a restored design
            // reorders a container's children.
            restack(control_->container() ? control_->container()->children() : control_->form()->children());
            restack(control_->children());
            break;
        default:
            break;
    }
}

void QtControlView::restack(const std::vector<Control*>& order) {
    // Each raise puts a widget above its siblings, so the last control in the list ends on top.
    // Controls without a view are skipped.
    for (Control* c : order)
        if (auto* view = dynamic_cast<QtControlView*>(c->observer())) view->widget().raise();
}

void QtControlView::applyColors(QWidget& w, Color fore, std::optional<Color> back) {
    QPalette pal = w.palette();
    const QColor f = toQColor(fore);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, f);
    if (back) {
        const QColor b = toQColor(*back);
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, b);
    }
    w.setPalette(pal);
    w.setAutoFillBackground(back.has_value());
    w.update();
}

void QtControlView::applyIndicatorButton(QAbstractButton& button, Property what, const std::string& caption) {
    if (!control_) return;
    switch (what) {
        case Property::Text:
        case Property::Geometry:
        case Property::Font: {
            const bool radio = button.inherits("QRadioButton");
            QStyleOptionButton option;
            option.initFrom(&button);
            // The style decides how much room the indicator leaves. The size and font read here
            // are already the new ones, since applyCommon runs before apply.
            const QRect room = button.style()->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, &button);
            button.setText(wrapText(qs(caption), button.font(), room.width()));
            break;
        }
        case Property::Colors:
            applyColors(button, control_->ForeColor(), control_->BackColor());
            break;
        default:
            break;
    }
}

void QtControlView::deliver(const std::function<void(Control&)>& action) {
    Control* c = control_;
    if (!c) return;
    // The lambda holds references to locals, here and in deliverMouse, so the host has to run it
    // before returning.
    host_.deliver([&] { action(*c); });
}

void QtControlView::mousePressed(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) clickArmed_ = true;
    deliverMouse(e, 0);
}

void QtControlView::mouseMoved(QMouseEvent* e) { deliverMouse(e, 1); }

void QtControlView::mouseReleased(QMouseEvent* e) {
    // Decided before MouseUp is delivered, as its handler may move or resize the widget. A press
    // dragged off the control and released there gives MouseUp but no Click.
    const bool click = e->button() == Qt::LeftButton && clickArmed_ && widget_.rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton) clickArmed_ = false;
    deliverMouse(e, 2);
    // A separate delivery, which checks control_ again: if the MouseUp handler detached the view,
    // no Click follows.
    if (click) deliver([](Control& c) { c.raiseClick(); });
}

void QtControlView::deliverMouse(QMouseEvent* e, int kind) {
    const int shift = shiftState(e->modifiers());
    QPointF at = e->position();
    if (auto* window = dynamic_cast<QtFormWindow*>(widget_.window())) at = window->exactPosition(e, &widget_);
    // Moved to the client corner while still in pixels: x 12 with a corner at 2 becomes 10, then
    // 150 twips. Left of or above the corner the values are negative.
    at -= clientOrigin();
    const float x = twips(at.x());
    const float y = twips(at.y());
    // A move has no button of its own in Qt, so it reports those held down; press and release
    // report the one that changed.
    const int button = kind == 1 ? mouseButtons(e->buttons()) : mouseButton(e->button());
    deliver([&](Control& c) {
        if (kind == 0)
            c.raiseMouseDown(button, shift, x, y);
        else if (kind == 1)
            c.raiseMouseMove(button, shift, x, y);
        else
            c.raiseMouseUp(button, shift, x, y);
    });
}

}  // namespace framlet
