#pragma once
// The inverse of OutlineCoordinates: where a written outline goes on the
// canvas with the current picture offsets and CanvasTop, chosen so that
// writing it again with the same offsets gives the same numbers.
#include <cstdint>
#include <optional>
#include <string_view>

#include "output/shared/OutlineCoordinates.h"
#include "output/shared/PictureOffsets.h"

namespace framlet {

class OutlinePlacement {
public:
    // Reads the offset texts with Val, as the writing does (RuntimeError
    // Overflow for a number beyond the double range).
    OutlinePlacement(std::string_view offsetXText, std::string_view offsetYText, int32_t canvasTop);

    // The designer pixel that is written as x (respectively y); nullopt when
    // it lies outside the 32-bit range.
    std::optional<int32_t> vertexX(int32_t x) const;
    std::optional<int32_t> vertexY(int32_t y) const;

    // Centre and corner of the ellipse written as this bounding box, the
    // corner at its bottom right. A box of odd width or height, which the
    // designer never writes, keeps its left and top edges and loses a pixel.
    // Fractions (an offset changed since writing) round as the system's
    // region call does. nullopt outside the 32-bit range.
    struct Ellipse {
        int32_t AnchorX, AnchorY, PointerX, PointerY;
    };
    std::optional<Ellipse> ellipse(const OutlineCoordinates::Box& box) const;

private:
    PictureOffsets offsets_;
};

}  // namespace framlet
