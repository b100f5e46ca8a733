#pragma once
// The designer window on a headless screen, started as the program starts it
// (Load, shown maximised, the first timer tick), with the user's mouse and
// keyboard gestures and a few canvas readers (more in ImageCompare.h).
#include <string>
#include <vector>

#include "designer/Form1.h"
#include "designer/MainToolbarButtons.h"
#include "platform/headless/HeadlessHost.h"
#include "support/ImageCompare.h"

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
    FRAMLET_RECORD(RLArrow)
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
    // Clicks out all corners but the last, then moves there and closes the
    // shape with a double-click, as a user closes it.
    void closedPolygon(const std::vector<POINTAPI>& corners) {
        polygon({corners.begin(), corners.end() - 1});
        const float x = static_cast<float>(corners.back().X), y = static_cast<float>(corners.back().Y);
        move(x, y);
        doubleClick(x, y);
    }
    // A finished ellipse as the Circle tool leaves the state: its centre and
    // a corner of its bounding box.
    void closedEllipse(POINTAPI centre, POINTAPI corner) {
        DesignerState& s = form.state;
        s.DrawTool = ToolId::Circle;
        s.AnchorX = centre.X;
        s.AnchorY = centre.Y;
        s.PointerX = corner.X;
        s.PointerY = corner.Y;
        s.ShapeClosed = true;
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

    std::vector<uint32_t> pixels() const { return snapshot(form.canvas()); }
};

}  // namespace framlet::testing
