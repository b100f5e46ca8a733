#include "help/Demo.h"

#include <algorithm>

#include "help/Footprints.h"
#include "platform/Numeric.h"
#include "platform/Region.h"

namespace framlet {

namespace {
// The system colour "menu text"; the footprints show in it.
constexpr Color kMenuText = RGB(0, 0, 0);
// The demo converts its place with the design density, not the screen's: it
// must stand where the help window's arrow points.
constexpr double kTwipsPerPixel = kDesignTwipsPerPixel;
}  // namespace

Demo::Demo(Host& host) : Form(host, "Demo") {
    caption = "Form4";
    borderStyle = BorderStyle::None;
    showInTaskbar = false;
    // Clicking a toe must not take the keyboard from the help window.
    acceptsFocus = false;
    setBackColor(kMenuText);
    Move(7065, 1905, 5340, 5235);

    Timer1 = &add<Timer>(nullptr, "Timer1");
    Timer1->setInterval(60);
    Timer1->setEnabled(true);

    OnLoad = [this] { Form_Load(); };
    Timer1->Tick = [this] { Timer1_Timer(); };
}

void Demo::applyFootprint(const POINTAPI* points, int count) {
    std::copy(points, points + count, FootPoints.begin());
    SetWindowRgn(Region::Polygon(FootPoints.data(), count, FillMode::Alternate));
}

void Demo::RightFoot() { applyFootprint(kRightFootprint.data(), kRightFootprintPoints); }

void Demo::LeftFoot() { applyFootprint(kLeftFootprint.data(), kLeftFootprintPoints); }

void Demo::Form_Load() {
    // Each load starts afresh.
    FootToggle = false;
    TickCounter = 0;
    SetTopmost(nearest(Left() / kTwipsPerPixel), nearest(Top() / kTwipsPerPixel), nearest(Width() / kTwipsPerPixel),
               nearest(Height() / kTwipsPerPixel));
    BaseTop = Top();
    LeftFoot();
}

void Demo::Timer1_Timer() {
    if (TickCounter == kStepsPerFoot - 1) {
        FootToggle = !FootToggle;
        if (FootToggle)
            RightFoot();
        else
            LeftFoot();
        TickCounter = 0;
        setTop(BaseTop);
    } else {
        TickCounter += 1;
        setTop(BaseTop + kStepTwips * TickCounter);
    }
}

}  // namespace framlet
