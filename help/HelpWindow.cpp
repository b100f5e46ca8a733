#include "help/HelpWindow.h"

#include <algorithm>
#include <utility>

#include "help/HelpPictures.h"
#include "help/HelpWindowLayout.h"
#include "platform/ControlTable.h"
#include "platform/Numeric.h"
#include "platform/Region.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/LineControl.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/Timer.h"

namespace framlet {

namespace {

using HelpWindowLayout::kOuterHeightPixels;
using HelpWindowLayout::kOuterWidthPixels;
using HelpWindowLayout::kTwipsPerPixel;

constexpr int kDesignLeft = 45;   // twips, outer corner
constexpr int kDesignTop = 600;
constexpr int kTourInterval = 50;  // ms

// A lit credit label; colour 9 of the 16-colour palette.
constexpr Color kBrightBlue = 0xFF0000;

// The contact panel at rest: its bottom on the shortcut panel's bottom, so
// it hides wholly behind the shortcut panel's area.
constexpr int kContactPanelTop = 3795;
// The tour raises the contact panel until its top is at most this.
constexpr int kContactPanelHigh = 1600;

constexpr int kPageStep = 15;    // tour steps, twips
constexpr int kPanelStep = 30;
constexpr int kContactStep = 60;
constexpr int kKeyPageStep = 120;  // arrow keys, twips
constexpr int kKeyPanelStep = 150;

// The frame's classic colours (0x00BBGGRR); the face is the window's own
// background, which shows as the frame's inner ring.
constexpr Color kFrameFace = RGB(212, 208, 200);
constexpr Color kFrameHighlight = RGB(255, 255, 255);
constexpr Color kFrameShadow = RGB(128, 128, 128);
constexpr Color kFrameDarkShadow = RGB(64, 64, 64);

}  // namespace

HelpWindow::HelpWindow(Host& host, Designer designer) : Form(host, "frmAbout"), designer_(std::move(designer)) {
    caption = "关于 Framlet ---多边形窗体生成器";
    borderStyle = BorderStyle::None;
    minButton = false;
    maxButton = false;
    keyPreview = true;
    icon = HelpPictures::windowIcon(32);
    setBackColor(kFrameFace);
    Move(kDesignLeft, kDesignTop, kOuterWidthPixels * kTwipsPerPixel, kOuterHeightPixels * kTwipsPerPixel);

    HelpWindowLayout::build(*this);
    TitleBar = named<PictureBox>(*this, "TitleBar");
    TitleIcon = named<Image>(*this, "TitleIcon");
    TitleCaption = named<Label>(*this, "TitleCaption");
    CloseBox = named<CommandButton>(*this, "CloseBox");
    Client = named<PictureBox>(*this, "Client");
    Label3 = named<Label>(*this, "Label3");
    Label2 = named<Label>(*this, "Label2");
    Image1 = named<Image>(*this, "Image1");
    Line1 = named<LineControl>(*this, "Line1");
    Line2 = named<LineControl>(*this, "Line2");
    Label41 = named<Label>(*this, "Label41");
    Label24 = named<Label>(*this, "Label24");
    Label25 = named<Label>(*this, "Label25");
    Command1 = named<CommandButton>(*this, "Command1");
    Timer1 = named<Timer>(*this, "Timer1");
    Picture1 = named<PictureBox>(*this, "Picture1");
    Picture2 = named<PictureBox>(*this, "Picture2");
    Picture3 = named<PictureBox>(*this, "Picture3");
    Picture4 = named<PictureBox>(*this, "Picture4");
    VScroll1 = named<ScrollBar>(*this, "VScroll1");
    HScroll1 = named<ScrollBar>(*this, "HScroll1");
    Image2 = named<Image>(*this, "Image2");
    Image3 = named<Image>(*this, "Image3");
    Label21 = named<Label>(*this, "Label21");
    Label22 = named<Label>(*this, "Label22");
    Label23 = named<Label>(*this, "Label23");
    Label29 = named<Label>(*this, "Label29");
    Label30 = named<Label>(*this, "Label30");

    // Design state the rows do not carry, before any handler is attached;
    // every opening starts from it again.
    TitleIcon->setPicture(HelpPictures::windowIcon(16));
    CloseBox->setPicture(HelpPictures::closeCross());
    Image1->setPicture(HelpPictures::shapedWindow());
    Label21->setMousePointer(HelpPictures::linkPointer());
    VScroll1->setChanges(60, 120);
    HScroll1->setChanges(60, 60);
    Command1->setDefault(true);
    Command1->setCancel(true);
    Timer1->setInterval(kTourInterval);
    Timer1->setEnabled(false);

    OnLoad = [this] { Form_Load(); };
    OnUnload = [this] { Form_Unload(); };
    OnKeyDown = [this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); };
    OnCloseRequest = [this] { Unload(); };
    auto surface = [this](int b, int s, float x, float y) { Form_MouseMove(b, s, x, y); };
    OnMouseMove = surface;
    Client->MouseMove = surface;
    VScroll1->Change = [this] { VScroll1_Change(); };
    HScroll1->Change = [this] { HScroll1_Change(); };
    Label24->MouseMove = [this](int b, int s, float x, float y) { Label24_MouseMove(b, s, x, y); };
    Label25->MouseMove = [this](int b, int s, float x, float y) { Label25_MouseMove(b, s, x, y); };
    Picture2->MouseMove = [this](int b, int s, float x, float y) { Picture2_MouseMove(b, s, x, y); };
    Label21->Click = [this] { Label21_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    CloseBox->Click = [this] { CloseBox_Click(); };
    Timer1->Tick = [this] { Timer1_Timer(); };
    for (Control* grip : {static_cast<Control*>(TitleBar), static_cast<Control*>(TitleIcon),
                          static_cast<Control*>(TitleCaption)}) {
        grip->MouseDown = [this](int b, int s, float x, float y) { TitleBar_MouseDown(b, s, x, y); };
        grip->MouseMove = [this](int b, int s, float x, float y) { TitleBar_MouseMove(b, s, x, y); };
        grip->MouseUp = [this](int b, int s, float x, float y) { TitleBar_MouseUp(b, s, x, y); };
    }
}

void HelpWindow::setToolbarPictures(const Picture& left, const Picture& right) {
    toolbarLeft_ = left;
    toolbarRight_ = right;
    if (!loaded()) return;
    Image2->setPicture(toolbarLeft_);
    Image3->setPicture(toolbarRight_);
}

void HelpWindow::Form_Load() {
    CreditColor = Label24->ForeColor();
    VScroll1->ZOrderTop();
    VScroll1->setMax(nearest16(Picture2->Height() - VScroll1->Height() - 30));
    HScroll1->setMax(nearest16(Picture3->Width() - 30));
    // The page's 2-pixel border lies just outside the viewport's left and top.
    Picture2->Move(-30, -30);
    Picture3->setLeft(-Picture3->Width());
    Picture4->setTop(kContactPanelTop);
    // Unload returns the images to their design state: hand them in again.
    Image2->setPicture(toolbarLeft_);
    Image3->setPicture(toolbarRight_);
    drawFrame();
    SetWindowRgn(Region::Polygon(HelpOutline.data(), static_cast<int>(HelpOutline.size()), FillMode::Alternate));
}

void HelpWindow::Form_Unload() {
    Timer1->setEnabled(false);
    dragging_ = false;
    if (designer_.showDesigner) designer_.showDesigner();
    if (designer_.unloadDemo) designer_.unloadDemo();
}

// The keys are the window's alone: a focused scroll bar must not scroll a
// second time.
void HelpWindow::Form_KeyDown(int& keyCode, int shift) {
    switch (keyCode) {
        case Key::PageUp:
            VScroll1->setValue(0);
            break;
        case Key::PageDown:
            VScroll1->setValue(VScroll1->Max());
            break;
        case Key::End:
            HScroll1->setValue(HScroll1->Max());
            break;
        case Key::Home:
            HScroll1->setValue(0);
            break;
        case Key::Left:
            HScroll1->setValue(std::max(HScroll1->Value() - kKeyPanelStep, 0));
            break;
        case Key::Up:
            VScroll1->setValue(std::max(VScroll1->Value() - kKeyPageStep, 0));
            break;
        case Key::Right:
            HScroll1->setValue(std::min(HScroll1->Value() + kKeyPanelStep, HScroll1->Max()));
            break;
        case Key::Down:
            VScroll1->setValue(std::min(VScroll1->Value() + kKeyPageStep, VScroll1->Max()));
            break;
        default:
            return;
    }
    keyCode = 0;
}

// The window's own surface: the client area and the frame around it.
void HelpWindow::Form_MouseMove(int button, int shift, float x, float y) { setCreditColors(CreditColor); }

// The page's left stays where Load put it.
void HelpWindow::VScroll1_Change() { Picture2->setTop(-VScroll1->Value()); }

void HelpWindow::HScroll1_Change() { Picture3->setLeft(HScroll1->Value() - Picture3->Width()); }

void HelpWindow::Label24_MouseMove(int button, int shift, float x, float y) { lightCredit(Label24, Label25); }

void HelpWindow::Label25_MouseMove(int button, int shift, float x, float y) { lightCredit(Label25, Label24); }

void HelpWindow::Picture2_MouseMove(int button, int shift, float x, float y) { setCreditColors(CreditColor); }

// The panel keeps its place: behind the shortcut panel's area before any
// tour, risen after one.
void HelpWindow::Label21_Click() { Picture4->setVisible(!Picture4->Visible()); }

void HelpWindow::Command1_Click() { Unload(); }

void HelpWindow::CloseBox_Click() { Unload(); }

// Three phases that follow from the scroll values and the panel's place
// alone: scroll the page down, slide the shortcut panel in, raise the
// contact panel.
void HelpWindow::Timer1_Timer() {
    if (VScroll1->Value() + kPageStep < VScroll1->Max()) {
        VScroll1->setValue(VScroll1->Value() + kPageStep);
        setCreditColors(kBrightBlue);
        return;
    }
    VScroll1->setValue(VScroll1->Max());
    if (HScroll1->Value() + kPanelStep < HScroll1->Max()) {
        HScroll1->setValue(HScroll1->Value() + kPanelStep);
        return;
    }
    HScroll1->setValue(HScroll1->Max());
    setCreditColors(CreditColor);
    Picture4->setVisible(true);
    if (Picture4->Top() > kContactPanelHigh)
        Picture4->setTop(Picture4->Top() - kContactStep);
    else
        Timer1->setEnabled(false);
}

// The pointer reached one credit label: if the other is still lit, it came
// straight across without touching the window's surface, and a tour begins
// from the top (unless one runs).
void HelpWindow::lightCredit(Label* touched, Label* other) {
    touched->setForeColor(kBrightBlue);
    if (other->ForeColor() != kBrightBlue || Timer1->Enabled()) return;
    VScroll1->setValue(0);
    HScroll1->setValue(0);
    Timer1->setEnabled(true);
}

void HelpWindow::setCreditColors(Color c) {
    Label24->setForeColor(c);
    Label25->setForeColor(c);
}

void HelpWindow::TitleBar_MouseDown(int button, int shift, float x, float y) {
    if (button != Button::Left) return;
    dragging_ = true;
    dragX_ = x;
    dragY_ = y;
}

// The grip moves with the window, so the pointer's offset from where it was
// pressed is how far the window still has to go.
void HelpWindow::TitleBar_MouseMove(int button, int shift, float x, float y) {
    if (!dragging_ || !(button & Button::Left)) return;
    const int dx = nearest(x - dragX_), dy = nearest(y - dragY_);
    if (dx == 0 && dy == 0) return;
    Move(Left() + dx, Top() + dy, Width(), Height());
}

void HelpWindow::TitleBar_MouseUp(int button, int shift, float x, float y) {
    if (button == Button::Left) dragging_ = false;
}

// A raised classic frame: highlight outside on the top and left, shadow on
// the bottom and right, and the window's face as the third ring.
void HelpWindow::drawFrame() {
    Canvas& c = canvas();
    const Color pen = c.ForeColor;
    const int right = c.width() - 1, bottom = c.height() - 1;
    const Color light[] = {kFrameFace, kFrameHighlight};
    const Color dark[] = {kFrameDarkShadow, kFrameShadow};
    for (int i = 0; i < 2; ++i) {
        // Lines leave out their end pixel.
        c.ForeColor = light[i];
        c.Line(i, i, right - i, i);
        c.Line(i, i, i, bottom - i);
        c.ForeColor = dark[i];
        c.Line(i, bottom - i, right - i + 1, bottom - i);
        c.Line(right - i, i, right - i, bottom - i);
    }
    c.ForeColor = pen;
    canvasChanged();
}

}  // namespace framlet
