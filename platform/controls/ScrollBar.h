#pragma once
#include "platform/Control.h"

namespace framlet {

class ScrollBar : public Control {
public:
    ScrollBar(std::string name, bool vertical)
        : Control(vertical ? ControlKind::VScrollBar : ControlKind::HScrollBar, std::move(name)) {}
    bool vertical() const { return kind() == ControlKind::VScrollBar; }
    int Value() const { return value_; }
    // Clamped to Min..Max; raises Change on every change, also by code.
    void setValue(int v);
    int Min() const { return min_; }
    int Max() const { return max_; }
    void setRange(int min, int max);
    int SmallChange() const { return small_; }
    int LargeChange() const { return large_; }
    void setChanges(int small, int large);

    std::function<void()> Change;

private:
    int value_ = 0, min_ = 0, max_ = 32767, small_ = 1, large_ = 1;
};

}  // namespace framlet
