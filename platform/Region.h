#pragma once
// A set of pixels given as sorted spans per row. Like the system's regions it
// leaves out its right and bottom boundary: a pixel belongs to a region when
// its centre (x + 0.5, y + 0.5) lies inside the figure.
//
// Regions live in pixel coordinates; anything beyond +/-kRegionLimit in
// either axis is cut away, so a figure with absurd coordinates costs memory
// for the rows and columns a screen could show, not for its nominal size.
#include <cstdint>
#include <vector>

#include "platform/Types.h"

namespace framlet {

namespace FillMode {
constexpr int Alternate = 1;  // even-odd
constexpr int Winding = 2;
}  // namespace FillMode

// 2^20 pixels: far beyond any screen, small enough that doubled coordinates
// and their products stay exact in 64-bit arithmetic.
constexpr int32_t kRegionLimit = 1 << 20;

struct Span {
    int32_t y;
    int32_t x0;  // first pixel inside
    int32_t x1;  // first pixel after
    friend bool operator==(const Span&, const Span&) = default;
};

class Region {
public:
    Region() = default;
    // Closed polygon through count points (the last joins the first).
    static Region Polygon(const POINTAPI* points, int count, int fillMode = FillMode::Alternate);
    // The ellipse inscribed in the box; corners may come in either order.
    static Region Ellipse(int left, int top, int right, int bottom);
    static Region Rect(int left, int top, int right, int bottom);
    // Spans in any order; overlapping or touching spans of a row are merged.
    static Region FromSpans(std::vector<Span> spans);

    bool isEmpty() const { return spans_.empty(); }
    bool contains(int x, int y) const;
    // Rows in increasing y; within a row, disjoint spans in increasing x,
    // never touching (touching spans are merged), never empty.
    const std::vector<Span>& spans() const { return spans_; }
    // Bounding box; right and bottom exclusive. All zero when empty.
    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; }
    // Number of pixels inside.
    int64_t area() const;
    friend bool operator==(const Region&, const Region&) = default;

private:
    explicit Region(std::vector<Span> normalisedSpans);

    std::vector<Span> spans_;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

}  // namespace framlet
