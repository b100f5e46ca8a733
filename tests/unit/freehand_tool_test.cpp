// The FreeHand tool: one vertex per reported move with the left button alone,
// strokes joined into one chain, the stroke marks and the undo of a stroke.
#include <gtest/gtest.h>

#include "support/ToolReplay.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

constexpr Color kBlack = RGB(0, 0, 0);

struct FreeHandTest : ::testing::Test {
    DesignerHarness d{1024, 768};
    DesignerState& s = d.state();
    void SetUp() override { d.key('F'); }
    // A stroke: press, one move per point with the left button held, release.
    void stroke(const std::vector<POINTAPI>& points) {
        d.press(static_cast<float>(points[0].X), static_cast<float>(points[0].Y));
        for (const POINTAPI& p : points) d.move(static_cast<float>(p.X), static_cast<float>(p.Y), Button::Left);
        d.release(static_cast<float>(points.back().X), static_cast<float>(points.back().Y));
    }
    std::vector<POINTAPI> shape() const { return {s.Vertices.begin(), s.Vertices.begin() + s.VertexCount}; }
};

}  // namespace

TEST_F(FreeHandTest, EveryLeftMoveAddsOneVertex) {
    EXPECT_EQ(s.DrawTool, ToolId::FreeHand);
    EXPECT_EQ(d.toolButtonsPressed(), "0100");
    d.press(100, 100);
    EXPECT_EQ(s.VertexCount, 0) << "the press point is never a vertex";
    d.move(100.4f, 100.6f, Button::Left);
    EXPECT_EQ(s.VertexCount, 1);
    EXPECT_EQ(s.Vertices[0], (POINTAPI{100, 101}));
    EXPECT_EQ(d.canvas().Point(100, 101), kBlack) << "the first point is a single dot";
    EXPECT_EQ(d.phaseButtons(), "00001");
    d.move(110, 101, Button::Left);
    EXPECT_EQ(d.phaseButtons(), "00001");
    // The same place twice is two vertices: moves count, not distances.
    d.move(110, 101, Button::Left);
    EXPECT_EQ(s.VertexCount, 3);
    EXPECT_EQ(d.phaseButtons(), "00011");
    EXPECT_EQ(s.PointerX, 110) << "the vertex before the last one, for the Line tool";
    // No button, the right one, or left and right together: nothing.
    for (int buttons : {0, Button::Right, Button::Left | Button::Right, Button::Middle}) {
        d.move(200, 200, buttons);
        EXPECT_EQ(s.VertexCount, 3) << buttons;
    }
    d.release(200, 200);
    EXPECT_EQ(d.canvas().Point(105, 101), kBlack);
    EXPECT_TRUE(s.RubberBandOn);
    EXPECT_FALSE(s.RubberBandErased);
}

TEST_F(FreeHandTest, StrokesJoinIntoOneChainAndTheRightButtonTakesBackTheLast) {
    stroke({{100, 100}, {120, 100}, {140, 100}});
    stroke({{140, 200}, {160, 200}});
    ASSERT_EQ(shape(), (std::vector<POINTAPI>{{100, 100}, {120, 100}, {140, 100}, {140, 200}, {160, 200}}));
    EXPECT_EQ(d.canvas().Point(140, 150), kBlack) << "the second stroke starts with a segment from the first's end";
    EXPECT_EQ(s.StrokeCount, 2);
    EXPECT_EQ(s.StrokeStarts, (std::vector<int32_t>{0, 3}));

    d.click(300, 300, Button::Right);
    EXPECT_EQ(shape(), (std::vector<POINTAPI>{{100, 100}, {120, 100}, {140, 100}}));
    EXPECT_EQ(s.StrokeCount, 1);
    EXPECT_EQ(d.canvas().Point(140, 150), RGB(255, 255, 255));
    EXPECT_EQ(d.phaseButtons(), "00011") << "the undo changes no button";

    // Its own mark and the first stroke's: back to where that stroke began.
    d.click(300, 300, Button::Right);
    EXPECT_EQ(s.VertexCount, 0);
    EXPECT_EQ(s.StrokeCount, 0);
}

TEST_F(FreeHandTest, AnEmptyStrokeIsUndoneAloneAndMixedShapesLoseTheToolsLaterVertices) {
    stroke({{100, 100}, {120, 100}});
    d.click(150, 150);  // press and release without moving: an empty stroke
    EXPECT_EQ(s.StrokeCount, 2);
    d.click(150, 150, Button::Right);
    EXPECT_EQ(s.VertexCount, 2) << "only the empty stroke goes";

    // Line vertices after the last FreeHand press go with that stroke.
    d.key('L');
    d.polygon({{300, 300}, {320, 330}});
    d.key('F');
    EXPECT_EQ(s.VertexCount, 4);
    d.click(400, 400, Button::Right);
    EXPECT_EQ(s.VertexCount, 0) << "the right press was the only mark: everything goes, Line vertices too";
}

TEST_F(FreeHandTest, ClosedShapesTakeMarksButNoVerticesAndNoUndo) {
    stroke({{100, 100}, {200, 100}, {200, 200}});
    d.form.Form_DblClick();
    ASSERT_TRUE(s.ShapeClosed);
    const auto closed = d.pixels();
    stroke({{300, 300}, {310, 310}});
    d.click(300, 300, Button::Right);
    EXPECT_EQ(s.VertexCount, 3);
    EXPECT_EQ(s.StrokeCount, 3) << "presses still mark";
    EXPECT_EQ(d.pixels(), closed);
}

// The marks go stale when other means remove vertices; an undo used to bring
// back vertices that were no longer there, as (0, 0) points.
TEST_F(FreeHandTest, AStaleMarkNeverBringsBackVertices) {
    stroke({{100, 100}, {120, 100}, {140, 100}, {160, 100}});
    stroke({{160, 200}, {180, 200}});  // a mark at 4
    d.key('Z', Shift::Ctrl);           // Wrong: all vertices go, the marks stay
    d.key('F');
    stroke({{300, 300}, {320, 300}});
    d.click(400, 400, Button::Right);  // back to the mark of the last stroke: 0
    EXPECT_EQ(s.VertexCount, 0);
    stroke({{300, 300}, {320, 300}});
    s.StrokeStarts[static_cast<size_t>(s.StrokeCount) - 1] = 50;  // a mark beyond the chain
    d.click(400, 400, Button::Right);
    EXPECT_EQ(s.VertexCount, 2) << "limited to the vertices present";
}

// Arc, a centre, then F and a drag used to start the shape at (0, 0): the
// pending arc point was counted although no arc was under way.
TEST_F(FreeHandTest, SelectingItCountsOnlyAPendingArcPoint) {
    d.key('A');
    d.click(500, 400);  // a centre, no start point
    d.key('F');
    stroke({{100, 100}, {120, 100}});
    EXPECT_EQ(shape(), (std::vector<POINTAPI>{{100, 100}, {120, 100}}));
    EXPECT_EQ(s.ArcState, 0);

    // With a start point placed, its point is kept.
    d.key('A');
    d.click(500, 400);  // a new centre
    d.press(560, 400);
    d.release(560, 400);
    ASSERT_EQ(s.ArcState, 3);
    d.key('F');
    EXPECT_EQ(s.ArcState, 0);
    EXPECT_EQ(s.lastVertex(), (POINTAPI{560, 400}));
}

TEST_F(FreeHandTest, SeededRandomStrokesMatchTheFullRedraw) {
    std::uniform_int_distribution<int> x(40, 1000), y(60, 740), step(-3, 3);
    float px = 500, py = 400;
    bool dragging = false;
    const std::vector<ReplayAction> actions = {
        {"press", 1, [&](DesignerHarness& h, std::mt19937& rng) {
             px = static_cast<float>(x(rng));
             py = static_cast<float>(y(rng));
             h.press(px, py);
             dragging = true;
         }},
        {"drag", 12, [&](DesignerHarness& h, std::mt19937& rng) {
             px += static_cast<float>(step(rng));
             py += static_cast<float>(step(rng));
             h.move(px, py, dragging ? Button::Left : 0);
         }},
        {"release", 1, [&](DesignerHarness& h, std::mt19937&) {
             h.release(px, py);
             dragging = false;
         }},
        {"undo", 1, [&](DesignerHarness& h, std::mt19937&) {
             h.click(px, py, Button::Right);
             dragging = false;
         }},
    };
    // The first point's dot and the chain's first segment both set vertex 0,
    // as the redraw's dot and chain do; only the joints of a redraw differ
    // where a stroke started from a redrawn pen, so compare without resync.
    const int compared = replayTool(d, 7, 600, actions, [](const DesignerHarness&) {
        return ReplayCheck{true, {}, false};
    }, "freehand_random");
    EXPECT_EQ(compared, 600);
}
