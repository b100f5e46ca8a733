#pragma once
// The worked example's triangle, which the windowed output tests click out
// in the real program, and the designer state those clicks leave, from which
// the tests compute the exact code and file the program must give.
#include <vector>

#include "output/shared/ShapeSnapshot.h"
#include "platform/Types.h"

namespace framlet::test {

// The corners, in pixels of the screen and of the maximised, borderless
// designer alike.
inline const std::vector<POINTAPI> kTriangle = {{100, 80}, {300, 80}, {200, 250}};

// The designer after the clicks: the Line tool's polygon under the one-row
// toolbar (a 1024-pixel screen) with the offset texts at their start values.
ShapeSnapshot drawnTriangle();

}  // namespace framlet::test
