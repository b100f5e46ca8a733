#pragma once
// The Arc tool: a centre, a start point that fixes radius and start angle,
// then a direction; from there every move with a button held adds one step
// of a circular arc or a spiral. The pointer's position does not steer the
// arc, only the number of moves counts.
//
// From the start point on, the arc's current point (ArcX, ArcY) is kept in
// Vertices one element beyond the count (the pending point); each step counts
// it and keeps the new point there, and ending the arc counts the last one.
#include "tools/ArcOptions.h"
#include "tools/ChainTool.h"

namespace framlet {

class ArcTool : public ChainTool {
public:
    using ChainTool::ChainTool;

    int32_t id() const override { return ToolId::Arc; }
    // ArcDraw: the toolbar button "Arc", key A. An arc under way goes on.
    void select() override;
    void press(const PointerInput& e) override;
    void move(const PointerInput& e) override;
    void release(const PointerInput& e) override;
    void doubleClick() override { finishArc(); }
    void beforeClose() override;
    void shapeDiscarded() override;

    // Ends the arc under way: its pending point becomes the last vertex. The
    // double-click, the stop rules and the Line and FreeHand selectors.
    void finishArc();
    // The direction buttons (1 clockwise, 2 counter-clockwise) and the
    // options dialog's OK, which takes over all three options.
    void chooseDirection(int32_t direction);
    void RLArrow(const ArcOptions& options);
    // Where the three buttons appear for a release at (x, y): kept clear of
    // the screen's edges, (x, y) being where the two direction buttons meet.
    void ShowArcOption(float& x, float& y);

    // The start angle for a start point at (x, y), in radians from +x,
    // growing clockwise on screen; radius is the floored distance.
    static double startAngle(double x, double y, int32_t centreX, int32_t centreY, double radius);

private:
    bool pointPending() const;
    void placeCentre(const PointerInput& e);
    void placeStart(const PointerInput& e);
    void undoArc();
    void step();
    void showHint();
};

}  // namespace framlet
