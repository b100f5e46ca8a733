#pragma once
// Closed paths as the stages hand them on: every ring's corners one after
// another in one array, so that a mask of a million specks costs three
// arrays, not a million small ones.
#include <cstdint>
#include <vector>

#include "platform/Types.h"

namespace framlet::tracer {

struct Rings {
    std::vector<POINTAPI> points;
    // Ring r is points[starts[r], starts[r + 1]); starts has count() + 1 entries.
    std::vector<int32_t> starts{0};
    // 1 when the ring's first corner opens a hole. Every ring keeps the
    // shape on its right as it runs (y down): outer edges clockwise on the
    // screen, holes counter-clockwise.
    std::vector<uint8_t> holes;

    int count() const { return static_cast<int>(holes.size()); }
    int size(int r) const { return starts[r + 1] - starts[r]; }
    const POINTAPI* ring(int r) const { return points.data() + starts[r]; }
};

}  // namespace framlet::tracer
