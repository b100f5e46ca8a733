#pragma once
#include "platform/Control.h"

namespace framlet {

// Option buttons sharing a container form one group: one selected at a time.
class OptionButton : public Control {
public:
    explicit OptionButton(std::string name) : Control(ControlKind::OptionButton, std::move(name)) {}
    const std::string& Caption() const { return s_.caption; }
    void setCaption(const std::string& c);
    bool Value() const { return s_.value; }
    // Selecting clears the others of the group and then raises Click on this
    // one (the cleared ones raise nothing). Selecting the selected one, or
    // clearing, raises nothing.
    void setValue(bool v);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    struct State {
        std::string caption;
        bool value = false;
    };
    State s_;
    std::optional<State> design_;
};

}  // namespace framlet
