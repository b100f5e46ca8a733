#include "tools/ArcTool.h"

#include <algorithm>
#include <cmath>

#include "platform/Numeric.h"

namespace framlet {

namespace {
// The literals the arc arithmetic has always used, not the exact values.
constexpr double kHalfTurn = 3.1415926;
constexpr double kFullTurn = 6.2831852;
}  // namespace

void ArcTool::select() {
    DesignerState& s = state();
    s.DrawTool = ToolId::Arc;
    designer().pressToolButton(ToolId::Arc);
    // Its state, centre and options stay: an arc under way goes on.
    if (s.VertexCount > 1) {
        s.AnchorX = s.lastVertex().X;
        s.AnchorY = s.lastVertex().Y;
    }
    designer().Refurbish();
}

bool ArcTool::pointPending() const { return state().ArcState == 2 || state().ArcState == 3; }

void ArcTool::finishArc() {
    DesignerState& s = state();
    const bool pending = pointPending();
    s.ArcState = 0;
    // Only a start point or a step leaves a point to count; a centre alone
    // has none.
    if (pending) {
        s.commitPendingPoint();
        chainGrew(2);
    }
    designer().showArcButtons(false);
}

void ArcTool::beforeClose() {
    if (pointPending()) state().commitPendingPoint();
    designer().showArcButtons(false);
}

void ArcTool::shapeDiscarded() { designer().showArcButtons(false); }

void ArcTool::press(const PointerInput& e) {
    DesignerState& s = state();
    // A closed shape is what the outputs export; only Cancel reopens it.
    if (s.ShapeClosed) return;
    if (e.button == Button::Left) {
        if (s.ArcState == 0) placeCentre(e);
        else if (s.ArcState == 1) placeStart(e);
        return;
    }
    if (e.button != Button::Right) return;
    s.ArcStepCount = 0;
    designer().showArcButtons(false);
    if (s.ArcState == 1) {
        s.ArcCenterX = kNoCentre;  // the centre is dropped
        designer().Refurbish();
        s.ArcState = 0;
    } else if (s.ArcCenterX != kNoCentre) {
        undoArc();
    }
}

void ArcTool::placeCentre(const PointerInput& e) {
    DesignerState& s = state();
    drawCentreCross(canvas(), e.x, e.y);
    s.ArcCenterX = nearest(e.x);
    s.ArcCenterY = nearest(e.y);
    s.ArcState = 1;
    s.ArcDirection = 0;
    s.ArcBaseCount = s.VertexCount;
}

double ArcTool::startAngle(double x, double y, int32_t centreX, int32_t centreY, double radius) {
    // Fractional pointer positions (a scaled screen) can lie a little beyond
    // the floored radius.
    const double t = std::clamp((x - centreX) / radius, -1.0, 1.0);
    double angle;
    if (t == 1) angle = 0;
    else if (t == -1) angle = kHalfTurn;
    else angle = std::atan(-t / std::sqrt(1 - t * t)) + 2 * std::atan(1.0);  // the arc cosine of t
    // Above the centre the angle lies in the lower half turn's mirror.
    if (y < centreY) angle = kHalfTurn - angle + kHalfTurn;
    return angle;
}

// The start point joins the chain and becomes the pending point.
void ArcTool::placeStart(const PointerInput& e) {
    DesignerState& s = state();
    Canvas& c = canvas();
    c.PSet(e.x, e.y);
    if (s.VertexCount >= 1) c.Line(s.lastVertex().X, s.lastVertex().Y, e.x, e.y);
    const POINTAPI start{nearest(e.x), nearest(e.y)};
    s.resizeVertices(s.VertexCount);
    s.Vertices[static_cast<size_t>(s.VertexCount)] = start;
    // A Line tool chosen later treats the segment to here as its band.
    s.RubberBandOn = true;
    s.RubberBandErased = false;
    const double dx = e.x - static_cast<double>(s.ArcCenterX), dy = e.y - static_cast<double>(s.ArcCenterY);
    s.Radius = std::floor(std::sqrt(dx * dx + dy * dy));
    if (s.Radius == 0) s.Radius = 1;
    s.ArcX = start.X;
    s.ArcY = start.Y;
    s.ArcAngle = startAngle(e.x, e.y, s.ArcCenterX, s.ArcCenterY, s.Radius);
    s.ArcState = 2;
    // Each arc counts its own sides towards the closing rule.
    s.ArcStepCount = 0;
}

// Everything since the centre was placed goes; the centre stays.
void ArcTool::undoArc() {
    DesignerState& s = state();
    s.VertexCount = std::min(s.ArcBaseCount, s.VertexCount);
    s.resizeVertices(s.VertexCount);
    designer().Refurbish();
    s.ArcState = 1;
    s.ArcDirection = 0;
}

void ArcTool::move(const PointerInput& e) {
    const DesignerState& s = state();
    if (s.ShapeClosed || e.button == 0 || s.ArcState != 3 || s.ArcDirection == 0) return;
    step();
}

void ArcTool::step() {
    DesignerState& s = state();
    // An inward spiral ends when its radius would reach nothing.
    if (s.ArcRadiusStep + s.Radius > 0) {
        s.Radius += s.ArcRadiusStep;
    } else {
        finishArc();
        return;
    }
    const double sign = s.ArcDirection == 1 ? 1.0 : -1.0;
    if (s.ArcSides != 0) {
        s.ArcAngle += sign * (kFullTurn / s.ArcSides);
        // A plain arc of so many sides ends after a full turn.
        if (s.ArcRadiusStep == 0) {
            if (s.ArcStepCount >= s.ArcSides) {
                s.ArcStepCount = 0;
                finishArc();
                return;
            }
            s.ArcStepCount += 1;
        }
    } else {
        // Chords of about sqrt(Radius) pixels.
        s.ArcAngle += sign / std::sqrt(s.Radius);
    }
    const POINTAPI from{s.ArcX, s.ArcY};
    s.ArcX = nearest(std::floor(std::cos(s.ArcAngle) * s.Radius) + s.ArcCenterX);
    s.ArcY = nearest(std::floor(std::sin(s.ArcAngle) * s.Radius) + s.ArcCenterY);
    // From the arc's last point, wherever a redraw has left the pen.
    canvas().Line(from.X, from.Y, s.ArcX, s.ArcY);
    s.commitPendingPoint();
    chainGrew(2);
}

void ArcTool::release(const PointerInput& e) {
    DesignerState& s = state();
    if (s.ShapeClosed) return;
    if (e.button == Button::Right) {
        designer().Refurbish();
        s.AnchorX = kNoCentre;
    } else if (s.ArcState == 2) {
        s.ArcState = 3;
        float x = e.x, y = e.y;
        ShowArcOption(x, y);
    }
}

void ArcTool::ShowArcOption(float& x, float& y) {
    const ScreenMetrics screen = designer().screenMetrics();
    const int32_t top = state().CanvasTop;
    const double width = static_cast<double>(screen.widthTwips) / screen.twipsPerPixelX;
    if (x < 35) x = 35;
    else if (static_cast<float>(width - 35) < x) x = static_cast<float>(width - 35);
    if (y < top + 20) {
        y = static_cast<float>(top + 20);
    } else {
        const double height = static_cast<double>(screen.heightTwips) / screen.twipsPerPixelY;
        if (static_cast<float>(height - 18 - top) < y) y = static_cast<float>(height - 18 - top);
    }
    designer().moveArcButton(1, x - 35.0, y - 18.0);
    designer().moveArcButton(2, x, y - 18.0);
    designer().moveArcButton(3, x - 35.0, y + 17.0);
    designer().showArcButtons(true);
}

// The hint goes where the guide text starts; the pen returns to the start
// point, where the first step's segment begins.
void ArcTool::showHint() {
    Canvas& c = canvas();
    const double x = c.CurrentX, y = c.CurrentY;
    c.CurrentX = 100;
    c.CurrentY = 100;
    c.Print("请按住鼠标左键并缓慢移动鼠标画弧");
    c.CurrentX = x;
    c.CurrentY = y;
}

void ArcTool::chooseDirection(int32_t direction) {
    designer().showArcButtons(false);
    state().ArcDirection = direction;
    showHint();
}

void ArcTool::RLArrow(const ArcOptions& options) {
    DesignerState& s = state();
    s.ArcDirection = options.ArcOptDirection;
    designer().showArcButtons(false);
    s.ArcRadiusStep = options.ArcOptRadiusStep;
    s.ArcSides = options.ArcOptSides;
    showHint();
}

}  // namespace framlet
