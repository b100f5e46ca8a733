#pragma once
// The base of the tools that add points to the shape's one vertex chain
// (Line, FreeHand, Arc): appending a vertex with the buttons that depend on
// the count, and the chain's part of the full redraw.
#include "platform/Types.h"
#include "tools/Tool.h"

namespace framlet {

class ChainTool : public Tool {
public:
    using Tool::Tool;

    // The arc centre's cross, the chain through the counted vertices, and the
    // closing edge once the shape is closed.
    void redrawMarks(Canvas& canvas) override;
    // Draws what redrawMarks draws, for any state; leaves the pen on the last
    // vertex (the start of whatever a tool draws next).
    static void drawChain(Canvas& canvas, const DesignerState& s);

protected:
    // Stores the point at index VertexCount and counts it (no spare slot left).
    void appendVertex(POINTAPI p);
    // The count grew: OK once three vertices close a shape, Cancel when the
    // count reaches `cancelAt` (the count at which this tool's shape begins).
    void chainGrew(int32_t cancelAt);
};

// The small cross that marks an arc or ellipse centre: it reaches 3 pixels
// left and up and 4 right and down, the end pixels being left out.
void drawCentreCross(Canvas& canvas, double x, double y);

}  // namespace framlet
