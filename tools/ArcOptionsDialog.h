#pragma once
// The arc options dialog: direction of turning, plain arc or inward/outward
// spiral with its step in pixels, and the sides of a full turn. Shown
// modally; OK stores the choice in the shared ArcOptions and calls back the
// designer, Cancel (also Esc and closing from the frame) changes nothing.
#include <functional>
#include <string>

#include "platform/Form.h"
#include "tools/ArcOptions.h"

namespace framlet {

class Frame;
class Label;
class OptionButton;
class TextBox;
class SpinButton;
class CommandButton;

class ArcOptionsDialog : public Form {
public:
    // rlArrow: the designer's RLArrow, which takes the stored options over.
    ArcOptionsDialog(Host& host, ArcOptions& options, std::function<void()> rlArrow);

    // What Text1 shows for the automatic number of sides.
    static constexpr const char* kAutomatic = "(自动)";

    Frame* Frame1 = nullptr;           // direction
    OptionButton* Option1 = nullptr;   // clockwise
    OptionButton* Option2 = nullptr;   // counter-clockwise
    Frame* Frame2 = nullptr;           // shape and sides
    Label* Label1 = nullptr;
    TextBox* Text1 = nullptr;          // sides, 3 to 200, or (自动)
    SpinButton* UpDown1 = nullptr;     // its own value, copied into Text1
    OptionButton* Option3 = nullptr;   // plain arc
    OptionButton* Option4 = nullptr;   // inward spiral
    OptionButton* Option5 = nullptr;   // outward spiral
    TextBox* Text2 = nullptr;          // radius step, 0 to 100 pixels
    SpinButton* UpDown2 = nullptr;     // attached to Text2
    Label* Label2 = nullptr;
    CommandButton* Command1 = nullptr; // OK (Enter)
    CommandButton* Command2 = nullptr; // Cancel (Esc)

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Option3_Click();
    void Option4_Click();
    void Option5_Click();
    void Text1_Change();
    void Text2_Change();
    void UpDown1_Change();
    void UpDown1_DownClick();
    void Text1_LostFocus();

    // The step as Text2 shows it: at most 15 significant digits, no
    // exponent, no trailing zeros or point.
    static std::string stepText(double step);
    // A field's number; a number too large to read counts as beyond any
    // limit, with its sign.
    static double fieldNumber(const std::string& text);

private:
    void applyAutomaticRule();

    ArcOptions& options_;
    std::function<void()> rlArrow_;
};

}  // namespace framlet
