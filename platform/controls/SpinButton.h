#pragma once
#include "platform/Control.h"

namespace framlet {

class TextBox;

// An up-down pair of arrows, optionally attached to a text box. Without a
// buddy it keeps a value of its own that only its arrows and code change.
class SpinButton : public Control {
public:
    explicit SpinButton(std::string name) : Control(ControlKind::SpinButton, std::move(name)) {}
    int Value() const { return s_.value; }
    // Clamped; raises Change when it changes. With a buddy the new value is
    // written into it first (raising the buddy's Change).
    void setValue(int v);
    int Min() const { return s_.min; }
    int Max() const { return s_.max; }
    // Min may exceed Max; the value is clamped into the new range (raising
    // Change if that moves it).
    void setRange(int min, int max);
    int Increment() const { return s_.increment; }
    void setIncrement(int i);  // at least 1
    TextBox* buddy() const { return buddy_; }
    void attach(TextBox* box);

    // Arrow clicks (ignored while the spin button cannot be operated). With
    // a buddy the count starts from the number typed in it (Val, rounded,
    // clamped to the range), else from the own value. The new value, clamped
    // to the range, is written into the buddy (raising its Change), then
    // Change is raised if the value moved, then UpClick/DownClick, also at
    // the end of the range where nothing moved.
    void clickUp();
    void clickDown();

    std::function<void()> Change, UpClick, DownClick;

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    void step(int delta);
    int lowest() const { return s_.min < s_.max ? s_.min : s_.max; }
    int highest() const { return s_.min < s_.max ? s_.max : s_.min; }
    void writeBuddy();
    struct State {
        int value = 0, min = 0, max = 10, increment = 1;
    };
    State s_;
    std::optional<State> design_;
    TextBox* buddy_ = nullptr;
};

}  // namespace framlet
