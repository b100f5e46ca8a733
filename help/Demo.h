#pragma once
// The walking-footprints demo beside the help window: a borderless, topmost
// window cut to a footprint, left or right in turn, that steps down the
// screen every tick and jumps back to its rest position with the other foot
// every sixth. Its positions use a fixed 15 twips a pixel, as the help
// window's do, so the help window's arrow points at it on every screen.
#include <array>
#include <cstdint>

#include "platform/Form.h"
#include "platform/Types.h"
#include "platform/controls/Timer.h"

namespace framlet {

class Demo : public Form {
public:
    explicit Demo(Host& host);

    // Twips a tick moves the window down.
    static constexpr int kStepTwips = 300;
    // Ticks from one footprint change to the next.
    static constexpr int kStepsPerFoot = 6;

    int32_t BaseTop = 0;  // the rest position's Top in twips, read at Load
    // The outline handed to the region; only the first RightFoot's 156 or
    // LeftFoot's 158 elements are in use, the rest keep old values.
    std::array<POINTAPI, 159> FootPoints{};
    bool FootToggle = false;  // true while the right footprint is shown
    int32_t TickCounter = 0;  // ticks since the last footprint change, 0 to 5

    Timer* Timer1 = nullptr;  // 60 ms, running from Load

    void RightFoot();
    void LeftFoot();

    void Form_Load();
    void Timer1_Timer();

private:
    void applyFootprint(const POINTAPI* points, int count);
};

}  // namespace framlet
