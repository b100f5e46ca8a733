#include "tools/LineTool.h"

#include <cmath>

#include "platform/Numeric.h"
#include "tools/InvertingPen.h"

namespace framlet {

void LineTool::select() {
    DesignerState& s = state();
    s.DrawTool = ToolId::Line;
    designer().pressToolButton(ToolId::Line);
    designer().endArc();
    // The full redraw puts the band back from the last vertex; moving the
    // anchor there makes the next move erase exactly that band.
    if (s.VertexCount > 1) {
        s.AnchorX = s.lastVertex().X;
        s.AnchorY = s.lastVertex().Y;
    }
    designer().Refurbish();
}

void LineTool::press(const PointerInput& e) { state().PressX = nearest(e.x); }

namespace {

// One step of the rubber band. The inverting pen: redrawing the stored band
// removes it; an erased band has nothing to remove. Without a band the stored
// end rests at (0, restY). The new band is drawn to (x, y) unrounded and
// later erased at the stored, rounded end.
void moveBand(DesignerState& s, Canvas& canvas, double x, double y, int32_t restY) {
    if (!s.RubberBandErased) {
        canvas.Line(s.AnchorX, s.AnchorY, s.PointerX, s.PointerY);
    } else if (s.RubberBandOn) {
        s.RubberBandErased = false;
    } else {
        s.PointerX = 0;
        s.PointerY = restY;
    }
    if (s.RubberBandOn) {
        canvas.Line(s.AnchorX, s.AnchorY, x, y);
        s.PointerX = nearest(x);
        s.PointerY = nearest(y);
    }
}

}  // namespace

void LineTool::move(const PointerInput& e) {
    if (state().ShapeClosed) return;
    moveBand(state(), canvas(), e.x, e.y, 0);
}

void LineTool::toolbarMove(const PointerInput& e) {
    DesignerState& s = state();
    if (s.ShapeClosed) return;
    // A fixed 15 twips per pixel, whatever the screen's density; the band
    // runs along the canvas's top edge.
    moveBand(s, canvas(), e.x / 15.0f, s.CanvasTop, s.CanvasTop);
}

void LineTool::release(const PointerInput& e) {
    DesignerState& s = state();
    if (s.ShapeClosed) return;
    // Screen.Width is in twips and the distance in pixels: the limit is a
    // third of the screen width at 15 twips per pixel, as intended.
    const float distance = static_cast<float>(std::fabs(static_cast<double>(e.x) - s.PressX));
    const float limit = static_cast<float>(designer().screenMetrics().widthTwips / 45.0);
    if (distance > limit && s.VertexCount >= 3) {
        designer().DrawOK();
        designer().Refurbish();
        return;
    }
    if (e.button == Button::Left) {
        addClickedVertex(e);
    } else if (e.button == Button::Right && s.VertexCount > 0) {
        takeBackVertex();
    }
}

void LineTool::addClickedVertex(const PointerInput& e) {
    DesignerState& s = state();
    const POINTAPI point{nearest(e.x), nearest(e.y)};
    appendVertex(point);
    // The band on screen stays as the new edge, so RubberBandErased keeps its value.
    s.RubberBandOn = true;
    s.AnchorX = point.X;
    s.AnchorY = point.Y;
    chainGrew(1);
}

void LineTool::takeBackVertex() {
    DesignerState& s = state();
    const int32_t n = s.VertexCount;
    if (n <= 3) designer().enableOK(false);
    if (n == 1) {
        designer().enableCancel(false);
        s.RubberBandErased = true;
        s.VertexCount = 0;
        s.RubberBandOn = false;
        designer().Refurbish();
        s.RubberBandErased = true;
        return;
    }
    Canvas& c = canvas();
    const POINTAPI last = s.Vertices[static_cast<size_t>(n) - 1];
    const POINTAPI before = s.Vertices[static_cast<size_t>(n) - 2];
    c.Line(before.X, before.Y, last.X, last.Y);                      // the last edge
    lineAgainstTheBand(c, POINTAPI{s.PointerX, s.PointerY}, last);  // the band, from its free end
    c.PSet(last.X, last.Y);
    s.AnchorX = before.X;
    s.AnchorY = before.Y;
    s.VertexCount = n - 1;
    s.resizeVertices(n - 1);
    // The band stays on: the next move draws it afresh from the new last vertex.
    s.RubberBandErased = true;
}

void LineTool::redrawMarks(Canvas& c) {
    const DesignerState& s = state();
    drawChain(c, s);
    // The rubber band, only while it is recorded as on screen: the next move
    // erases exactly what is recorded, so a band drawn here in any other
    // state would stay behind.
    if (!s.ShapeClosed && s.VertexCount != 0 && !s.RubberBandErased) c.LineTo(s.PointerX, s.PointerY);
}

// The band lies on the pixels from the pointer to the last vertex; the
// inverting pen removes it before the closing edge is drawn.
void LineTool::beforeClose() {
    const DesignerState& s = state();
    lineAgainstTheBand(canvas(), POINTAPI{s.PointerX, s.PointerY}, s.lastVertex());
}

}  // namespace framlet
