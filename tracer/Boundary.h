#pragma once
// Stage one of a trace: the mask's boundary as closed paths along pixel
// edges, each path the list of its corner points where the direction turns.
#include "tracer/Rings.h"
#include "tracer/Tracer.h"

namespace framlet::tracer {

// Where a ring can be joined to one found before it: a corner of an earlier
// ring left of the ring's first corner, on the same pixel line, or at the top
// of the nearest edge that passes down through that line.
struct RingNeighbour {
    int32_t ring = -1;    // -1: the ring is the first of its line; join it to the ring before
    int32_t corner = -1;  // index into that ring's corners
};

struct Boundary {
    // In scan order of their first corner, which is each ring's top-left
    // corner; every corner is a turn.
    Rings rings;
    std::vector<RingNeighbour> neighbours;  // one a ring
    int parts = 0;  // 4-connected pieces of the shape
    int paths = 0;  // their outer edges and holes, before rings that touch are joined
};

// Pixels that touch only at a corner belong to different parts: the shape
// is taken 4-connected and its outside 8-connected, so a diagonal pair of
// pixels is two parts, and a wall that only steps diagonally encloses no
// hole. Paths that meet at such a corner are then run as one ring through
// it, which the pixels do not mind and which needs no bridge.
Boundary DecomposeBoundary(const Mask& mask);

}  // namespace framlet::tracer
