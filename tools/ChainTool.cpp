/*
 * Draws the vertex chain from the shared designer state and grows it one vertex at a time.
 */
#include "tools/ChainTool.h"

#include <algorithm>

namespace framlet {

void drawCentreCross(Canvas& canvas, double x, double y) {
    canvas.Line(x - 3, y, x + 4, y);
    canvas.Line(x, y - 3, x, y + 4);
}

void ChainTool::redrawMarks(Canvas& canvas) { drawChain(canvas, state()); }

void ChainTool::drawChain(Canvas& c, const DesignerState& s) {
    if (s.ArcCenterX != kNoCentre) drawCentreCross(c, s.ArcCenterX, s.ArcCenterY);
    const auto& v = s.Vertices;
    if (s.VertexCount != 0) c.PSet(v[0].X, v[0].Y);
    // Stops at the count, so a pending point kept just beyond it stays undrawn.
    c.PolylineTo(v.data(), static_cast<size_t>(std::max(s.VertexCount, 0)));
    if (s.ShapeClosed && s.VertexCount != 0) c.LineTo(v[0].X, v[0].Y);
}

void ChainTool::appendVertex(POINTAPI p) {
    DesignerState& s = state();
    s.resizeVertices(s.VertexCount);
    // Overwrites the pending point, if one is held in this slot.
    s.Vertices[static_cast<size_t>(s.VertexCount)] = p;
    s.VertexCount += 1;
}

// Both tests are for equality, so this must run after each single vertex: a jump from 2 to 4 would
// leave OK untouched.
void ChainTool::chainGrew(int32_t cancelAt) {
    const int32_t n = state().VertexCount;
    if (n == 3) designer().enableOK(true);
    if (n == cancelAt) designer().enableCancel(true);
}

}  // namespace framlet
