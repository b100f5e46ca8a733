#include "output/shared/OutlineCoordinates.h"

#include <cmath>

namespace framlet {

OutlineCoordinates::OutlineCoordinates(const ShapeSnapshot& shape)
    : shape_(shape), offsets_(shape.OffsetXText, shape.OffsetYText, shape.CanvasTop) {}

OutlineCoordinates::Box OutlineCoordinates::ellipseBox() const {
    // In double: the int32 differences cannot overflow there.
    double ax = shape_.AnchorX, ay = shape_.AnchorY;
    double dx = std::fabs(ax - shape_.PointerX);
    double dy = std::fabs(ay - shape_.PointerY);
    const double picX = offsets_.picX, picY = offsets_.picY, canvasTop = offsets_.canvasTop;
    return Box{(ax - dx) - picX, (ay - dy) - picY - canvasTop, (ax + dx) - picX, (ay + dy) - picY - canvasTop};
}

}  // namespace framlet
