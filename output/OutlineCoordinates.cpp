#include "output/OutlineCoordinates.h"

#include <cmath>

#include "platform/Numeric.h"

namespace framlet {

namespace {

// Whole, and small enough that every shifted int32 coordinate stays exact and
// is written in plain digits.
bool isWhole(double v) { return std::fabs(v) < 1e12 && v == std::trunc(v); }

}  // namespace

OutlineCoordinates::OutlineCoordinates(const ShapeSnapshot& shape)
    : shape_(shape),
      picX_(Val(shape.OffsetXText)),
      picY_(Val(shape.OffsetYText)),
      canvasTop_(shape.CanvasTop),
      wholeOffsets_(isWhole(picX_) && isWhole(picY_)) {
    if (wholeOffsets_) {
        wholeX_ = static_cast<int64_t>(picX_);
        wholeY_ = static_cast<int64_t>(picY_) + shape.CanvasTop;
    }
}

OutlineCoordinates::Box OutlineCoordinates::ellipseBox() const {
    // In double: the int32 differences cannot overflow there.
    double ax = shape_.AnchorX, ay = shape_.AnchorY;
    double dx = std::fabs(ax - shape_.PointerX);
    double dy = std::fabs(ay - shape_.PointerY);
    return Box{(ax - dx) - picX_, (ay - dy) - picY_ - canvasTop_,
               (ax + dx) - picX_, (ay + dy) - picY_ - canvasTop_};
}

}  // namespace framlet
