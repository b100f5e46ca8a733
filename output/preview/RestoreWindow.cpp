#include "output/preview/RestoreWindow.h"

#include <utility>

#include "platform/IconPainter.h"

namespace framlet {

namespace {
constexpr uint32_t kFrame = 0xFF1F3F7Fu;
constexpr uint32_t kTitle = 0xFF2F6FCFu;
constexpr uint32_t kPane = 0xFFF4F4F4u;
constexpr uint32_t kArrow = 0xFFC02020u;
}  // namespace

RestoreWindow::RestoreWindow(Host& host, Designer designer) : Form(host, "Form2"), designer_(std::move(designer)) {
    caption = "单击此按键可恢复原窗体";
    borderStyle = BorderStyle::Sizable;
    minButton = false;
    maxButton = false;
    showInTaskbar = true;
    initialState = WindowState::Minimized;
    startUpPosition = StartUpPosition::WindowsDefault;
    icon = restoreIcon();
    setClientSize(4680, 3195);

    Timer1 = &add<Timer>(nullptr, "Timer1");
    Timer1->setInterval(1);
    Timer1->setEnabled(false);
    Timer2 = &add<Timer>(nullptr, "Timer2");
    Timer2->setInterval(650);
    Timer2->setEnabled(true);

    OnLoad = [this] { Form_Load(); };
    OnResize = [this] { Form_Resize(); };
    Timer1->Tick = [this] { Timer1_Timer(); };
    Timer2->Tick = [this] { Timer2_Timer(); };
    // Closing the window from its frame or taskbar menu would leave the
    // designer clipped with no button to bring it back: it ends the preview.
    OnCloseRequest = [this] {
        Unload();
        if (designer_.returnForm) designer_.returnForm();
    };
}

void RestoreWindow::Form_Load() { ResizeCount = 0; }

void RestoreWindow::Form_Resize() {
    ResizeCount += 1;
    if (designer_.show) designer_.show();
    if (ResizeCount > 1) {
        Timer1->setEnabled(true);
        if (designer_.returnForm) designer_.returnForm();
    }
}

// Not at once from Resize: the window manager is still restoring the window.
void RestoreWindow::Timer1_Timer() { Unload(); }

void RestoreWindow::Timer2_Timer() { FlashWindow(true); }

Picture RestoreWindow::restoreIcon() {
    IconPainter p(32, 32, 0x00000000u);
    p.fillRect(3, 5, 28, 27, kPane);
    p.frameRect(3, 5, 28, 27, kFrame);
    p.fillRect(4, 6, 27, 10, kTitle);
    // An arrow rising out of the taskbar: the window comes back up.
    p.fillPolygon({{16, 12}, {24, 20}, {19.5, 20}, {19.5, 26}, {12.5, 26}, {12.5, 20}, {8, 20}}, kArrow);
    return p.toPicture();
}

}  // namespace framlet
