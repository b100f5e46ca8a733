/*
 * Sets the window's properties once in the constructor and hangs its behaviour on handlers that
 * share one flag: a left press sets it and places the pen, moves draw while it is set, and a left
 * release clears it.
 */
#include "app/BootstrapWindow.h"

#include "platform/Host.h"

namespace framlet {

BootstrapWindow::BootstrapWindow(Host& host) : Form(host, "Form1") {
    caption = "Form1";
    borderStyle = BorderStyle::None;
    initialState = WindowState::Maximized;
    showInTaskbar = false;
    keyPreview = true;
    setBackColor(RGB(255, 255, 255));
    setMousePointer(MousePointer{MousePointer::Arrow, {}, 0, 0});

    OnLoad = [this] {
        canvas().DrawMode = DrawMode::NotXorPen;
        canvas().ForeColor = RGB(0, 0, 0);
    };
    OnMouseDown = [this](int button, int, float x, float y) {
        if (button != Button::Left) return;
        drawing_ = true;
        canvas().CurrentX = x;
        canvas().CurrentY = y;
    };
    OnMouseMove = [this](int button, int, float x, float y) {
        // Tested as a mask, so a drag goes on while other buttons are held as well; the press and
        // release handlers compare button with a single value.
        if (!drawing_ || !(button & Button::Left)) return;
        // Segments from the pen: each joint is inverted once.
        canvas().LineTo(x, y);
        canvasChanged();
    };
    OnMouseUp = [this](int button, int, float, float) {
        if (button == Button::Left) drawing_ = false;
    };
    OnKeyDown = [this](int& key, int shift) {
        if (key == 'X' && shift == Shift::Ctrl) this->host().endProgram();
    };
}

}  // namespace framlet
