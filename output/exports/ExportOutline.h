#pragma once
// The outline as the exported files give it: the form file's coordinates
// (pixels from the top-left corner of the background picture, vertices
// floored, the ellipse's box as it is), plus what the picture and the colour
// add. Shared by the SVG, CSS, Qt and Win32 writers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "output/shared/OutlineCoordinates.h"
#include "output/shared/ShapeSnapshot.h"

namespace framlet {

// The loaded picture's size in pixels; 0 x 0 when none is known.
struct PictureSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

class ExportOutline {
public:
    ExportOutline(const ShapeSnapshot& shape, PictureSize picture);

    const ShapeSnapshot& shape() const { return shape_; }
    bool isEllipse() const;
    size_t vertexCount() const { return shape_.Vertices.size(); }
    // Whole numbers, as in the form file.
    double x(size_t i) const { return coordinates_.vertexX(shape_.Vertices[i]); }
    double y(size_t i) const { return coordinates_.vertexY(shape_.Vertices[i]); }
    // Not floored: a fractional offset shows, as in the form file.
    OutlineCoordinates::Box ellipseBox() const { return coordinates_.ellipseBox(); }

    // The outline's extent, right and bottom exclusive; all zero for an
    // outline without vertices. One pass over the vertices.
    struct Bounds {
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    Bounds bounds() const;

    bool hasPicture() const { return !shape_.PicturePath.empty(); }
    const std::string& picturePath() const { return shape_.PicturePath; }
    PictureSize pictureSize() const { return picture_; }
    // "#rrggbb" of the chosen background colour; empty when none was chosen.
    std::string colourHex() const;

    // A number of the outline as a C int or LONG: Visual Basic's rounding of
    // the form file's numbers (nearest, halves to even). Throws RuntimeError
    // Overflow beyond +/-limit, which the C writers keep below 2^31.
    static int32_t whole(double v, int32_t limit = INT32_MAX);

private:
    const ShapeSnapshot& shape_;
    OutlineCoordinates coordinates_;
    PictureSize picture_;
};

}  // namespace framlet
