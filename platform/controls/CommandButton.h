#pragma once
#include "platform/Control.h"

namespace framlet {

// Enter presses the form's Default button, Esc its Cancel button.
class CommandButton : public Control {
public:
    explicit CommandButton(std::string name) : Control(ControlKind::CommandButton, std::move(name)) {}
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& c);
    bool Default() const { return default_; }
    void setDefault(bool v);
    bool Cancel() const { return cancel_; }
    void setCancel(bool v);
    // A press by the user or by Enter/Esc: raises Click when enabled.
    void press();

private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
};

}  // namespace framlet
