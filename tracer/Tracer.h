#pragma once
// Outlines from pictures: a mask of shape pixels, the closed boundary paths
// along its pixel edges, each reduced to a polygon within a tolerance, and all
// of them joined into the one polygon the designer keeps. No toolkit in here:
// every stage works on plain arrays.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Types.h"

namespace framlet::tracer {

// One byte a pixel, row-major, top row first: non-zero = the pixel belongs to
// the shape.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> inside;
    bool at(int x, int y) const {
        return inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
    }
};

// Pixels 0xAARRGGBB, row-major (the platform's Picture layout).
struct PixelView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Where the picture's pixels show: the mask covers the clip box
// [clipLeft, clipRight) x [clipTop, clipBottom) of the canvas, with the
// picture's top-left pixel at (pictureX, pictureY); canvas pixels the
// picture does not cover are outside the shape.
struct Placement {
    int pictureX = 0, pictureY = 0;
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
};

// Which pixels belong to the shape.
struct MaskSource {
    enum class Kind { Alpha, KeyColour } kind = Kind::Alpha;
    int alphaThreshold = 128;  // Alpha: alpha >= threshold (1..255)
    Color keyColour = 0;       // KeyColour: 0x00BBGGRR; a pixel differing from it is inside
};

// True when any pixel is not fully opaque: such a picture is traced by its
// alpha by default, any other by its top-left pixel's colour.
bool HasTransparency(const PixelView& picture);
MaskSource DefaultSource(const PixelView& picture);

// The mask of the placed picture, in coordinates of the clip box (its pixel
// (0, 0) is the canvas pixel (clipLeft, clipTop)).
Mask BuildMask(const PixelView& picture, const MaskSource& source, const Placement& placement);

struct TracedOutline {
    // One closed polygon (the last vertex joins the first), vertices on pixel
    // corners of the mask's coordinates: under the even-odd rule with the
    // pixel-centre test, its region is the mask's pixels exactly at
    // tolerance 0. Rings are joined by zero-area bridges run both ways.
    std::vector<POINTAPI> vertices;
    // Pixels that touch only at a corner are different pieces.
    int parts = 0;  // connected pieces of the shape (islands in holes count)
    int rings = 0;  // boundary paths: outer edges and holes
};

// Empty vertices when the mask has no shape pixel, or fewer bytes than its
// width times its height. tolerance in pixels, 0..10:
// at t > 0 every pixel that differs from the mask lies within t pixels of
// the mask's edge.
TracedOutline TraceOutline(const Mask& mask, int tolerance);

}  // namespace framlet::tracer
