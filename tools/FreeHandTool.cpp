#include "tools/FreeHandTool.h"

#include <algorithm>

#include "platform/Numeric.h"

namespace framlet {

void FreeHandTool::select() {
    state().DrawTool = ToolId::FreeHand;
    designer().pressToolButton(ToolId::FreeHand);
    designer().endArc();
    // Leaves the pen on the last vertex, where the next stroke begins.
    designer().Refurbish();
}

// Every press marks where a stroke begins, whatever the button (the right
// press that asks for an undo too, so an undo drops two marks), and also on
// a closed shape.
void FreeHandTool::press(const PointerInput&) {
    DesignerState& s = state();
    s.StrokeStarts.resize(static_cast<size_t>(s.StrokeCount) + 1);
    s.StrokeStarts[static_cast<size_t>(s.StrokeCount)] = s.VertexCount;
    s.StrokeCount += 1;
}

void FreeHandTool::move(const PointerInput& e) {
    DesignerState& s = state();
    if (s.ShapeClosed || e.button != Button::Left) return;
    const POINTAPI point{nearest(e.x), nearest(e.y)};
    if (s.VertexCount == 0) {
        canvas().PSet(e.x, e.y);
        s.VertexCount = 1;
        s.resizeVertices(1, false);
        s.Vertices[0] = point;
        s.PointerX = point.X;
        s.PointerY = point.Y;
        // A Line tool chosen later treats the segment from here as its band.
        s.RubberBandErased = false;
        s.RubberBandOn = true;
        chainGrew(1);
        return;
    }
    // The pen is on the previous vertex: after the last move, the first
    // point's dot, or a full redraw.
    canvas().LineTo(e.x, e.y);
    const POINTAPI previous = s.lastVertex();
    s.PointerX = previous.X;
    s.PointerY = previous.Y;
    appendVertex(point);
    chainGrew(1);
}

void FreeHandTool::release(const PointerInput& e) {
    if (state().ShapeClosed || e.button != Button::Right) return;
    takeBackStroke();
}

void FreeHandTool::takeBackStroke() {
    DesignerState& s = state();
    if (s.StrokeCount < 2) {
        // Only this right press's own mark: everything goes.
        s.VertexCount = 0;
        s.StrokeCount = 0;
        s.resizeVertices(0);
        s.StrokeStarts.resize(1);
    } else {
        // Back to the count at the press that began the last stroke; marks
        // may be stale after other tools removed vertices, and never bring
        // back vertices that are gone.
        s.VertexCount = std::min(s.StrokeStarts[static_cast<size_t>(s.StrokeCount) - 2], s.VertexCount);
        s.resizeVertices(s.VertexCount);
        s.StrokeCount -= 2;
        s.StrokeStarts.resize(static_cast<size_t>(s.StrokeCount) + 1);
    }
    designer().Refurbish();
}

}  // namespace framlet
