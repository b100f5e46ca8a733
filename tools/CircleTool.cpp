#include "tools/CircleTool.h"

#include <cmath>

#include "platform/Numeric.h"
#include "tools/ChainTool.h"

namespace framlet {

void CircleTool::drawEllipse(Canvas& canvas, DesignerState& s) {
    const int32_t dx = s.AnchorX - s.PointerX;
    const int32_t dy = s.AnchorY - s.PointerY;
    const double halfX = std::fabs(static_cast<double>(dx));
    const double halfY = std::fabs(static_cast<double>(dy));
    s.Radius = halfX > halfY ? halfX : halfY;
    if (dx == 0) return;
    // The radius goes to the longer axis and the aspect is height over width,
    // so the half-axes drawn are |dx| and |dy|.
    const float aspect = static_cast<float>(std::fabs(static_cast<double>(dy) / dx));
    canvas.Circle(s.AnchorX, s.AnchorY, s.Radius, aspect);
}

void CircleTool::becomeTheTool() {
    DesignerState& s = state();
    designer().pressToolButton(ToolId::Circle);
    // An arc under way is dropped, not finished: its pending point would
    // become a vertex of a shape that is to be an ellipse.
    s.ArcState = 0;
    designer().showArcButtons(false);
    s.DrawTool = ToolId::Circle;
    s.AnchorX = kNoCentre;
    s.AnchorY = 0;
    rubberOnScreen_ = false;
}

void CircleTool::select() {
    DesignerState& s = state();
    if (s.VertexCount <= 0) {
        becomeTheTool();
        return;
    }
    const int answer = designer().ask("是否放弃当前选择而选取画椭圆窗体！", MsgBoxStyle::YesNoCancel + MsgBoxStyle::Question);
    if (answer != MsgBoxResult::Yes) {
        // The previous tool stays; only the button pressed by the click comes up.
        designer().releaseToolButton(ToolId::Circle);
        return;
    }
    designer().enableOK(false);
    designer().enableCancel(false);
    s.ArcCenterX = kNoCentre;
    becomeTheTool();
    s.VertexCount = 0;
    s.resizeVertices(0, false);
    designer().Refurbish();
}

void CircleTool::press(const PointerInput& e) {
    DesignerState& s = state();
    // A completed ellipse is what the outputs export: a click must not move
    // its corner behind the user's back.
    if (e.button != Button::Left || s.ShapeClosed) return;
    s.PointerX = nearest(e.x);
    s.PointerY = nearest(e.y);
    if (s.AnchorX == kNoCentre) {
        drawCentreCross(canvas(), e.x, e.y);
        s.AnchorX = nearest(e.x);
        s.AnchorY = nearest(e.y);
        // The corner is the centre itself: an ellipse of no width, not drawn.
        rubberOnScreen_ = true;
        designer().enableCancel(true);
        return;
    }
    // Both distances at least 11 pixels; the vertical one is looked at first.
    const bool tooFlat = std::abs(s.AnchorY - s.PointerY) <= 10;
    const bool tooNarrow = std::abs(s.AnchorX - s.PointerX) <= 10;
    if (tooFlat || tooNarrow) return;
    // The rubber ellipse of the last move stays as the shape's outline.
    s.ShapeClosed = true;
    designer().enableOutputs(true);
    designer().enableToolButtons(false);
}

void CircleTool::move(const PointerInput& e) {
    DesignerState& s = state();
    if (s.ShapeClosed || s.AnchorX == kNoCentre) return;
    if (rubberOnScreen_) drawEllipse(canvas(), s);
    s.PointerX = nearest(e.x);
    s.PointerY = nearest(e.y);
    drawEllipse(canvas(), s);
    rubberOnScreen_ = true;
}

void CircleTool::release(const PointerInput& e) {
    DesignerState& s = state();
    if (s.ShapeClosed || e.button != Button::Right) return;
    // The redraw shows no open ellipse, so centre and rubber ellipse go.
    designer().Refurbish();
    s.AnchorX = kNoCentre;
}

void CircleTool::redrawMarks(Canvas& c) {
    rubberOnScreen_ = false;
    DesignerState& s = state();
    if (!s.ShapeClosed) return;
    drawCentreCross(c, s.AnchorX, s.AnchorY);
    drawEllipse(c, s);
}

void CircleTool::shapeDiscarded() { state().AnchorX = kNoCentre; }

}  // namespace framlet
