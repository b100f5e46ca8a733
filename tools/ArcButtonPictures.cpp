#include "tools/ArcButtonPictures.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/IconPainter.h"

namespace framlet::ArcButtonPictures {

namespace {

constexpr uint32_t kTransparent = 0x00000000u;
constexpr uint32_t kInk = 0xFF102C70u;  // dark blue
constexpr double kPi = 3.14159265358979323846;
// Continuous coordinates: pixel x covers [x, x + 1], so the picture's
// centre lies between pixels 13 and 14.
constexpr double kCentre = kSize / 2.0;
constexpr double kRadius = 9.0;

std::pair<double, double> onCircle(double radius, double angle) {
    return {kCentre + radius * std::cos(angle), kCentre + radius * std::sin(angle)};
}

}  // namespace

Picture clockwise() {
    // With y downwards a growing angle turns clockwise on screen. The arc
    // starts right of the top and ends left of it, leaving the gap at the top
    // for the arrow head to point into.
    const double start = -kPi / 2 + 0.55;
    const double end = start + 2 * kPi - 1.25;
    const double head = 0.7;  // the arrow head's length along the circle, radians

    IconPainter p(kSize, kSize, kTransparent);
    std::vector<std::pair<int, int>> arc;
    for (double a = start; a < end; a += 0.12) {
        // A 2-pixel pen covers [x, x + 2]: its centre is x + 1.
        const auto [x, y] = onCircle(kRadius, a);
        arc.emplace_back(static_cast<int>(std::lround(x - 1)), static_cast<int>(std::lround(y - 1)));
    }
    const auto [ex, ey] = onCircle(kRadius, end);
    arc.emplace_back(static_cast<int>(std::lround(ex - 1)), static_cast<int>(std::lround(ey - 1)));
    p.polyline(arc, kInk, 2);
    p.fillPolygon({onCircle(kRadius - 4.5, end), onCircle(kRadius, end + head), onCircle(kRadius + 4.5, end)}, kInk);
    return p.toPicture();
}

Picture counterClockwise() {
    const Picture cw = clockwise();
    std::vector<uint32_t> mirrored(cw.pixels().size());
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) mirrored[static_cast<size_t>(y) * kSize + x] = cw.pixel(kSize - 1 - x, y);
    return Picture(kSize, kSize, std::move(mirrored));
}

}  // namespace framlet::ArcButtonPictures
