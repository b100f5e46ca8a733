#include "tools/ArcOptionsDialog.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/ControlTable.h"
#include "platform/DialogRow.h"
#include "platform/Error.h"
#include "platform/IconPainter.h"
#include "platform/Numeric.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/SpinButton.h"
#include "platform/controls/TextBox.h"

namespace framlet {

namespace {

constexpr int kMinSides = 3;
constexpr int kMaxSides = 200;
constexpr int kMaxStep = 100;

// Twips; inside a frame relative to the frame. States the rows cannot carry
// (selection, enabling, spinner ranges, button roles) are set after building.
std::vector<ControlSpec> makeControls() {
    using K = ControlKind;
    std::vector<ControlSpec> rows = {
        dialogRow(K::Frame, "Frame1", "", 120, 120, 1575, 975, "旋转方向"),
        dialogRow(K::OptionButton, "Option1", "Frame1", 120, 240, 1215, 255, "顺时针方向"),
        dialogRow(K::OptionButton, "Option2", "Frame1", 120, 600, 1215, 255, "逆时针方向"),
        dialogRow(K::Frame, "Frame2", "", 120, 1200, 2775, 1935, "选项"),
        dialogRow(K::Label, "Label1", "Frame2", 360, 240, 2295, 255, "圆滑度，即正多边形的边数"),
        dialogRow(K::TextBox, "Text1", "Frame2", 720, 480, 960, 270, ArcOptionsDialog::kAutomatic, 6),
        dialogRow(K::SpinButton, "UpDown1", "Frame2", 1680, 480, 270, 285),
        dialogRow(K::OptionButton, "Option3", "Frame2", 120, 840, 1095, 255, "圆弧"),
        dialogRow(K::OptionButton, "Option4", "Frame2", 120, 1200, 1095, 255, "向内旋转"),
        dialogRow(K::OptionButton, "Option5", "Frame2", 120, 1560, 1095, 255, "向外旋转"),
        dialogRow(K::TextBox, "Text2", "Frame2", 1320, 1320, 435, 270, "0", 6),
        dialogRow(K::SpinButton, "UpDown2", "Frame2", 1800, 1320, 270, 270),
        dialogRow(K::Label, "Label2", "Frame2", 2160, 1365, 495, 255, "像素"),
        dialogRow(K::CommandButton, "Command1", "", 1920, 120, 975, 495, "确 定"),
        dialogRow(K::CommandButton, "Command2", "", 1920, 720, 975, 495, "取 消"),
    };
    rows[13].font = dialogButtonFont();
    rows[14].font = dialogButtonFont();
    return rows;
}

const std::vector<ControlSpec>& designedControls() {
    static const std::vector<ControlSpec> rows = makeControls();
    return rows;
}

// A three-quarter arc turning clockwise, with an arrowhead at its end.
Picture arcOptionsIcon() {
    constexpr uint32_t kArc = 0xFF1F4F9Fu;
    constexpr uint32_t kArrow = 0xFFC02020u;
    constexpr uint32_t kCentre = 0xFF404040u;
    constexpr double kPi = 3.14159265358979323846;
    IconPainter p(32, 32, 0x00000000u);
    const double cx = 15.5, cy = 16.5, r = 11.0;
    std::vector<std::pair<int, int>> arc;
    // Angles grow clockwise on screen (y points down): from the lower left
    // round over the top to the lower right.
    constexpr int kFirst = 150, kLast = 375;
    for (int deg = kFirst; deg <= kLast; deg += 15) {
        const double a = deg * kPi / 180.0;
        arc.emplace_back(static_cast<int>(std::lround(cx + r * std::cos(a))),
                         static_cast<int>(std::lround(cy + r * std::sin(a))));
    }
    p.polyline(arc, kArc, 2);
    // The head sits on the arc's end, pointing on down and to the left.
    const double end = kLast * kPi / 180.0;
    const double ex = cx + r * std::cos(end), ey = cy + r * std::sin(end);
    const double tx = -std::sin(end), ty = std::cos(end);  // the clockwise tangent
    const double nx = std::cos(end), ny = std::sin(end);
    p.fillPolygon({{ex + 7 * tx, ey + 7 * ty}, {ex + 4.5 * nx, ey + 4.5 * ny}, {ex - 4.5 * nx, ey - 4.5 * ny}}, kArrow);
    p.fillEllipse(cx, cy, 1.5, 1.5, kCentre);
    return p.toPicture();
}

}  // namespace

ArcOptionsDialog::ArcOptionsDialog(Host& host, ArcOptions& options, std::function<void()> rlArrow)
    : Form(host, "Form3"), options_(options), rlArrow_(std::move(rlArrow)) {
    caption = "设置画圆弧方式";
    borderStyle = BorderStyle::Sizable;
    minButton = false;
    maxButton = false;
    startUpPosition = StartUpPosition::CenterScreen;
    icon = arcOptionsIcon();
    setClientSize(3000, 3255);

    buildControls(*this, designedControls());
    Frame1 = named<Frame>(*this, "Frame1");
    Option1 = named<OptionButton>(*this, "Option1");
    Option2 = named<OptionButton>(*this, "Option2");
    Frame2 = named<Frame>(*this, "Frame2");
    Label1 = named<Label>(*this, "Label1");
    Text1 = named<TextBox>(*this, "Text1");
    UpDown1 = named<SpinButton>(*this, "UpDown1");
    Option3 = named<OptionButton>(*this, "Option3");
    Option4 = named<OptionButton>(*this, "Option4");
    Option5 = named<OptionButton>(*this, "Option5");
    Text2 = named<TextBox>(*this, "Text2");
    UpDown2 = named<SpinButton>(*this, "UpDown2");
    Label2 = named<Label>(*this, "Label2");
    Command1 = named<CommandButton>(*this, "Command1");
    Command2 = named<CommandButton>(*this, "Command2");

    // Design state, before any handler is attached; every opening starts
    // from it again.
    Option1->setValue(true);
    Option3->setValue(true);
    UpDown1->setRange(kMinSides - 1, kMaxSides);  // 2 stands for automatic
    UpDown1->setIncrement(1);
    UpDown1->setValue(kMinSides);
    UpDown2->setRange(0, kMaxStep);
    UpDown2->setIncrement(1);
    UpDown2->setValue(0);
    UpDown2->attach(Text2);
    // A plain arc has no step: the step's field and arrows wait for a spiral.
    Text2->setEnabled(false);
    UpDown2->setEnabled(false);
    Command1->setDefault(true);
    Command2->setCancel(true);

    OnLoad = [this] { Form_Load(); };
    OnCloseRequest = [this] { Command2_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Option3->Click = [this] { Option3_Click(); };
    Option4->Click = [this] { Option4_Click(); };
    Option5->Click = [this] { Option5_Click(); };
    Text1->Change = [this] { Text1_Change(); };
    Text1->LostFocus = [this] { Text1_LostFocus(); };
    Text2->Change = [this] { Text2_Change(); };
    UpDown1->Change = [this] { UpDown1_Change(); };
    UpDown1->DownClick = [this] { UpDown1_DownClick(); };
}

// The direction is not loaded: the dialog always opens on clockwise.
void ArcOptionsDialog::Form_Load() {
    const double step = options_.ArcOptRadiusStep;
    if (step > 0) {
        Option5->setValue(true);
        Text2->setEnabled(true);
        UpDown2->setEnabled(true);
        Text2->setText(stepText(step));
    } else if (step < 0) {
        Option4->setValue(true);
        Text2->setEnabled(true);
        UpDown2->setEnabled(true);
        Text2->setText(stepText(-step));
    } else {
        Option3->setValue(true);
    }
    if (options_.ArcOptSides != 0) Text1->setText(std::to_string(options_.ArcOptSides));
}

void ArcOptionsDialog::Command1_Click() {
    // OK takes the focus from Text1: a short number typed there turns
    // automatic before it is read.
    applyAutomaticRule();
    options_.ArcOptDirection = Option1->Value() ? 1 : 2;
    const double step = fieldNumber(Text2->Text());
    options_.ArcOptRadiusStep = Option4->Value() ? -step : Option5->Value() ? step : 0.0;
    // Text1 holds (自动) or a number from 3 to 200 by now.
    options_.ArcOptSides = Text1->Text() == kAutomatic ? 0 : nearest(fieldNumber(Text1->Text()));
    if (rlArrow_) rlArrow_();
    Unload();
}

void ArcOptionsDialog::Command2_Click() { Unload(); }

// The step's text is kept as it is in all three.
void ArcOptionsDialog::Option3_Click() {
    Text2->setEnabled(false);
    UpDown2->setEnabled(false);
}

void ArcOptionsDialog::Option4_Click() {
    Text2->setEnabled(true);
    UpDown2->setEnabled(true);
}

void ArcOptionsDialog::Option5_Click() {
    Text2->setEnabled(true);
    UpDown2->setEnabled(true);
}

// Re-entered by its own assignments; writing (自动) over (自动) raises
// nothing, which ends the chain.
void ArcOptionsDialog::Text1_Change() {
    const double n = fieldNumber(Text1->Text());
    if (n < kMinSides) {
        // Typed text waits for focus loss or OK, or 12 could not be typed
        // digit by digit: its 1 would turn automatic at once.
        if (!Text1->changeTyped()) Text1->setText(kAutomatic);
    } else if (n > kMaxSides) {
        Text1->setText(std::to_string(kMaxSides));
    }
}

void ArcOptionsDialog::Text1_LostFocus() { applyAutomaticRule(); }

void ArcOptionsDialog::Text2_Change() {
    if (fieldNumber(Text2->Text()) < 0) Text2->setText("0");
    if (fieldNumber(Text2->Text()) > kMaxStep) Text2->setText(std::to_string(kMaxStep));
}

// Text1's Change turns the 2 into (自动).
void ArcOptionsDialog::UpDown1_Change() { Text1->setText(std::to_string(UpDown1->Value())); }

// Also at the bottom of the range, where the value stays 2 and no Change
// comes, yet the user may have typed another number meanwhile.
void ArcOptionsDialog::UpDown1_DownClick() {
    if (UpDown1->Value() == kMinSides - 1) Text1->setText(kAutomatic);
}

void ArcOptionsDialog::applyAutomaticRule() {
    if (fieldNumber(Text1->Text()) < kMinSides) Text1->setText(kAutomatic);
}

double ArcOptionsDialog::fieldNumber(const std::string& text) {
    try {
        return Val(text);
    } catch (const RuntimeError& e) {
        if (e.number() != ErrorNumber::Overflow) throw;
        // Too large for a double: past every clamp, on the side of its sign.
        const size_t first = text.find_first_not_of(" \t\r\n");
        const bool negative = first != std::string::npos && text[first] == '-';
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
}

std::string ArcOptionsDialog::stepText(double step) {
    if (step == 0) return "0";
    if (!std::isfinite(step)) return doubleToString(step);
    // Fifteen significant digits as d.dddddddddddddde±x, then written out
    // in fixed notation.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(step), std::chars_format::scientific, 14);
    const std::string sci(buf, end);
    const size_t e = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    const int exponent = std::stoi(sci.substr(e + 1));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = step < 0 ? "-" : "";
    if (exponent < 0) {
        text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            text += digits + std::string(whole - digits.size(), '0');
        } else {
            text += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return text;
}

}  // namespace framlet
