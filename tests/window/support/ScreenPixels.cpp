/*
 * Picks pixels out of a Screenshot by rectangle or around a fractional point and judges them by
 * colour. The point checks round to a pixel and go through countPixels with a 3 x 3 rectangle.
 * Rectangles must lie inside the screenshot, because Screenshot::at indexes without a range check.
 */
#include "support/ScreenPixels.h"

#include <cmath>

namespace framlet::test {

namespace {

int channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// How many of the 3 x 3 pixels around (x, y), rounded to a pixel, are `which`.
int countAround(const Screenshot& s, double x, double y, const std::function<bool(uint32_t)>& which) {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    // With right and bottom excluded, cx + 2 gives three columns: x = 10.4 rounds to 10 and covers
    // 9, 10 and 11.
    return countPixels(s, {cx - 1, cy - 1, cx + 2, cy + 2}, which);
}

}  // namespace

std::vector<uint32_t> pixelsOf(const Screenshot& s, const Rect& r) {
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(s.at(x, y));
    return out;
}

int countPixels(const Screenshot& s, const Rect& r, const std::function<bool(uint32_t)>& which) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += which(s.at(x, y)) ? 1 : 0;
    return n;
}

// Solid (180, 20, 20) passes; blended halfway with white it is about (217, 137, 137) and fails on
// green.
bool isRed(uint32_t p) { return channel(p, 16) >= 0x80 && channel(p, 8) < 0x60 && channel(p, 0) < 0x60; }

bool isDark(uint32_t p) { return channel(p, 16) < 0x50 && channel(p, 8) < 0x50 && channel(p, 0) < 0x50; }

bool blackNear(const Screenshot& s, double x, double y) {
    return countAround(s, x, y, [](uint32_t p) { return p == kBlack; }) > 0;
}

bool whiteAround(const Screenshot& s, double x, double y) {
    return countAround(s, x, y, [](uint32_t p) { return p == kWhite; }) == 9;
}

}  // namespace framlet::test
