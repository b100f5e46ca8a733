#pragma once
#include "platform/Control.h"

namespace framlet {

// Option buttons sharing a container form one group: one selected at a time.
class OptionButton : public Control {
public:
    explicit OptionButton(std::string name) : Control(ControlKind::OptionButton, std::move(name)) {}
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& c);
    bool Value() const { return value_; }
    // Selecting clears the others of the group and raises Click on this one.
    void setValue(bool v);

private:
    std::string caption_;
    bool value_ = false;
};

}  // namespace framlet
