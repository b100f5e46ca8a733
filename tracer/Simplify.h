#pragma once
// Stage two of a trace: each ring reduced to a polygon through some of its
// corners, every dropped corner within the tolerance of the segment that
// replaces it.
#include "tracer/Rings.h"

namespace framlet::tracer {

struct Simplified {
    Rings rings;
    // Per kept point, its corner's index in the exact ring it came from.
    std::vector<int32_t> kept;
};

// tolerance in pixels; 0 keeps every corner. A ring that would fall below
// three corners keeps a triangle; one whose polygon would turn the other way
// is fitted closer; failing both it keeps all its corners.
Simplified SimplifyRings(const Rings& exact, double tolerance);

}  // namespace framlet::tracer
