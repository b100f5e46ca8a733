/*
 * Derives the extent, the colour text and the checked integers that the writers need from a shape
 * snapshot and its coordinates.
 */
#include "output/exports/ExportOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Error.h"
#include "platform/Numeric.h"
#include "state/DesignerState.h"

namespace framlet {

// The snapshot is held by reference and must outlive this object.
ExportOutline::ExportOutline(const ShapeSnapshot& shape, PictureSize picture)
    : shape_(shape), coordinates_(shape), picture_(picture) {}

bool ExportOutline::isEllipse() const { return shape_.DrawTool == ToolId::Circle; }

ExportOutline::Bounds ExportOutline::bounds() const {
    if (isEllipse()) {
        const OutlineCoordinates::Box box = ellipseBox();
        return {box.X1, box.Y1, box.X2, box.Y2};
    }
    if (vertexCount() == 0) return {};
    // Starts from the first vertex instead of zeros, which would stretch the extent to the origin.
    Bounds b{x(0), y(0), x(0), y(0)};
    for (size_t i = 1; i < vertexCount(); ++i) {
        const double vx = x(i), vy = y(i);
        b.left = std::min(b.left, vx);
        b.right = std::max(b.right, vx);
        b.top = std::min(b.top, vy);
        b.bottom = std::max(b.bottom, vy);
    }
    return b;
}

std::string ExportOutline::colourHex() const {
    if (!shape_.ColorChosen) return {};
    // Clamping keeps each part to two hex digits, so the text fills hex exactly with its closing
    // null: 300 becomes "ff".
    auto part = [](int32_t v) { return static_cast<unsigned>(std::clamp(v, 0, 255)); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", part(shape_.BackRed), part(shape_.BackGreen),
                  part(shape_.BackBlue));
    return hex;
}

int32_t ExportOutline::whole(double v, int32_t limit) {
    const int32_t n = nearest(v);
    // With the default limit, -2147483648 is refused as well.
    if (n > limit || n < -limit) throw RuntimeError(ErrorNumber::Overflow, "Overflow");
    return n;
}

}  // namespace framlet
