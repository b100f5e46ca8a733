#pragma once
#include "platform/Control.h"

namespace framlet {

// Enter presses the form's Default button, Esc its Cancel button. A form has
// at most one of each: making a button Default (Cancel) takes the role from
// the form's other buttons. One button may hold both roles.
class CommandButton : public Control {
public:
    explicit CommandButton(std::string name) : Control(ControlKind::CommandButton, std::move(name)) {}
    const std::string& Caption() const { return s_.caption; }
    void setCaption(const std::string& c);
    // Shown at its own size in pixels; an empty picture shows none.
    const Picture& picture() const { return s_.picture; }
    void setPicture(const Picture& p);
    bool Default() const { return s_.isDefault; }
    void setDefault(bool v);
    bool Cancel() const { return s_.isCancel; }
    void setCancel(bool v);
    // A press by the user or by Enter/Esc: raises Click when enabled and
    // visible (in every container).
    void press();

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    struct State {
        std::string caption;
        Picture picture;
        bool isDefault = false;
        bool isCancel = false;
    };
    State s_;
    std::optional<State> design_;

    // Default or Cancel: taking the role takes it from the form's other buttons.
    void setRole(bool State::*role, bool v);
};

}  // namespace framlet
