#pragma once
// What the windowed tests look for in a screenshot: the canvas's plain
// colours, the pixels of a rectangle, and lines found near a point.
#include <cstdint>
#include <functional>
#include <vector>

#include "support/XProbe.h"

namespace framlet::test {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

struct Rect {
    int left, top, right, bottom;  // right and bottom excluded
};

std::vector<uint32_t> pixelsOf(const Screenshot& s, const Rect& r);
int countPixels(const Screenshot& s, const Rect& r, const std::function<bool(uint32_t)>& which);

// The hints' red (180, 20, 20) where a glyph is solid, not its blended edge.
bool isRed(uint32_t p);
bool isDark(uint32_t p);

// Around (x, y) rounded to a pixel, its eight neighbours included: a
// one-pixel line found without knowing on which side of it the point falls.
bool blackNear(const Screenshot& s, double x, double y);
bool whiteAround(const Screenshot& s, double x, double y);

}  // namespace framlet::test
