#pragma once
// A set of pixels given as sorted spans per row. Like the system's regions it
// leaves out its right and bottom boundary: a pixel belongs to a region when
// its centre (x + 0.5, y + 0.5) lies inside the figure.
#include <cstdint>
#include <vector>

#include "platform/Types.h"

namespace framlet {

namespace FillMode {
constexpr int Alternate = 1;  // even-odd
constexpr int Winding = 2;
}  // namespace FillMode

struct Span {
    int32_t y;
    int32_t x0;  // first pixel inside
    int32_t x1;  // first pixel after
    friend bool operator==(const Span&, const Span&) = default;
};

class Region {
public:
    Region() = default;
    static Region Polygon(const POINTAPI* points, int count, int fillMode = FillMode::Alternate);
    static Region Ellipse(int left, int top, int right, int bottom);
    static Region Rect(int left, int top, int right, int bottom);
    static Region FromSpans(std::vector<Span> spans);  // spans sorted by y, then x; disjoint

    bool isEmpty() const { return spans_.empty(); }
    bool contains(int x, int y) const;
    // Rows in increasing y; within a row, disjoint spans in increasing x.
    const std::vector<Span>& spans() const { return spans_; }
    // Bounding box; right and bottom exclusive. All zero when empty.
    int left() const;
    int top() const;
    int right() const;
    int bottom() const;
    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<Span> spans_;
};

}  // namespace framlet
