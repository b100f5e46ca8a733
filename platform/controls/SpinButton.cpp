/*
 * Keeps an integer inside a range and mirrors it as text into an attached text box. Code changes
 * go through setValue and arrow clicks through step; both store the value first, then write the
 * buddy, then raise Change. The bounds come from lowest and highest, so a range given backwards
 * works the same.
 */
#include "platform/controls/SpinButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/controls/TextBox.h"

namespace framlet {

void SpinButton::setValue(int v) {
    v = std::clamp(v, lowest(), highest());
    if (!assign(s_.value, v, Property::Value)) return;
    writeBuddy();
    raise(Change);
}

void SpinButton::setRange(int min, int max) {
    if (min == s_.min && max == s_.max) return;
    s_.min = min;
    s_.max = max;
    notify(Property::Range);
    // Passes the current value through the new bounds: a value of 8 under a new range of 0 to 5
    // becomes 5, while one still inside changes nothing.
    setValue(s_.value);
}

void SpinButton::setIncrement(int i) {
    i = std::max(i, 1);
    assign(s_.increment, i, Property::Range);
}

void SpinButton::attach(TextBox* box) { assign(buddy_, box, Property::Style); }

void SpinButton::writeBuddy() {
    if (buddy_) buddy_->setText(std::to_string(s_.value));
}

void SpinButton::clickUp() { step(s_.increment); }

void SpinButton::clickDown() { step(-s_.increment); }

void SpinButton::step(int delta) {
    if (!live() || !effectivelyEnabled() || !effectivelyVisible()) return;
    int start = s_.value;
    if (buddy_) {
        // Whatever the user typed counts, read as the runtime reads numbers;
        // a text that cannot be read leaves the own value as the start.
        try {
            const double typed = Val(buddy_->Text());
            // Clamped while still a double, so a huge typed number fits an int before it is
            // rounded. NaN is skipped because clamping would not remove it.
            if (!std::isnan(typed))
                start = nearest(std::clamp(typed, static_cast<double>(lowest()), static_cast<double>(highest())));
        } catch (const RuntimeError&) {
        }
    }
    start = std::clamp(start, lowest(), highest());
    // Added as long long because start + delta can exceed an int near its limits. In a range of 0
    // to 10, start 9 with increment 5 gives 14, clamped to 10.
    const int next = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(start) + delta, lowest(), highest()));
    // Compared with the start, not the stored value: with 3 stored and the maximum 10 typed, an up
    // click stores 10 but raises only UpClick.
    const bool moved = next != start;
    assign(s_.value, next, Property::Value);
    writeBuddy();
    if (moved) raise(Change);
    raise(delta > 0 ? UpClick : DownClick);
}

void SpinButton::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void SpinButton::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    const State now = s_;
    s_ = *design_;
    if (now.min != s_.min || now.max != s_.max || now.increment != s_.increment) notify(Property::Range);
    if (now.value != s_.value) notify(Property::Value);
}

}  // namespace framlet
