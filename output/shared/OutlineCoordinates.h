#pragma once
// Designer pixels turned into the coordinates of the generated code: relative to
// the top-left corner of the background picture as the canvas places it (x at
// the X offset, y at CanvasTop plus the Y offset), so that a form showing the
// same picture at its origin is clipped along the traced outline.
#include <cmath>
#include <cstdint>

#include "output/shared/PictureOffsets.h"
#include "output/shared/ShapeSnapshot.h"

namespace framlet {

class OutlineCoordinates {
public:
    // Reads the offset texts with Val (0 for text without a number).
    explicit OutlineCoordinates(const ShapeSnapshot& shape);

    // Vertices are floored to whole pixels.
    double vertexX(POINTAPI p) const { return std::floor(p.X - offsets_.picX); }
    double vertexY(POINTAPI p) const { return std::floor(p.Y - offsets_.picY - offsets_.canvasTop); }

    // Offsets without a fraction (the usual case) let the vertices be moved
    // in whole numbers, exactly as the floored values above.
    bool wholeOffsets() const { return offsets_.whole; }
    int64_t wholeVertexX(POINTAPI p) const { return p.X - offsets_.wholeX; }
    int64_t wholeVertexY(POINTAPI p) const { return p.Y - offsets_.wholeY; }

    // The ellipse's bounding box: centre (AnchorX, AnchorY), half-axes the
    // distances to the pointer. Not floored: a fractional offset shows.
    struct Box {
        double X1, Y1, X2, Y2;
    };
    Box ellipseBox() const;

private:
    const ShapeSnapshot& shape_;
    PictureOffsets offsets_;
};

}  // namespace framlet
