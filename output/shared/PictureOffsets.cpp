#include "output/shared/PictureOffsets.h"

#include <cmath>

#include "platform/Numeric.h"

namespace framlet {

namespace {

// Whole, and small enough that every shifted int32 coordinate stays exact and
// is written in plain digits.
bool isWhole(double v) { return std::fabs(v) < 1e12 && v == std::trunc(v); }

}  // namespace

PictureOffsets::PictureOffsets(std::string_view offsetXText, std::string_view offsetYText, int32_t canvasTop)
    : picX(Val(offsetXText)), picY(Val(offsetYText)), canvasTop(canvasTop), whole(isWhole(picX) && isWhole(picY)) {
    if (whole) {
        wholeX = static_cast<int64_t>(picX);
        wholeY = static_cast<int64_t>(picY) + canvasTop;
    }
}

}  // namespace framlet
