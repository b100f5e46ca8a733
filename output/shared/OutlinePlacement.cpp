#include "output/shared/OutlinePlacement.h"

#include <cmath>
#include <limits>

#include "platform/Numeric.h"

namespace framlet {

namespace {

constexpr double kLongMin = std::numeric_limits<int32_t>::min();
constexpr double kLongMax = std::numeric_limits<int32_t>::max();

std::optional<int32_t> toLong(double v) {
    if (!(v >= kLongMin && v <= kLongMax)) return std::nullopt;
    return static_cast<int32_t>(v);
}

// The whole number P with written(P) == target, where written is the writing
// transform (a floor of P less the offsets, evaluated as the writer does).
// Starts from the exact inverse and corrects the floating-point rounding.
template <class Written>
std::optional<int32_t> invert(double target, double estimate, Written written) {
    double p = std::ceil(estimate);
    for (int k = 0; k < 4 && written(p) > target; ++k) p -= 1;
    for (int k = 0; k < 4 && written(p) < target; ++k) p += 1;
    return toLong(p);
}

// A corner as the region call takes it: a whole pixel, halves to even.
std::optional<int64_t> pixel(double v) {
    if (!(v >= kLongMin && v <= kLongMax)) return std::nullopt;
    return nearest(v);
}

}  // namespace

OutlinePlacement::OutlinePlacement(std::string_view offsetXText, std::string_view offsetYText, int32_t canvasTop)
    : offsets_(offsetXText, offsetYText, canvasTop) {}

std::optional<int32_t> OutlinePlacement::vertexX(int32_t x) const {
    if (offsets_.whole) return toLong(static_cast<double>(x + offsets_.wholeX));
    const double picX = offsets_.picX;
    return invert(x, x + picX, [picX](double p) { return std::floor(p - picX); });
}

std::optional<int32_t> OutlinePlacement::vertexY(int32_t y) const {
    if (offsets_.whole) return toLong(static_cast<double>(y + offsets_.wholeY));
    const double picY = offsets_.picY, canvasTop = offsets_.canvasTop;
    return invert(y, (y + canvasTop) + picY, [=](double p) { return std::floor(p - picY - canvasTop); });
}

std::optional<OutlinePlacement::Ellipse> OutlinePlacement::ellipse(const OutlineCoordinates::Box& box) const {
    const double picX = offsets_.picX, picY = offsets_.picY, canvasTop = offsets_.canvasTop;
    const auto left = pixel(box.X1 + picX), right = pixel(box.X2 + picX);
    const auto top = pixel((box.Y1 + canvasTop) + picY), bottom = pixel((box.Y2 + canvasTop) + picY);
    if (!left || !right || !top || !bottom) return std::nullopt;
    // Box from (centre - half) to (centre + half).
    const int64_t halfX = (*right - *left) / 2, halfY = (*bottom - *top) / 2;
    const int64_t centreX = *left + halfX, centreY = *top + halfY;
    const auto ax = toLong(static_cast<double>(centreX)), ay = toLong(static_cast<double>(centreY));
    const auto px = toLong(static_cast<double>(centreX + halfX)), py = toLong(static_cast<double>(centreY + halfY));
    if (!ax || !ay || !px || !py) return std::nullopt;
    return Ellipse{*ax, *ay, *px, *py};
}

}  // namespace framlet
