#pragma once
// The Circle tool: the whole shape becomes one axis-aligned ellipse, given by
// its centre (AnchorX, AnchorY) and a corner of its bounding box (PointerX,
// PointerY). The first left click sets the centre, a rubber ellipse follows
// the pointer, a second click far enough away completes it.
#include "tools/Tool.h"

namespace framlet {

class CircleTool : public Tool {
public:
    using Tool::Tool;

    int32_t id() const override { return ToolId::Circle; }
    // CircleDraw: the toolbar button "Circle", key E. Asks before it
    // discards a polygon.
    void select() override;
    void press(const PointerInput& e) override;
    void move(const PointerInput& e) override;
    void release(const PointerInput& e) override;
    void doubleClick() override { designer().DrawOK(); }
    void redrawMarks(Canvas& canvas) override;
    void shapeDiscarded() override;

    // The ellipse about the centre through the corner, with the inverting pen
    // (so drawing it again removes it); updates Radius. Nothing is drawn
    // while the corner is straight above or below the centre.
    static void drawEllipse(Canvas& canvas, DesignerState& s);

private:
    void becomeTheTool();
    // Whether the rubber ellipse of the last move is on screen: a full
    // redraw removes it, and the next move must not draw it a second time.
    bool rubberOnScreen_ = false;
};

}  // namespace framlet
