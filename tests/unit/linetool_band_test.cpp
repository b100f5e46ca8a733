// The Line tool: the rubber band's states on screen, undo with the right
// button, the toolbar's pointer event and the vertex storage.
#include <gtest/gtest.h>

#include <random>

#include "support/ToolReplay.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kWhite = RGB(255, 255, 255);

// A cleared canvas (F5 on an empty shape) to start from.
struct LineToolTest : ::testing::Test {
    DesignerHarness d{1024, 768};
    void SetUp() override {
        d.key(Key::F5);
        clean = d.pixels();
    }
    std::vector<uint32_t> clean;
    int changed() { return differingPixels(d.pixels(), clean); }
};

}  // namespace

TEST_F(LineToolTest, BandIdleArmedShowingOnScreen) {
    DesignerState& s = d.state();
    // Idle: a move records nothing on screen and zeroes the band's end.
    s.PointerX = 7;
    d.move(200, 200);
    EXPECT_EQ(changed(), 0);
    EXPECT_EQ(s.PointerX, 0);
    EXPECT_EQ(s.PointerY, 0);

    // The first click adds vertex 0 and enables "Wrong"; nothing is drawn yet.
    d.click(200, 200);
    EXPECT_EQ(s.VertexCount, 1);
    EXPECT_TRUE(s.RubberBandOn);
    EXPECT_TRUE(s.RubberBandErased);
    EXPECT_EQ(d.phaseButtons(), "00001");
    EXPECT_EQ(changed(), 0);

    // Armed -> Showing: the band is drawn from the anchor, end pixel left out.
    d.move(300, 250);
    EXPECT_FALSE(s.RubberBandErased);
    EXPECT_EQ(changed(), 100);
    EXPECT_EQ(d.canvas().Point(200, 200), kBlack);
    EXPECT_EQ(d.canvas().Point(250, 225), kBlack);
    EXPECT_EQ(d.canvas().Point(300, 250), kWhite);

    // Showing: the old band goes, the new one comes.
    d.move(200, 320);
    EXPECT_EQ(changed(), 120);
    EXPECT_EQ(d.canvas().Point(250, 225), kWhite);
    EXPECT_EQ(d.canvas().Point(200, 319), kBlack);
    EXPECT_EQ(s.PointerX, 200);
    EXPECT_EQ(s.PointerY, 320);

    // A click keeps the band as the new edge; the next band starts there.
    d.click(200, 320);
    EXPECT_EQ(changed(), 120);
    d.move(260, 320);
    EXPECT_EQ(changed(), 180);
    EXPECT_EQ(d.canvas().Point(200, 320), kBlack);
    EXPECT_EQ(d.canvas().Point(259, 320), kBlack);
}

TEST_F(LineToolTest, RightButtonTakesBackTheLastVertex) {
    DesignerState& s = d.state();
    d.polygon({{200, 200}, {200, 320}});
    d.move(260, 320);
    ASSERT_EQ(changed(), 180);

    // Edge and band are erased; the band is erased from its free end, which
    // leaves that one pixel inverted.
    d.click(260, 320, Button::Right);
    EXPECT_EQ(s.VertexCount, 1);
    EXPECT_EQ(s.Vertices.size(), 2u) << "the undo leaves one element beyond the count";
    EXPECT_EQ(s.AnchorX, 200);
    EXPECT_EQ(s.AnchorY, 200);
    EXPECT_TRUE(s.RubberBandOn);
    EXPECT_TRUE(s.RubberBandErased);
    EXPECT_EQ(changed(), 1);
    EXPECT_EQ(d.canvas().Point(260, 320), kBlack);
    EXPECT_EQ(d.phaseButtons(), "00001");

    // Armed again: the next move draws a fresh band from vertex 0.
    d.move(300, 200);
    EXPECT_EQ(changed(), 101);

    // Taking back the only vertex empties the shape and redraws.
    d.form.calls.clear();
    d.click(300, 200, Button::Right);
    EXPECT_EQ(s.VertexCount, 0);
    EXPECT_FALSE(s.RubberBandOn);
    EXPECT_TRUE(s.RubberBandErased);
    EXPECT_EQ(d.phaseButtons(), "00000");
    EXPECT_EQ(d.form.calls, std::vector<std::string>{"Refurbish"});
    EXPECT_EQ(changed(), 0);

    // Nothing left to take back: no change, no redraw.
    d.form.calls.clear();
    d.click(300, 200, Button::Right);
    EXPECT_TRUE(d.form.calls.empty());
    EXPECT_EQ(s.VertexCount, 0);
    // The middle button adds nothing.
    d.click(300, 200, Button::Middle);
    EXPECT_EQ(s.VertexCount, 0);
}

TEST_F(LineToolTest, UndoDisablesRightBelowThreeVertices) {
    d.polygon({{100, 100}, {300, 100}, {300, 300}});
    EXPECT_EQ(d.phaseButtons(), "00011");
    d.polygon({{100, 300}});
    EXPECT_EQ(d.phaseButtons(), "00011");
    d.click(100, 300, Button::Right);  // 4 -> 3
    EXPECT_EQ(d.phaseButtons(), "00011");
    d.click(100, 300, Button::Right);  // 3 -> 2
    EXPECT_EQ(d.phaseButtons(), "00001");
    EXPECT_EQ(d.state().VertexCount, 2);
}

TEST_F(LineToolTest, VertexStorageFollowsTheClicks) {
    DesignerState& s = d.state();
    d.moveAndClick(10.5f, 20.5f);   // halves go to the even neighbour
    d.moveAndClick(11.5f, 21.4f);
    ASSERT_EQ(s.VertexCount, 2);
    EXPECT_EQ(s.Vertices.size(), 2u) << "a click leaves exactly VertexCount elements";
    EXPECT_EQ(s.Vertices[0], (POINTAPI{10, 20}));
    EXPECT_EQ(s.Vertices[1], (POINTAPI{12, 21}));
    EXPECT_EQ(s.AnchorX, 12);
    EXPECT_EQ(s.AnchorY, 21);
    // The press records its x for the drag test whatever the button.
    d.press(33.5f, 40, Button::Right);
    EXPECT_EQ(s.PressX, 34);
    EXPECT_FALSE(s.LeftPressed);
    d.press(50, 40, Button::Middle);
    EXPECT_FALSE(s.LeftPressed) << "the middle button leaves the flag alone";
    EXPECT_EQ(s.PressX, 50);
}

TEST_F(LineToolTest, ToolbarPointerPinsTheBandToTheCanvasTop) {
    DesignerState& s = d.state();
    // Idle over the toolbar: the band's end goes to (0, CanvasTop).
    d.form.Toolbar1->raiseMouseMove(0, 0, 4500, 100);
    EXPECT_EQ(s.PointerX, 0);
    EXPECT_EQ(s.PointerY, 29);
    EXPECT_EQ(changed(), 0);

    d.moveAndClick(200, 200);
    d.move(250, 250);
    // x in twips over a fixed 15; the toolbar's y plays no part.
    d.form.Toolbar1->raiseMouseMove(0, 0, 3010, 7);
    EXPECT_EQ(s.PointerX, 201);
    EXPECT_EQ(s.PointerY, 29);
    EXPECT_EQ(d.canvas().Point(201, 30), kBlack);
    EXPECT_EQ(d.canvas().Point(225, 225), kWhite) << "the canvas band was not erased";

    // Back on the canvas the pinned band is erased at its stored end.
    d.move(250, 250);
    EXPECT_EQ(changed(), 50);
    EXPECT_EQ(d.canvas().Point(201, 30), kWhite);

    // Not for a closed shape, nor for another tool.
    d.state().DrawTool = ToolId::FreeHand;
    d.form.Toolbar1->raiseMouseMove(0, 0, 6000, 7);
    EXPECT_EQ(s.PointerX, 250);
}

TEST(LineToolSecondRow, SecondToolbarForwardsItsPointerEvents) {
    DesignerHarness d(799, 600);
    d.key(Key::F5);
    d.moveAndClick(100, 300);
    d.move(120, 300);
    d.form.Toolbar2->raiseMouseMove(0, 0, 1500, 200);
    EXPECT_EQ(d.state().PointerX, 100);
    EXPECT_EQ(d.state().PointerY, 52);
    EXPECT_EQ(d.canvas().Point(100, 200), RGB(0, 0, 0));
}

TEST_F(LineToolTest, ClosedShapeIgnoresMovesAndReleasesButNotPresses) {
    DesignerState& s = d.state();
    d.polygon({{100, 100}, {300, 100}, {300, 300}});
    d.key(Key::Return);
    ASSERT_TRUE(s.ShapeClosed);
    const auto closed = d.pixels();
    d.move(500, 500);
    d.click(500, 500);
    d.click(500, 500, Button::Right);
    EXPECT_EQ(d.pixels(), closed);
    EXPECT_EQ(s.VertexCount, 3);
    EXPECT_EQ(s.PressX, 500);
}

TEST_F(LineToolTest, DoubleClickAppendsThenCloses) {
    DesignerState& s = d.state();
    d.polygon({{100, 100}, {300, 100}});
    d.move(300, 300);
    d.doubleClick(300, 300);
    EXPECT_TRUE(s.ShapeClosed);
    EXPECT_EQ(s.VertexCount, 3) << "the second release of a double-click is ignored";

    // With a single vertex the double-click cannot close: the second release
    // appends the point once more.
    DesignerHarness e;
    e.polygon({{100, 100}});
    e.move(300, 300);
    e.doubleClick(300, 300);
    EXPECT_FALSE(e.state().ShapeClosed);
    ASSERT_EQ(e.state().VertexCount, 3);
    EXPECT_EQ(e.state().Vertices[1], e.state().Vertices[2]);
    EXPECT_EQ(e.phaseButtons(), "00011");
}

TEST_F(LineToolTest, LineDrawAfterAnotherToolBringsTheBandBack) {
    DesignerState& s = d.state();
    d.polygon({{100, 100}, {300, 120}});
    d.move(250, 300);
    d.form.FreeDraw();
    EXPECT_EQ(d.toolButtonsPressed(), "0100");
    d.form.LineDraw();
    EXPECT_EQ(d.toolButtonsPressed(), "1000");
    EXPECT_EQ(s.DrawTool, ToolId::Line);
    EXPECT_EQ(s.AnchorX, 300);
    EXPECT_EQ(s.AnchorY, 120);
    // The redrawn band is erased exactly by the next move: the canvas then
    // matches a fresh full redraw.
    d.move(400, 400);
    const auto moved = d.pixels();
    d.key(Key::F5);
    EXPECT_EQ(moved, d.pixels());
}

// Random clicks, moves and undos: after every step but an undo (whose erase
// from the free end may leave a pixel) the canvas shows the chain and the
// band as a full redraw draws them. The full redraw also inverts vertex 0 a
// second time with its PSet, so that pixel is left out.
TEST_F(LineToolTest, SeededRandomDrawingMatchesTheFullRedraw) {
    auto at = [](std::mt19937& rng) {
        std::uniform_int_distribution<int> x(40, 1000), y(40, 740);
        return POINTAPI{x(rng), y(rng)};
    };
    bool undone = false;
    const std::vector<ReplayAction> actions = {
        {"move", 6, [&](DesignerHarness& h, std::mt19937& rng) {
             const POINTAPI p = at(rng);
             h.move(p.X, p.Y);
             undone = false;
         }},
        {"click", 3, [&](DesignerHarness& h, std::mt19937& rng) {
             const POINTAPI p = at(rng);
             h.moveAndClick(p.X, p.Y);
             undone = false;
         }},
        {"undo", 1, [&](DesignerHarness& h, std::mt19937& rng) {
             const POINTAPI p = at(rng);
             h.move(p.X, p.Y);
             h.click(p.X, p.Y, Button::Right);
             undone = true;
         }},
    };
    const int compared = replayTool(d, 20240611, 300, actions, [&](const DesignerHarness& h) {
        return ReplayCheck{!undone, {h.form.state.Vertices[0]}, true};
    }, "linetool_random");
    EXPECT_GT(compared, 200);
}
