#pragma once
#include "platform/Control.h"

namespace framlet {

class TextBox : public Control {
public:
    explicit TextBox(std::string name) : Control(ControlKind::TextBox, std::move(name)) {}
    const std::string& Text() const { return text_; }
    // Raises Change on every change of the text, also by code; none when the
    // text is set to itself. MaxLength limits typing only, as in the runtime.
    void setText(const std::string& t);
    int MaxLength() const { return maxLength_; }  // characters; 0 = no limit
    void setMaxLength(int n);
    // What a user's typing produces: the text cut to MaxLength characters.
    void typeText(const std::string& t);

    std::function<void()> Change;

private:
    std::string text_;
    int maxLength_ = 0;
};

}  // namespace framlet
