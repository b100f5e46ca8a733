#pragma once
#include "platform/Control.h"

namespace framlet {

// Ticks on the UI thread every Interval ms while Enabled (and Interval > 0).
class Timer : public Control {
public:
    explicit Timer(std::string name) : Control(ControlKind::Timer, std::move(name)) {}
    int Interval() const { return interval_; }
    void setInterval(int ms);
    // Enabled is Control::Enabled; changing it or the interval restarts the count.
    std::function<void()> Tick;  // the Timer event
    void raiseTick() { if (Enabled() && interval_ > 0 && Tick) Tick(); }

private:
    int interval_ = 0;
};

}  // namespace framlet
