/*
 * Measures points against a polygon's edges, pairing vertex i with its predecessor j, which starts
 * at the last vertex so that the closing edge counts.
 */
#include "support/Outline.h"

#include <algorithm>
#include <cmath>

namespace framlet::test {

bool insideEvenOdd(const std::vector<POINTAPI>& polygon, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double xi = polygon[i].X, yi = polygon[i].Y, xj = polygon[j].X, yj = polygon[j].Y;
        // An edge with yi equal to yj fails the first test, so the division never sees zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

double distanceToSegment(double x, double y, POINTAPI a, POINTAPI b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double length2 = dx * dx + dy * dy;
    // Clamping stays on the segment: from (0,0) to (10,0), the point (13,4) gives 1.3, cut to 1,
    // and so distance 5.
    const double t = length2 == 0 ? 0.0 : std::clamp(((x - a.X) * dx + (y - a.Y) * dy) / length2, 0.0, 1.0);
    return std::hypot(x - a.X - t * dx, y - a.Y - t * dy);
}

double distanceToOutline(const std::vector<POINTAPI>& polygon, double x, double y) {
    double best = 1e9;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        best = std::min(best, distanceToSegment(x, y, polygon[j], polygon[i]));
    return best;
}

}  // namespace framlet::test
