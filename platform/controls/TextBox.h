#pragma once
#include "platform/Control.h"

namespace framlet {

class TextBox : public Control {
public:
    explicit TextBox(std::string name) : Control(ControlKind::TextBox, std::move(name)) {}
    const std::string& Text() const { return s_.text; }
    // Raises Change on every change of the text, also by code; none when the
    // text is set to itself. MaxLength limits typing only, as in the runtime.
    // A Change handler that sets the text again re-enters Change at once.
    void setText(const std::string& t);
    int MaxLength() const { return s_.maxLength; }  // characters (code points); 0 = no limit
    void setMaxLength(int n);
    // What a user's typing produces: the text cut to MaxLength characters.
    void typeText(const std::string& t);
    // True while the Change raised by typeText runs; a change that code
    // makes inside that handler reports false in its own Change. Lets a
    // handler hold back a rule that would fight the user mid-number.
    bool changeTyped() const { return changeTyped_; }
    bool Locked() const { return s_.locked; }  // read-only for the user
    void setLocked(bool l);

    std::function<void()> Change;

    // The first `count` code points of a UTF-8 text.
    static std::string leadingCharacters(const std::string& utf8, int count);
    static int characterCount(const std::string& utf8);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    void changeText(const std::string& t, bool typed);
    struct State {
        std::string text;
        int maxLength = 0;
        bool locked = false;
    };
    State s_;
    std::optional<State> design_;
    bool changeTyped_ = false;
};

}  // namespace framlet
