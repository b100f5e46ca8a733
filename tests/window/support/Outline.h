#pragma once
// A polygon's inside and outline, computed here apart from the program's
// region code so that the two can disagree.
#include <vector>

#include "platform/Types.h"

namespace framlet::test {

// Even-odd: a point is inside when a ray from it crosses the outline an odd number of times.
bool insideEvenOdd(const std::vector<POINTAPI>& polygon, double x, double y);
double distanceToSegment(double x, double y, POINTAPI a, POINTAPI b);
// To the nearest edge, the closing one included: pixels whose centre lies
// this close to an edge are too near for either side to be certain.
double distanceToOutline(const std::vector<POINTAPI>& polygon, double x, double y);

}  // namespace framlet::test
