#include "tools/LineTool.h"

#include <cmath>

#include "designer/MainToolbarButtons.h"
#include "platform/Numeric.h"
#include "tools/InvertingPen.h"

namespace framlet {

void LineTool::LineDraw() {
    DesignerState& s = designer_.designerState();
    Toolbar& toolbar = designer_.mainToolbar();
    s.DrawTool = Tool::Line;
    toolbar.Buttons(MainButton::FreeHand).setValue(0);
    toolbar.Buttons(MainButton::Circle).setValue(0);
    toolbar.Buttons(MainButton::Line).setValue(1);
    toolbar.Buttons(MainButton::Arc).setValue(0);
    if (s.ArcCenterX != kNoCentre) s.commitPendingPoint();
    s.ArcState = 0;
    // The full redraw puts the band back from the last vertex; moving the
    // anchor there makes the next move erase exactly that band.
    if (s.VertexCount > 1) {
        s.AnchorX = s.lastVertex().X;
        s.AnchorY = s.lastVertex().Y;
    }
    designer_.Refurbish();
}

void LineTool::press(const PointerInput& e) {
    designer_.designerState().PressX = nearest(e.x);
}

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
    DesignerState& s = designer_.designerState();
    if (s.ShapeClosed) return;
    moveBand(s, designer_.drawingSurface(), e.x, e.y, 0);
}

void LineTool::toolbarMove(const PointerInput& e) {
    DesignerState& s = designer_.designerState();
    if (s.ShapeClosed || s.DrawTool != Tool::Line) return;
    // A fixed 15 twips per pixel, whatever the screen's density; the band
    // runs along the canvas's top edge.
    moveBand(s, designer_.drawingSurface(), e.x / 15.0f, s.CanvasTop, s.CanvasTop);
}

void LineTool::release(const PointerInput& e) {
    DesignerState& s = designer_.designerState();
    if (s.ShapeClosed) return;
    // Screen.Width is in twips and the distance in pixels: the limit is a
    // third of the screen width at 15 twips per pixel, as intended.
    const float distance = static_cast<float>(std::fabs(static_cast<double>(e.x) - s.PressX));
    const float limit = static_cast<float>(designer_.screenMetrics().widthTwips / 45.0);
    if (distance > limit && s.VertexCount >= 3) {
        designer_.DrawOK();
        designer_.Refurbish();
        return;
    }
    if (e.button == Button::Left) {
        appendVertex(e);
    } else if (e.button == Button::Right && s.VertexCount > 0) {
        takeBackVertex();
    }
}

void LineTool::appendVertex(const PointerInput& e) {
    DesignerState& s = designer_.designerState();
    const POINTAPI point{nearest(e.x), nearest(e.y)};
    s.resizeVertices(s.VertexCount);
    s.Vertices[static_cast<size_t>(s.VertexCount)] = point;
    s.VertexCount += 1;
    // The band on screen stays as the new edge, so RubberBandErased keeps its value.
    s.RubberBandOn = true;
    s.AnchorX = point.X;
    s.AnchorY = point.Y;
    Toolbar& toolbar = designer_.mainToolbar();
    if (s.VertexCount == 3) {
        toolbar.Buttons(MainButton::Right).setEnabled(true);
    } else if (s.VertexCount == 1) {
        toolbar.Buttons(MainButton::Wrong).setEnabled(true);
    }
}

void LineTool::takeBackVertex() {
    DesignerState& s = designer_.designerState();
    Toolbar& toolbar = designer_.mainToolbar();
    const int32_t n = s.VertexCount;
    if (n <= 3) toolbar.Buttons(MainButton::Right).setEnabled(false);
    if (n == 1) {
        toolbar.Buttons(MainButton::Wrong).setEnabled(false);
        s.RubberBandErased = true;
        s.VertexCount = 0;
        s.RubberBandOn = false;
        designer_.Refurbish();
        s.RubberBandErased = true;
        return;
    }
    Canvas& canvas = designer_.drawingSurface();
    const POINTAPI last = s.Vertices[static_cast<size_t>(n) - 1];
    const POINTAPI before = s.Vertices[static_cast<size_t>(n) - 2];
    canvas.Line(before.X, before.Y, last.X, last.Y);           // the last edge
    lineAgainstTheBand(canvas, POINTAPI{s.PointerX, s.PointerY}, last);  // the band, from its free end
    canvas.PSet(last.X, last.Y);
    s.AnchorX = before.X;
    s.AnchorY = before.Y;
    s.VertexCount = n - 1;
    s.resizeVertices(n - 1);
    // The band stays on: the next move draws it afresh from the new last vertex.
    s.RubberBandErased = true;
}

}  // namespace framlet
