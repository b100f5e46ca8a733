#pragma once
#include "platform/Control.h"

namespace framlet {

// Min may exceed Max (the bar then counts the other way); Value always lies
// between the two.
class ScrollBar : public Control {
public:
    ScrollBar(std::string name, bool vertical)
        : Control(vertical ? ControlKind::VScrollBar : ControlKind::HScrollBar, std::move(name)) {}
    bool vertical() const { return kind() == ControlKind::VScrollBar; }
    int Value() const { return s_.value; }
    // Clamped to Min..Max; raises Change on every change, also by code.
    void setValue(int v);
    int Min() const { return s_.min; }
    int Max() const { return s_.max; }
    // A value outside the new range is clamped into it, raising Change.
    void setRange(int min, int max);
    void setMax(int max) { setRange(s_.min, max); }
    int SmallChange() const { return s_.small; }
    int LargeChange() const { return s_.large; }
    void setChanges(int small, int large);

    // The user's arrows and track: the value moves by a small or large change
    // towards Max (positive steps) or Min (negative), clamped.
    void scrollBy(int steps, bool large);

    std::function<void()> Change;

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    struct State {
        int value = 0, min = 0, max = 32767, small = 1, large = 1;
    };
    State s_;
    std::optional<State> design_;
};

}  // namespace framlet
