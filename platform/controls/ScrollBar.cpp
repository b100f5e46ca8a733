/*
 * Keeps a scroll bar's value inside a range that may run backwards. Range changes and user
 * scrolling both end in setValue, which clamps and raises Change; restoring the design only
 * notifies.
 */
#include "platform/controls/ScrollBar.h"

#include <algorithm>

namespace framlet {

namespace {
// std::clamp needs the lower bound first, so the ends are sorted: 12 between 10 and 0 gives 10.
int clampTo(int v, int a, int b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }
}  // namespace

void ScrollBar::setValue(int v) {
    v = clampTo(v, s_.min, s_.max);
    if (assign(s_.value, v, Property::Value)) raise(Change);
}

void ScrollBar::setRange(int min, int max) {
    if (min == s_.min && max == s_.max) return;
    s_.min = min;
    s_.max = max;
    notify(Property::Range);
    // Clamps the old value again: 80 in a new range of 0 to 50 becomes 50.
    setValue(s_.value);
}

void ScrollBar::setChanges(int small, int large) {
    small = std::max(small, 1);
    large = std::max(large, 1);
    if (small == s_.small && large == s_.large) return;
    s_.small = small;
    s_.large = large;
    notify(Property::Range);
}

void ScrollBar::scrollBy(int steps, bool large) {
    // Widened to 64 bits so that a large step count cannot overflow before the clamp.
    const long long delta = static_cast<long long>(steps) * (large ? s_.large : s_.small);
    // With Min 100 and Max 0, a delta of 10 becomes -10, so 60 moves to 50.
    const long long toward = s_.max >= s_.min ? delta : -delta;
    const long long target = std::clamp<long long>(s_.value + toward, std::min(s_.min, s_.max), std::max(s_.min, s_.max));
    setValue(static_cast<int>(target));
}

void ScrollBar::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void ScrollBar::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    const State now = s_;
    s_ = *design_;
    if (now.min != s_.min || now.max != s_.max || now.small != s_.small || now.large != s_.large)
        notify(Property::Range);
    if (now.value != s_.value) notify(Property::Value);
}

}  // namespace framlet
