#pragma once
// Drawing with the inverting pen where a figure is removed by drawing it again.
#include "platform/Canvas.h"
#include "platform/Types.h"

namespace framlet {

// The line from `from` to `to`, as a rasteriser that puts the same pixels
// under a segment in either direction would draw it (end pixel left out).
// The canvas steps from the start point, so a band drawn from its anchor and
// erased from its free end would leave a ghost of every other pixel; this
// draws the segment from `to` instead and moves the two end pixels over.
void lineAgainstTheBand(Canvas& canvas, POINTAPI from, POINTAPI to);

}  // namespace framlet
