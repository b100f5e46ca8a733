#pragma once
// The arc settings the options dialog hands to the arc tool. The designer
// keeps one for the whole run; only the dialog's OK writes it.
#include <cstdint>

namespace framlet {

struct ArcOptions {
    int32_t ArcOptDirection = 0;     // 1 clockwise, 2 counter-clockwise; 0 until first confirmed
    double ArcOptRadiusStep = 0.0;   // pixels per step: < 0 spirals in, > 0 out, 0 a plain arc
    int32_t ArcOptSides = 0;         // steps per full turn, 3 to 200; 0 automatic
};

}  // namespace framlet
