#pragma once
// The designer window on a headless screen, started as the program starts it
// (Load, shown maximised, the first timer tick), with the user's mouse and
// keyboard gestures and a few canvas readers.
#include <cstdio>
#include <string>
#include <vector>

#include "designer/Form1.h"
#include "designer/MainToolbarButtons.h"
#include "platform/headless/HeadlessHost.h"

namespace framlet::testing {

// Form1 that records every named procedure an input reaches, then runs it.
class RecordingForm1 : public Form1 {
public:
    using Form1::Form1;
    std::vector<std::string> calls;
#define FRAMLET_RECORD(name) \
    void name() override {   \
        calls.push_back(#name); \
        Form1::name();       \
    }
    FRAMLET_RECORD(Wrong)
    FRAMLET_RECORD(DrawOK)
    FRAMLET_RECORD(Refurbish)
    FRAMLET_RECORD(OpenPicture)
    FRAMLET_RECORD(SelectColor)
    FRAMLET_RECORD(LineDraw)
    FRAMLET_RECORD(FreeDraw)
    FRAMLET_RECORD(ArcDraw)
    FRAMLET_RECORD(CircleDraw)
    FRAMLET_RECORD(PreviewForm)
    FRAMLET_RECORD(ReturnForm)
    FRAMLET_RECORD(CopyInClipBoard)
    FRAMLET_RECORD(BuildCode)
    FRAMLET_RECORD(ShowHelp)
    FRAMLET_RECORD(Exit_App)
#undef FRAMLET_RECORD
};

struct DesignerHarness {
    explicit DesignerHarness(int widthPixels = 1024, int heightPixels = 768, bool tick = true)
        : host(widthPixels, heightPixels), form(host) {
        form.Show();
        if (tick) host.advance(1);
    }

    HeadlessHost host;
    RecordingForm1 form;

    DesignerState& state() { return form.state; }
    Canvas& canvas() { return form.canvas(); }
    ToolbarButton& button(int index) { return form.Toolbar1->Buttons(index); }

    void press(float x, float y, int button = Button::Left) { form.dispatchMouseDown(button, 0, x, y); }
    void release(float x, float y, int button = Button::Left) { form.dispatchMouseUp(button, 0, x, y); }
    void move(float x, float y, int buttons = 0) { form.dispatchMouseMove(buttons, 0, x, y); }
    // A click as the runtime reports it: press, release, Click.
    void click(float x, float y, int button = Button::Left) {
        press(x, y, button);
        release(x, y, button);
        form.dispatchClick();
    }
    // Move there, then click: what a user's hand does.
    void moveAndClick(float x, float y, int button = Button::Left) {
        move(x, y);
        click(x, y, button);
    }
    // Press, release, double-click, release.
    void doubleClick(float x, float y) {
        click(x, y);
        form.dispatchDblClick();
        release(x, y);
    }
    void key(int code, int shift = 0) { form.dispatchKeyDown(code, shift); }

    // Clicks out an open polygon through the points, moving to each first.
    void polygon(const std::vector<POINTAPI>& points) {
        for (const POINTAPI& p : points) moveAndClick(static_cast<float>(p.X), static_cast<float>(p.Y));
    }

    // Enabled state of buttons 4, 5, 6, 13, 14 as a string of 0/1.
    std::string phaseButtons() {
        std::string s;
        for (int b : {MainButton::Preview, MainButton::Copy, MainButton::Build, MainButton::Right, MainButton::Wrong})
            s += button(b).Enabled() ? '1' : '0';
        return s;
    }
    std::string toolButtonsEnabled() {
        std::string s;
        for (int b : {MainButton::Line, MainButton::FreeHand, MainButton::Arc, MainButton::Circle})
            s += button(b).Enabled() ? '1' : '0';
        return s;
    }
    std::string toolButtonsPressed() {
        std::string s;
        for (int b : {MainButton::Line, MainButton::FreeHand, MainButton::Arc, MainButton::Circle})
            s += button(b).Value() ? '1' : '0';
        return s;
    }

    std::vector<uint32_t> pixels() const {
        const Canvas& c = form.canvas();
        return std::vector<uint32_t>(c.bits(), c.bits() + static_cast<size_t>(c.width()) * c.height());
    }
};

// Pixels that differ between two images of the same size.
inline int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

// Writes both images side by side as a PPM for looking at a failure.
inline std::string writeSideBySide(const std::string& name, int width, int height, const std::vector<uint32_t>& actual,
                                   const std::vector<uint32_t>& expected) {
    const std::string path = "/tmp/" + name + ".ppm";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", width * 2 + 4, height);
        for (int y = 0; y < height; ++y) {
            for (int half = 0; half < 2; ++half) {
                const auto& img = half == 0 ? actual : expected;
                for (int x = 0; x < width; ++x) {
                    const uint32_t p = img[static_cast<size_t>(y) * width + x];
                    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                                  static_cast<unsigned char>(p)};
                    std::fwrite(rgb, 1, 3, f);
                }
                if (half == 0) {
                    const unsigned char gap[12] = {255, 0, 255, 255, 0, 255, 255, 0, 255, 255, 0, 255};
                    std::fwrite(gap, 1, 12, f);
                }
            }
        }
        std::fclose(f);
    }
    return path;
}

}  // namespace framlet::testing
