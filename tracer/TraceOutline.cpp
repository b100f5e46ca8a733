/*
 * Decomposes the mask into boundary rings, reduces them when the tolerance is positive, and joins
 * them into one vertex list, while the part and ring counts come from the exact boundary either
 * way.
 */
#include <numeric>

#include "tracer/Boundary.h"
#include "tracer/Bridge.h"
#include "tracer/Simplify.h"
#include "tracer/Tracer.h"

namespace framlet::tracer {

TracedOutline TraceOutline(const Mask& mask, int tolerance) {
    TracedOutline out;
    Boundary boundary = DecomposeBoundary(mask);
    const Rings& exact = boundary.rings;
    out.rings = boundary.paths;
    out.parts = boundary.parts;
    if (tolerance <= 0) {
        // Exact: every corner stays, so a corner's index is its own.
        std::vector<int32_t> kept(exact.points.size());
        // Numbering restarts at 0 in each ring, matching the ring-local indices of
        // Simplified::kept: rings of 4 and 6 corners give 0..3, then 0..5.
        for (int r = 0; r < exact.count(); ++r)
            std::iota(kept.begin() + exact.starts[r], kept.begin() + exact.starts[r + 1], 0);
        out.vertices = JoinRings(exact, kept, boundary.neighbours);
        return out;
    }
    const Simplified simple = SimplifyRings(exact, tolerance);
    out.vertices = JoinRings(simple.rings, simple.kept, boundary.neighbours);
    return out;
}

}  // namespace framlet::tracer
