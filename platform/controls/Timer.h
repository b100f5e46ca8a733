#pragma once
#include "platform/Control.h"

namespace framlet {

// Ticks on the UI thread every Interval ms while Enabled (and Interval > 0)
// and its form is loaded. Every change that starts, stops or restarts the
// count is reported to the form's host (Host::timerChanged), which asks
// running() whether to schedule it. A timer going away reports itself as
// disabled and not running, so no host keeps a pointer to it.
class Timer : public Control {
public:
    explicit Timer(std::string name) : Control(ControlKind::Timer, std::move(name)) {}
    ~Timer() override;
    int Interval() const { return s_.interval; }
    // 0 to 65535 ms; other values are refused with RuntimeError
    // InvalidProperty (380).
    void setInterval(int ms);
    // Enabled is Control::Enabled; changing it or the interval restarts the count.
    std::function<void()> Tick;  // the Timer event
    // Whether the host should schedule ticks now.
    bool running() const;
    // Hosts call this when the interval has passed; a timer that is not
    // running (disabled meanwhile, form unloaded, program ended) raises nothing.
    void raiseTick() {
        if (running()) raise(Tick);
    }

protected:
    void saveDesign() override;
    void restoreDesign() override;
    void formStateChanged() override;
    void propertyChanged(Property what) override;

private:
    void report();
    struct State {
        int interval = 0;
    };
    State s_;
    std::optional<State> design_;
    bool goingAway_ = false;
};

}  // namespace framlet
