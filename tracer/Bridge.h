#pragma once
// Stage three of a trace: all rings joined into one polygon. A ring hangs
// from a corner of an earlier one by a bridge that the outline runs out and
// back along the same segment; run twice, a bridge adds each crossing of a
// scan line twice, so under the even-odd rule it adds no pixel and takes
// none away, whatever it crosses.
#include <vector>

#include "tracer/Boundary.h"
#include "tracer/Simplify.h"

namespace framlet::tracer {

// rings: the polygons to join; kept: per point, its corner's index in the
// exact ring (the identity when nothing was dropped); neighbours: per ring,
// the exact corner of an earlier ring to hang it from.
std::vector<POINTAPI> JoinRings(const Rings& rings, const std::vector<int32_t>& kept,
                                const std::vector<RingNeighbour>& neighbours);

}  // namespace framlet::tracer
