#include "designer/TraceDialog.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "platform/ControlTable.h"
#include "platform/DialogRow.h"
#include "platform/Error.h"
#include "platform/Host.h"
#include "platform/Numeric.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/SpinButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "tracer/KeyColourText.h"

namespace framlet {

namespace {

constexpr int kMinThreshold = 1;
constexpr int kMaxThreshold = 255;
constexpr int kDefaultThreshold = 128;
constexpr int kMaxTolerance = 10;
// A slider dragged over a large picture changes faster than it traces: the
// changes of this long are traced once.
constexpr int kGatherMs = 15;

// Twips; inside the frame relative to it. Ranges, roles and the selection
// are set after building.
std::vector<ControlSpec> makeControls() {
    using K = ControlKind;
    std::vector<ControlSpec> rows = {
        dialogRow(K::Frame, "Frame1", "", 120, 120, 4320, 1740, "属于图形的像素"),
        dialogRow(K::OptionButton, "Option1", "Frame1", 120, 300, 1095, 255, "透明度"),
        dialogRow(K::HScrollBar, "HScroll1", "Frame1", 1260, 300, 2175, 255),
        dialogRow(K::TextBox, "Text1", "Frame1", 3540, 285, 600, 270, "128", 3),
        dialogRow(K::Label, "Label1", "Frame1", 360, 630, 3840, 255, "不透明度不低于此值的像素"),
        dialogRow(K::OptionButton, "Option2", "Frame1", 120, 1020, 1095, 255, "关键色"),
        dialogRow(K::TextBox, "Text2", "Frame1", 1260, 1005, 1035, 270, "", 6),
        dialogRow(K::CommandButton, "Command3", "Frame1", 2400, 960, 1200, 360, "选择颜色..."),
        dialogRow(K::Label, "Label2", "Frame1", 360, 1380, 3840, 255, "与关键色不同的像素；单击画布可取色"),
        dialogRow(K::Label, "Label3", "", 240, 2025, 600, 255, "容差"),
        dialogRow(K::TextBox, "Text3", "", 900, 1995, 600, 270, "0", 2),
        dialogRow(K::SpinButton, "UpDown1", "", 1500, 1995, 270, 285),
        dialogRow(K::Label, "Label4", "", 1860, 2025, 2400, 255, "像素（0 为精确）"),
        dialogRow(K::Label, "Label5", "", 240, 2445, 4200, 255),
        dialogRow(K::CommandButton, "Command1", "", 2160, 2865, 1035, 435, "确 定"),
        dialogRow(K::CommandButton, "Command2", "", 3360, 2865, 1035, 435, "取 消"),
        dialogRow(K::Timer, "Timer1", "", 0, 0, 0, 0),
        dialogRow(K::CommonDialog, "CommonDialog1", "", 0, 0, 0, 0),
    };
    rows[14].font = dialogButtonFont();
    rows[15].font = dialogButtonFont();
    return rows;
}

const std::vector<ControlSpec>& designedControls() {
    static const std::vector<ControlSpec> rows = makeControls();
    return rows;
}

// A field's number; one too large to read counts as beyond every limit.
double fieldNumber(const std::string& text) {
    try {
        return Val(text);
    } catch (const RuntimeError& e) {
        if (e.number() != ErrorNumber::Overflow) throw;
        return HUGE_VAL;
    }
}

tracer::PixelView viewOf(const Picture& picture) {
    return tracer::PixelView{picture.pixels().data(), picture.width(), picture.height()};
}

// 0xAARRGGBB to 0x00BBGGRR.
Color colourOfPixel(uint32_t argb) {
    return RGB(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
               static_cast<int>(argb & 0xFF));
}

}  // namespace

TraceDialog::TraceDialog(Host& host, std::function<bool(std::vector<POINTAPI>)> accept)
    : Form(host, "TraceDialog"), accept_(std::move(accept)) {
    caption = "描出轮廓";
    borderStyle = BorderStyle::FixedDialog;
    minButton = false;
    maxButton = false;
    showInTaskbar = false;
    setClientSize(4560, 3420);

    buildControls(*this, designedControls());
    Frame1 = named<Frame>(*this, "Frame1");
    Option1 = named<OptionButton>(*this, "Option1");
    HScroll1 = named<ScrollBar>(*this, "HScroll1");
    Text1 = named<TextBox>(*this, "Text1");
    Label1 = named<Label>(*this, "Label1");
    Option2 = named<OptionButton>(*this, "Option2");
    Text2 = named<TextBox>(*this, "Text2");
    Command3 = named<CommandButton>(*this, "Command3");
    Label2 = named<Label>(*this, "Label2");
    Label3 = named<Label>(*this, "Label3");
    Text3 = named<TextBox>(*this, "Text3");
    UpDown1 = named<SpinButton>(*this, "UpDown1");
    Label4 = named<Label>(*this, "Label4");
    Label5 = named<Label>(*this, "Label5");
    Command1 = named<CommandButton>(*this, "Command1");
    Command2 = named<CommandButton>(*this, "Command2");
    Timer1 = named<Timer>(*this, "Timer1");
    CommonDialog1 = named<CommonDialog>(*this, "CommonDialog1");

    // Design state, before any handler is attached; every opening starts
    // from it again.
    Option1->setValue(true);
    HScroll1->setRange(kMinThreshold, kMaxThreshold);
    HScroll1->setChanges(1, 16);
    HScroll1->setValue(kDefaultThreshold);
    Text2->setEnabled(false);
    Command3->setEnabled(false);
    UpDown1->setRange(0, kMaxTolerance);
    UpDown1->setIncrement(1);
    UpDown1->setValue(0);
    UpDown1->attach(Text3);
    Command1->setDefault(true);
    Command2->setCancel(true);
    Timer1->setInterval(kGatherMs);
    Timer1->setEnabled(false);
    CommonDialog1->Flags = DialogFlags::ColorRGBInit;

    OnLoad = [this] { Form_Load(); };
    OnUnload = [this] { Form_Unload(); };
    OnCloseRequest = [this] { Command2_Click(); };
    OnCanvasPick = [this](float x, float y) { Form_CanvasPick(x, y); };
    Option1->Click = [this] { Option1_Click(); };
    Option2->Click = [this] { Option2_Click(); };
    HScroll1->Change = [this] { HScroll1_Change(); };
    Text1->Change = [this] { Text1_Change(); };
    Text1->LostFocus = [this] { Text1_LostFocus(); };
    Text2->Change = [this] { Text2_Change(); };
    Command3->Click = [this] { Command3_Click(); };
    Text3->Change = [this] { Text3_Change(); };
    Text3->LostFocus = [this] { Text3_LostFocus(); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Timer1->Tick = [this] { Timer1_Timer(); };
}

void TraceDialog::open(const Picture& picture, const tracer::Placement& placement, Form& canvasForm) {
    picture_ = &picture;
    placement_ = placement;
    canvasForm_ = &canvasForm;
    canvasPickSource = &canvasForm;
    // At the right edge below the toolbars, off the picture's usual place
    // at the canvas's top left, where the preview and the clicks go.
    const ScreenMetrics screen = host().screen();
    const int margin = 30 * screen.twipsPerPixelX;
    Move(std::max(0, screen.widthTwips - Width() - margin),
         std::max(0, placement.clipTop * screen.twipsPerPixelY + margin), Width(), Height());
    Show(true);
}

// A picture with any pixel that is not fully opaque is traced by its alpha,
// any other by the colour of its top-left pixel; that colour stands in the
// key field either way.
void TraceDialog::Form_Load() {
    if (!picture_ || picture_->isEmpty()) return;
    loading_ = true;
    const tracer::PixelView view = viewOf(*picture_);
    const tracer::MaskSource source = tracer::DefaultSource(view);
    Text2->setText(tracer::KeyColourText(colourOfPixel(picture_->pixel(0, 0))));
    if (source.kind == tracer::MaskSource::Kind::KeyColour) {
        Text2->setText(tracer::KeyColourText(source.keyColour));
        Option2->setValue(true);
    }
    loading_ = false;
    refresh();
}

void TraceDialog::Form_Unload() {
    Timer1->setEnabled(false);
    if (preview_.shown()) {
        preview_.erase();
        canvasForm_->canvasChanged();
    }
    shown_.reset();
    parts_ = 0;
}

void TraceDialog::Option1_Click() {
    showSource(true);
    settingsChanged();
}

void TraceDialog::Option2_Click() {
    showSource(false);
    settingsChanged();
}

// Only the chosen source's settings can be changed.
void TraceDialog::showSource(bool alpha) {
    HScroll1->setEnabled(alpha);
    Text1->setEnabled(alpha);
    Text2->setEnabled(!alpha);
    Command3->setEnabled(!alpha);
}

// The field follows the bar; a number typed there that already gives this
// value stays as typed.
void TraceDialog::HScroll1_Change() {
    const double n = fieldNumber(Text1->Text());
    const bool same = n >= kMinThreshold - 0.5 && n <= kMaxThreshold &&
                      std::max(kMinThreshold, nearest(n)) == HScroll1->Value();
    if (!same) Text1->setText(std::to_string(HScroll1->Value()));
    settingsChanged();
}

// Re-entered by its own assignments. A field emptied to type another number
// waits for the focus to leave, or for OK, before it shows the bar's value.
void TraceDialog::Text1_Change() {
    const double n = fieldNumber(Text1->Text());
    if (n > kMaxThreshold) {
        Text1->setText(std::to_string(kMaxThreshold));
    } else if (n >= kMinThreshold - 0.5) {
        HScroll1->setValue(std::max(kMinThreshold, nearest(n)));
    } else if (!Text1->changeTyped()) {
        Text1->setText(std::to_string(HScroll1->Value()));
    }
}

void TraceDialog::Text1_LostFocus() { Text1->setText(std::to_string(HScroll1->Value())); }

void TraceDialog::Text2_Change() { settingsChanged(); }

// Cancelling the colour dialog changes nothing.
void TraceDialog::Command3_Click() {
    if (const auto key = tracer::ParseKeyColour(Text2->Text())) CommonDialog1->color = *key;
    try {
        CommonDialog1->ShowColor();
    } catch (const RuntimeError&) {
        return;
    }
    Text2->setText(tracer::KeyColourText(CommonDialog1->color));
}

void TraceDialog::Text3_Change() {
    const double n = fieldNumber(Text3->Text());
    if (n > kMaxTolerance) Text3->setText(std::to_string(kMaxTolerance));
    else if (n < 0) Text3->setText("0");
    settingsChanged();
}

void TraceDialog::Text3_LostFocus() { Text3->setText(std::to_string(tolerance())); }

// The colour of the picture's pixel under the click becomes the key; a
// click beside the picture, or above the canvas, has none.
void TraceDialog::Form_CanvasPick(float x, float y) {
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    if (cx < placement_.clipLeft || cx >= placement_.clipRight || cy < placement_.clipTop ||
        cy >= placement_.clipBottom)
        return;
    const int px = cx - placement_.pictureX, py = cy - placement_.pictureY;
    if (px < 0 || py < 0 || px >= picture_->width() || py >= picture_->height()) return;
    Text2->setText(tracer::KeyColourText(colourOfPixel(picture_->pixel(px, py))));
    Option2->setValue(true);
}

// The outline that OK takes is the one for the settings shown, also when
// the last change has not been traced yet.
void TraceDialog::Command1_Click() {
    Text1_LostFocus();
    Text3_LostFocus();
    finishPendingTrace();
    std::vector<POINTAPI> outline = preview_.outline();
    if (outline.size() < 3) return;
    preview_.erase();
    canvasForm_->canvasChanged();
    if (!accept_(std::move(outline))) {
        shown_.reset();
        refresh();
        return;
    }
    Unload();
}

void TraceDialog::Command2_Click() { Unload(); }

void TraceDialog::Timer1_Timer() {
    Timer1->setEnabled(false);
    refresh();
}

void TraceDialog::finishPendingTrace() {
    if (!Timer1->Enabled()) return;
    Timer1->setEnabled(false);
    refresh();
}

int TraceDialog::tolerance() const {
    const double n = fieldNumber(Text3->Text());
    return n < 0 ? 0 : n > kMaxTolerance ? kMaxTolerance : nearest(n);
}

TraceDialog::Settings TraceDialog::currentSettings() const {
    Settings s;
    s.tolerance = tolerance();
    if (Option1->Value()) {
        s.valid = true;
        s.kind = tracer::MaskSource::Kind::Alpha;
        s.threshold = HScroll1->Value();
    } else {
        const auto key = tracer::ParseKeyColour(Text2->Text());
        s.valid = key.has_value();
        s.kind = tracer::MaskSource::Kind::KeyColour;
        s.key = key.value_or(0);
    }
    return s;
}

// A change waits for the gathering timer, unless it changes nothing.
void TraceDialog::settingsChanged() {
    if (loading_ || !loaded()) return;
    if (shown_ && *shown_ == currentSettings()) return;
    if (!Timer1->Enabled()) Timer1->setEnabled(true);
}

void TraceDialog::refresh() {
    const Settings now = currentSettings();
    if (shown_ && *shown_ == now) return;
    shown_ = now;
    std::vector<POINTAPI> outline;
    parts_ = 0;
    bool outOfMemory = false;
    if (now.valid) {
        tracer::MaskSource source;
        source.kind = now.kind;
        source.alphaThreshold = now.threshold;
        source.keyColour = now.key;
        // The outline's memory grows with its boundary: a screen of noise may
        // need more than there is, which must not end the program.
        preview_.erase();
        try {
            const tracer::Mask mask = tracer::BuildMask(viewOf(*picture_), source, placement_);
            tracer::TracedOutline traced = tracer::TraceOutline(mask, now.tolerance);
            parts_ = traced.parts;
            outline = std::move(traced.vertices);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            parts_ = 0;
            outline = {};
        }
        // The mask's pixel (0, 0) is the canvas pixel at the clip box's corner.
        for (POINTAPI& p : outline) {
            p.X += placement_.clipLeft;
            p.Y += placement_.clipTop;
        }
    }
    if (!now.valid) {
        Label5->setCaption("关键色应为六位十六进制数（RRGGBB）");
    } else if (outOfMemory) {
        Label5->setCaption("轮廓太复杂，内存不足；请增大容差或换一种设置");
    } else if (outline.empty()) {
        Label5->setCaption("画布上的图片没有属于图形的像素");
    } else {
        Label5->setCaption("轮廓：" + std::to_string(outline.size()) + " 个顶点，" + std::to_string(parts_) +
                           " 个部分");
    }
    Command1->setEnabled(outline.size() >= 3);
    preview_.show(canvasForm_->canvas(), std::move(outline));
    canvasForm_->canvasChanged();
}

}  // namespace framlet
