// The Arc tool: centre, start point and direction; one step per move with a
// button held, automatic or by sides, circles and spirals with their stop
// rules; undo to the centre; the option buttons and the options dialog.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ToolReplay.h"
#include "tools/ArcOptionsDialog.h"
#include "platform/Numeric.h"
#include "platform/controls/OptionButton.h"
#include "tools/ArcTool.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

struct ArcToolTest : ::testing::Test {
    DesignerHarness d{1024, 768};
    DesignerState& s = d.state();
    void SetUp() override { d.key('A'); }
    // Centre, start press and release, and a direction: ready to sweep.
    void startArc(POINTAPI centre, POINTAPI start, int direction = 1) {
        d.click(static_cast<float>(centre.X), static_cast<float>(centre.Y));
        d.click(static_cast<float>(start.X), static_cast<float>(start.Y));
        (direction == 1 ? d.form.Command1 : d.form.Command2)->press();
    }
    // One move with the left button held: one step.
    void steps(int n) {
        for (int i = 0; i < n; ++i) d.move(300, 300, Button::Left);
    }
    std::vector<POINTAPI> shape() const { return {s.Vertices.begin(), s.Vertices.begin() + s.VertexCount}; }
    bool buttonsShown() const {
        return d.form.Command1->Visible() && d.form.Command2->Visible() && d.form.Command3->Visible();
    }
};

}  // namespace

TEST_F(ArcToolTest, AnAutomaticStepFromAStartAboveTheCentre) {
    d.click(100, 100);
    EXPECT_EQ(s.ArcState, 1);
    EXPECT_EQ(s.ArcCenterX, 100);
    d.press(100, 60);
    EXPECT_EQ(s.ArcState, 2);
    EXPECT_DOUBLE_EQ(s.Radius, 40);
    EXPECT_NEAR(s.ArcAngle, 4.712388873205104, 1e-12);
    EXPECT_EQ(s.VertexCount, 0) << "the start point is pending";
    EXPECT_EQ(s.Vertices[0], (POINTAPI{100, 60}));
    d.release(100, 60);
    EXPECT_EQ(s.ArcState, 3);
    EXPECT_TRUE(buttonsShown());
    steps(1);
    EXPECT_EQ(s.VertexCount, 0) << "no direction yet: moves add nothing";
    d.form.Command1->press();
    EXPECT_FALSE(buttonsShown());
    EXPECT_EQ(s.ArcDirection, 1);
    steps(1);
    EXPECT_NEAR(s.ArcAngle, 4.870502756213522, 1e-12);
    EXPECT_EQ(s.VertexCount, 1);
    EXPECT_EQ(s.Vertices[0], (POINTAPI{100, 60}));
    EXPECT_EQ(s.Vertices[1], (POINTAPI{106, 60})) << "the new point is pending";
    EXPECT_EQ(s.ArcX, 106);
    EXPECT_EQ(s.ArcY, 60);
}

TEST_F(ArcToolTest, FourSidesMakeAFullTurnOfFivePoints) {
    s.ArcSides = 4;
    startArc({200, 200}, {250, 200});
    EXPECT_DOUBLE_EQ(s.ArcAngle, 0);
    steps(4);
    EXPECT_EQ(s.ArcState, 3);
    steps(1);  // finds the count at the sides and finishes
    EXPECT_EQ(s.ArcState, 0);
    EXPECT_EQ(shape(), (std::vector<POINTAPI>{{250, 200}, {200, 249}, {150, 200}, {199, 150}, {249, 199}}));
    EXPECT_EQ(s.ArcStepCount, 0);
    steps(3);
    EXPECT_EQ(s.VertexCount, 5) << "the arc is over";
}

TEST_F(ArcToolTest, ButtonsFollowTheCountOfAnArcOnAnEmptyShape) {
    startArc({500, 400}, {560, 400});
    const std::vector<std::string> expected = {"00000", "00001", "00011"};
    for (int i = 0; i < 3; ++i) {
        steps(1);
        EXPECT_EQ(s.VertexCount, i + 1);
        EXPECT_EQ(d.phaseButtons(), expected[static_cast<size_t>(i)]);
    }
}

TEST(ArcStartAngle, EdgesOfTheArcCosine) {
    constexpr double kHalfPi = 1.5707963267948966;
    struct Case { const char* where; double x, y; double radius; double angle; };
    for (const Case k : {Case{"right", 150, 100, 50, 0}, Case{"left", 50, 100, 50, 3.1415926},
                         Case{"below", 100, 150, 50, kHalfPi}, Case{"above", 100, 50, 50, 3.1415926 * 2 - kHalfPi},
                         Case{"on the centre", 100, 100, 1, kHalfPi},
                         // At a scale factor of 2 a pointer can lie beyond the floored radius.
                         Case{"a little beyond on the right", 150.5, 100, 50, 0},
                         Case{"a little beyond on the left", 49.5, 100, 50, 3.1415926}}) {
        SCOPED_TRACE(k.where);
        const double angle = ArcTool::startAngle(k.x, k.y, 100, 100, k.radius);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, k.angle, 1e-9);
    }
}

TEST_F(ArcToolTest, AStartOnTheCentreHasRadiusOne) {
    d.click(300, 300);
    d.press(300, 300);
    EXPECT_DOUBLE_EQ(s.Radius, 1);
    EXPECT_NEAR(s.ArcAngle, 1.5707963267948966, 1e-12);
}

TEST_F(ArcToolTest, AnInwardSpiralStopsBeforeItsRadiusReachesNothing) {
    s.ArcRadiusStep = -5;
    startArc({300, 300}, {312, 300});
    steps(2);
    EXPECT_DOUBLE_EQ(s.Radius, 2);
    EXPECT_EQ(s.VertexCount, 2);
    steps(1);
    EXPECT_EQ(s.ArcState, 0);
    EXPECT_EQ(s.VertexCount, 3) << "the last point is counted, the move adds none";
    // With sides and a step the closing rule does not apply: it goes on.
    DesignerHarness e;
    e.key('A');
    e.state().ArcSides = 4;
    e.state().ArcRadiusStep = 3;
    e.click(300, 300);
    e.click(350, 300);
    e.form.Command2->press();
    for (int i = 0; i < 12; ++i) e.move(0, 0, Button::Right);
    EXPECT_EQ(e.state().ArcState, 3);
    EXPECT_EQ(e.state().VertexCount, 12) << "any button held steps";
    EXPECT_DOUBLE_EQ(e.state().Radius, 50 + 12 * 3);
}

TEST_F(ArcToolTest, RightPressUndoesTheArcThenDropsTheCentre) {
    d.key('L');
    d.polygon({{100, 100}, {200, 100}});
    d.key('A');
    d.key(Key::F5);
    const auto before = d.pixels();
    startArc({400, 400}, {450, 400});
    steps(5);
    ASSERT_EQ(s.VertexCount, 7);
    d.press(300, 300, Button::Right);
    EXPECT_EQ(s.VertexCount, 2);
    EXPECT_EQ(s.ArcState, 1);
    EXPECT_EQ(s.ArcDirection, 0);
    EXPECT_EQ(s.ArcCenterX, 400) << "the centre stays";
    d.release(300, 300, Button::Right);
    d.press(300, 300, Button::Right);
    EXPECT_EQ(s.ArcState, 0);
    EXPECT_EQ(s.ArcCenterX, kNoCentre);
    d.release(300, 300, Button::Right);
    EXPECT_EQ(d.pixels(), before);
}

TEST_F(ArcToolTest, TheOptionButtonsStayClearOfTheScreenEdges) {
    struct Case { float x, y; float cx, cy; };
    // [35, 1024 - 35] across, [29 + 20, 768 - 18 - 29] down.
    for (const Case k : {Case{500, 400, 500, 400}, Case{5, 30, 35, 49}, Case{1020, 760, 989, 721},
                         Case{989, 721, 989, 721}, Case{34.5f, 48.5f, 35, 49}}) {
        SCOPED_TRACE(::testing::Message() << k.x << "," << k.y);
        DesignerHarness e;
        e.key('A');
        e.click(512, 384);
        e.press(k.x, k.y);
        e.release(k.x, k.y);
        const int tpp = 15;
        EXPECT_EQ(e.form.Command1->Left(), nearest((k.cx - 35) * tpp));
        EXPECT_EQ(e.form.Command1->Top(), nearest((k.cy - 18) * tpp));
        EXPECT_EQ(e.form.Command2->Left(), nearest(k.cx * tpp));
        EXPECT_EQ(e.form.Command2->Top(), nearest((k.cy - 18) * tpp));
        EXPECT_EQ(e.form.Command3->Left(), nearest((k.cx - 35) * tpp));
        EXPECT_EQ(e.form.Command3->Top(), nearest((k.cy + 17) * tpp));
        EXPECT_TRUE(e.form.Command3->Visible());
    }
}

TEST_F(ArcToolTest, ADirectionPrintsTheHintAndKeepsThePenOnTheStart) {
    startArc({500, 400}, {560, 400}, 2);
    EXPECT_EQ(s.ArcDirection, 2);
    int hint = 0;
    for (int y = 100; y < 125; ++y)
        for (int x = 100; x < 400; ++x) hint += d.canvas().Point(x, y) != RGB(255, 255, 255);
    EXPECT_GT(hint, 100);
    EXPECT_EQ(d.canvas().CurrentX, 560);
    EXPECT_EQ(d.canvas().CurrentY, 400);
    steps(1);
    EXPECT_LT(s.ArcY, 400) << "counter-clockwise turns upwards from the right";
}

TEST_F(ArcToolTest, TheOptionsDialogTakesOverDirectionStepAndSides) {
    startArc({300, 300}, {312, 300});
    d.press(0, 0, Button::Right);  // undo: back to the centre
    d.release(0, 0, Button::Right);
    d.click(312, 300);
    ASSERT_TRUE(buttonsShown());
    d.host.onModal = [](Form& form) {
        auto& dialog = static_cast<ArcOptionsDialog&>(form);
        dialog.Option2->setValue(true);
        dialog.Option4->setValue(true);
        dialog.Text2->typeText("5");
        dialog.Command1->press();
    };
    d.form.Command3->press();
    ASSERT_EQ(d.host.modalShows, std::vector<std::string>{"Form3"});
    EXPECT_EQ(d.form.calls.back(), "RLArrow");
    EXPECT_EQ(d.form.arcOptions.ArcOptDirection, 2);
    EXPECT_DOUBLE_EQ(d.form.arcOptions.ArcOptRadiusStep, -5);
    EXPECT_EQ(s.ArcDirection, 2);
    EXPECT_DOUBLE_EQ(s.ArcRadiusStep, -5);
    EXPECT_FALSE(buttonsShown());
    steps(3);
    EXPECT_EQ(s.ArcState, 0) << "radius 12: two steps, then the spiral ends";
    EXPECT_EQ(s.VertexCount, 3);

    // Cancel leaves the buttons and no direction.
    d.click(400, 300);
    d.click(450, 300);
    d.host.onModal = [](Form& form) { form.dispatchKeyDown(Key::Escape, 0); };
    d.form.Command3->press();
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(s.ArcDirection, 0);
    steps(2);
    EXPECT_EQ(s.VertexCount, 3);
}

// A double-click or a tool switch with only a centre placed used to count
// (ArcX, ArcY) anyway: (0, 0), or the last arc's point once more.
TEST_F(ArcToolTest, ACentreAloneLeavesNoPointToCount) {
    d.click(500, 400);
    d.form.Form_DblClick();
    EXPECT_EQ(s.VertexCount, 0);
    d.click(500, 400);
    d.key('L');
    EXPECT_EQ(s.VertexCount, 0);
    EXPECT_EQ(d.phaseButtons(), "00000");
    // An arc of one step ended by a double-click is a shape of two vertices,
    // which Cancel can discard.
    d.key('A');
    startArc({500, 400}, {560, 400});
    steps(1);
    d.form.Form_DblClick();
    EXPECT_EQ(s.VertexCount, 2);
    EXPECT_EQ(d.phaseButtons(), "00001");
}

TEST_F(ArcToolTest, EndingsCountThePendingPoint) {
    // Double-click: the arc ends, the shape stays open.
    startArc({500, 400}, {560, 400});
    steps(2);
    d.form.Form_DblClick();
    EXPECT_EQ(s.ArcState, 0);
    EXPECT_EQ(s.VertexCount, 3);
    EXPECT_FALSE(s.ShapeClosed);
    // Closing: the last point joins the shape.
    d.click(500, 400);
    d.click(600, 400);
    d.form.Command1->press();
    steps(2);
    d.form.DrawOK();
    EXPECT_TRUE(s.ShapeClosed);
    EXPECT_EQ(s.VertexCount, 6);
    EXPECT_EQ(s.lastVertex(), (POINTAPI{s.ArcX, s.ArcY}));
    // Switching to the Line tool keeps the arc's last point.
    DesignerHarness e;
    e.key('A');
    e.click(500, 400);
    e.click(560, 400);
    e.form.Command1->press();
    for (int i = 0; i < 2; ++i) e.move(0, 0, Button::Left);
    e.key('L');
    EXPECT_EQ(e.state().VertexCount, 3);
    EXPECT_EQ(e.state().ArcState, 0);
    EXPECT_FALSE(e.form.Command1->Visible());
}

// Five Line clicks, A, a centre, Ctrl+Z and a right click used to give five
// vertices at (0, 0): the undo restored the count the centre had recorded.
TEST_F(ArcToolTest, UndoNeverRaisesTheCountAndNeedsACentre) {
    d.key('L');
    d.polygon({{100, 100}, {200, 100}, {200, 200}, {100, 200}, {150, 250}});
    d.key('A');
    d.click(400, 400);
    d.key('Z', Shift::Ctrl);
    d.click(300, 300, Button::Right);
    EXPECT_EQ(s.VertexCount, 0);
    EXPECT_EQ(s.ArcState, 0);
    // A centre recorded with more vertices than remain gives no more back.
    d.click(400, 400);
    s.ArcBaseCount = 9;
    d.click(450, 400);
    d.form.Command1->press();
    steps(3);
    d.press(300, 300, Button::Right);
    EXPECT_EQ(s.VertexCount, 3);
}

// A right click used to take the arc out of a closed, exportable shape.
TEST_F(ArcToolTest, AClosedShapeIgnoresArcPresses) {
    startArc({500, 400}, {560, 400});
    steps(3);
    d.key(Key::Return);
    ASSERT_TRUE(s.ShapeClosed);
    const auto closed = d.pixels();
    d.click(300, 300, Button::Right);
    d.click(300, 300);
    EXPECT_EQ(s.VertexCount, 4);
    EXPECT_EQ(d.pixels(), closed);
    EXPECT_FALSE(buttonsShown());
}

// A 4-sided arc ended early used to leave its count behind, so the next arc
// stopped at its third move.
TEST_F(ArcToolTest, EachArcCountsItsOwnSides) {
    s.ArcSides = 4;
    startArc({500, 400}, {560, 400});
    steps(2);
    d.form.Form_DblClick();
    d.click(500, 400);  // a centre again
    d.click(600, 400);
    d.form.Command1->press();
    steps(4);
    EXPECT_EQ(s.ArcState, 3);
    steps(1);
    EXPECT_EQ(s.ArcState, 0);
}

// The buttons used to stay on the canvas under another tool.
TEST_F(ArcToolTest, TheButtonsHideWhenTheArcEnds) {
    struct Case { const char* how; std::function<void(DesignerHarness&)> end; };
    const Case cases[] = {
        {"double-click", [](DesignerHarness& h) { h.form.Form_DblClick(); }},
        {"Line", [](DesignerHarness& h) { h.key('L'); }},
        {"FreeHand", [](DesignerHarness& h) { h.key('F'); }},
        {"Circle", [](DesignerHarness& h) { h.key('E'); }},
        {"Cancel", [](DesignerHarness& h) { h.key('Z', Shift::Ctrl); }},
        {"right press", [](DesignerHarness& h) { h.press(10, 40, Button::Right); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        DesignerHarness e;
        e.key('A');
        e.click(500, 400);
        e.click(560, 400);
        ASSERT_TRUE(e.form.Command1->Visible());
        e.host.msgBoxAnswers.push_back(MsgBoxResult::No);
        k.end(e);
        EXPECT_FALSE(e.form.Command1->Visible());
        EXPECT_FALSE(e.form.Command3->Visible());
    }
}

// After a redraw the next step used to start at (0, 0) or the last grid dot.
TEST_F(ArcToolTest, AStepAfterARedrawStartsAtTheArcsLastPoint) {
    d.form.Check2->setValue(1);
    startArc({500, 400}, {560, 400});
    steps(1);
    d.key(Key::F5);
    const auto redrawn = d.pixels();
    const POINTAPI from{s.ArcX, s.ArcY};
    steps(1);
    DesignerHarness e;
    e.form.Check2->setValue(1);
    e.form.state = s;
    e.form.state.VertexCount -= 1;
    e.form.Refurbish();
    e.canvas().Line(from.X, from.Y, s.ArcX, s.ArcY);
    EXPECT_EQ(d.pixels(), e.pixels());
    EXPECT_NE(d.pixels(), redrawn);
}

TEST_F(ArcToolTest, SeededRandomArcsMatchTheFullRedraw) {
    std::uniform_int_distribution<int> x(100, 900), y(100, 700), sides(0, 8), pick(0, 2);
    // A new centre leaves the old one's cross until the next redraw.
    std::vector<POINTAPI> oldCrosses;
    const std::vector<ReplayAction> actions = {
        {"arc", 2, [&](DesignerHarness& h, std::mt19937& rng) {
             const DesignerState& t = h.state();
             if (t.ArcState == 0 && t.ArcCenterX != kNoCentre)
                 for (int i = -3; i <= 3; ++i) {
                     oldCrosses.push_back({t.ArcCenterX + i, t.ArcCenterY});
                     oldCrosses.push_back({t.ArcCenterX, t.ArcCenterY + i});
                 }
             h.state().ArcSides = sides(rng) < 3 ? 0 : sides(rng) + 3;
             h.state().ArcRadiusStep = pick(rng) == 0 ? -2 : pick(rng) == 1 ? 0 : 1;
             const float cx = static_cast<float>(x(rng)), cy = static_cast<float>(y(rng));
             h.click(cx, cy);
             h.click(cx + static_cast<float>(x(rng)) / 10, cy);
             (pick(rng) ? h.form.Command1 : h.form.Command2)->press();
         }},
        {"steps", 6, [&](DesignerHarness& h, std::mt19937& rng) {
             for (int i = x(rng) / 20; i > 0; --i) h.move(0, 0, Button::Left);
         }},
        {"end", 2, [&](DesignerHarness& h, std::mt19937&) { h.form.Form_DblClick(); }},
        {"undo", 1, [&](DesignerHarness& h, std::mt19937&) {
             h.press(0, 0, Button::Right);
             h.release(0, 0, Button::Right);
         }},
    };
    // Compare between arcs (the pending point is on screen only as the tool
    // drew it). The start point's dot and the first step both set it, where
    // the redraw's chain sets it once; the direction's hint stays until the
    // next redraw.
    std::vector<POINTAPI> hint;
    for (int y = 95; y < 130; ++y)
        for (int x = 95; x < 520; ++x) hint.push_back({x, y});
    const int compared = replayTool(d, 4711, 300, actions, [&](const DesignerHarness& h) {
        const DesignerState& t = h.form.state;
        ReplayCheck c;
        c.compare = t.ArcState == 0 || t.ArcState == 1;
        c.exempt = hint;
        c.exempt.insert(c.exempt.end(), oldCrosses.begin(), oldCrosses.end());
        for (int32_t i = 0; i < t.VertexCount; ++i) c.exempt.push_back(t.Vertices[static_cast<size_t>(i)]);
        c.resync = c.compare;
        if (c.resync) oldCrosses.clear();
        return c;
    }, "arc_random");
    EXPECT_GT(compared, 30);
}
