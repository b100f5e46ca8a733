#pragma once
#include "platform/Control.h"

namespace framlet {

class TextBox;

// An up-down pair of arrows, optionally attached to a text box.
class SpinButton : public Control {
public:
    explicit SpinButton(std::string name) : Control(ControlKind::SpinButton, std::move(name)) {}
    int Value() const { return value_; }
    void setValue(int v);  // clamped; raises Change when it changes
    int Min() const { return min_; }
    int Max() const { return max_; }
    void setRange(int min, int max);
    int Increment() const { return increment_; }
    void setIncrement(int i);
    TextBox* buddy() const { return buddy_; }
    void attach(TextBox* box);

    // Arrow clicks. With a buddy the count starts from the number typed in it
    // (clamped to the range); the new value is written into the buddy (raising
    // its Change), then Change, then UpClick/DownClick.
    void clickUp();
    void clickDown();

    std::function<void()> Change, UpClick, DownClick;

private:
    void step(int delta);
    int value_ = 0, min_ = 0, max_ = 10, increment_ = 1;
    TextBox* buddy_ = nullptr;
};

}  // namespace framlet
