/*
 * Turns changes of the interval, the enabled state and the form's state into one report to the
 * form's host. Interval changes report from setInterval, the others through hooks overridden from
 * Control. A timer without a form reports to nobody.
 */
#include "platform/controls/Timer.h"

#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/Host.h"

namespace framlet {

Timer::~Timer() {
    // Set first so that running() is already false in any report made from here on.
    goingAway_ = true;
    setEnabledQuietly(false);
    report();
}

void Timer::setInterval(int ms) {
    if (ms < 0 || ms > 65535) throw RuntimeError(ErrorNumber::InvalidProperty, "Invalid property value");
    if (assign(s_.interval, ms, Property::Interval)) report();
}

bool Timer::running() const {
    return !goingAway_ && Enabled() && s_.interval > 0 && form() && form()->loaded() && form()->live();
}

void Timer::report() {
    if (form()) form()->host().timerChanged(*this);
}

void Timer::propertyChanged(Property what) {
    if (what == Property::Enabled) report();
}

void Timer::formStateChanged() { report(); }

void Timer::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void Timer::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    const State now = s_;
    s_ = *design_;
    if (now.interval != s_.interval) notify(Property::Interval);
}

}  // namespace framlet
