/*
 * Keeps the state shared by the controls in base_ and announces each real change through notify,
 * which lets the derived class react before the observer. Setters store first and notify second,
 * so both read the new value. saveDesign copies that state and the child order, and restoreDesign
 * puts the copy back and reports just the differences.
 */
#include "platform/Control.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/Host.h"

namespace framlet {

Control::Control(ControlKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

Control::~Control() = default;

// A control on no form yet counts as live, so its handlers run.
bool Control::live() const { return form_ == nullptr || form_->live(); }

void Control::notify(Property what) {
    propertyChanged(what);
    if (observer_) observer_->controlChanged(*this, what);
}

void Control::Move(int left, int top) { Move(left, top, base_.width, base_.height); }

void Control::Move(int left, int top, int width, int height) {
    // Tested before anything is stored, so a refused size leaves the old geometry whole.
    if (width < 0 || height < 0)
        throw RuntimeError(ErrorNumber::InvalidProperty, "Invalid property value");
    if (left == base_.left && top == base_.top && width == base_.width && height == base_.height) return;
    // The four fields are stored before the single notice, so no observer sees a half-moved
    // rectangle.
    base_.left = left;
    base_.top = top;
    base_.width = width;
    base_.height = height;
    notify(Property::Geometry);
}

void Control::setVisible(bool v) { assign(base_.visible, v, Property::Visible); }

void Control::setEnabled(bool v) { assign(base_.enabled, v, Property::Enabled); }

bool Control::effectivelyVisible() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->base_.visible) return false;
    return true;
}

bool Control::effectivelyEnabled() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->base_.enabled) return false;
    return true;
}

void Control::setToolTipText(const std::string& t) { assign(base_.toolTip, t, Property::ToolTip); }

void Control::setFont(const Font& f) { assign(base_.font, f, Property::Font); }

void Control::setForeColor(Color c) { assign(base_.foreColor, c, Property::Colors); }

void Control::setBackColor(Color c) { assign(base_.backColor, c, Property::Colors); }

void Control::setMousePointer(const MousePointer& p) { assign(base_.pointer, p, Property::MousePointer); }

// Needs form_ set when there is no container; ZOrderTop checks that first.
std::vector<Control*>& Control::siblings() {
    if (container_) return container_->children_;
    return form_->children_;
}

void Control::ZOrderTop() {
    if (!form_) return;
    auto& order = siblings();
    auto it = std::find(order.begin(), order.end(), this);
    if (it == order.end() || it + 1 == order.end()) return;
    order.erase(it);
    order.push_back(this);
    notify(Property::ZOrder);
}

void Control::SetFocus() {
    if (!form_ || !effectivelyVisible() || !effectivelyEnabled()) return;
    form_->setFocus(this);
}

// children_ holds the live order; childOrder is filled here just for the copy.
void Control::saveDesign() {
    baseDesign_ = base_;
    baseDesign_->childOrder = children_;
}

// Does nothing before the first saveDesign. Everything is put back before the first notice, so a
// listener never sees old and design values mixed. With a saved order of A, B and a present one of
// B, C, A, the result is A, B, C, and ZOrder is notified.
void Control::restoreDesign() {
    if (!baseDesign_) return;
    const BaseState now = base_;
    base_ = *baseDesign_;
    // Children added after the design was saved stay, on top.
    std::vector<Control*> order = baseDesign_->childOrder;
    for (Control* c : children_)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    const bool reordered = order != children_;
    children_ = std::move(order);
    if (now.left != base_.left || now.top != base_.top || now.width != base_.width || now.height != base_.height)
        notify(Property::Geometry);
    if (now.visible != base_.visible) notify(Property::Visible);
    if (now.enabled != base_.enabled) notify(Property::Enabled);
    if (now.toolTip != base_.toolTip) notify(Property::ToolTip);
    if (!(now.font == base_.font)) notify(Property::Font);
    if (now.foreColor != base_.foreColor || now.backColor != base_.backColor) notify(Property::Colors);
    if (!(now.pointer == base_.pointer)) notify(Property::MousePointer);
    if (reordered && !children_.empty()) notify(Property::ZOrder);
}

}  // namespace framlet
