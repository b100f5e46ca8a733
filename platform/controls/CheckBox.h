#pragma once
#include "platform/Control.h"

namespace framlet {

class CheckBox : public Control {
public:
    explicit CheckBox(std::string name) : Control(ControlKind::CheckBox, std::move(name)) {}
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& c);
    int Value() const { return value_; }
    // Raises Click on every change of the value, by code or by the user.
    void setValue(int v);

private:
    std::string caption_;
    int value_ = 0;
};

}  // namespace framlet
