// The Circle tool: centre and corner clicks, the size test, the rubber
// ellipse, the question before a polygon is discarded, and the ellipse as the
// outputs take it.
#include <gtest/gtest.h>

#include "support/ToolReplay.h"
#include "tools/ChainTool.h"
#include "tools/CircleTool.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kWhite = RGB(255, 255, 255);

struct CircleToolTest : ::testing::Test {
    DesignerHarness d{1024, 768};
    DesignerState& s = d.state();
    void SetUp() override {
        d.key('E');
        d.key(Key::F5);
        clean = d.pixels();
    }
    std::vector<uint32_t> clean;
    // The picture of an ellipse about `centre` through `corner`, drawn on a clean canvas.
    std::vector<uint32_t> ellipseAlone(POINTAPI centre, POINTAPI corner, bool cross) {
        DesignerHarness e;
        e.key(Key::F5);
        if (cross) drawCentreCross(e.canvas(), centre.X, centre.Y);
        DesignerState t = e.state();
        t.AnchorX = centre.X;
        t.AnchorY = centre.Y;
        t.PointerX = corner.X;
        t.PointerY = corner.Y;
        CircleTool::drawEllipse(e.canvas(), t);
        return e.pixels();
    }
};

}  // namespace

TEST_F(CircleToolTest, CentreThenCornerCompletesAnEllipseLargeEnoughBothWays) {
    struct Case { int dx, dy; bool completes; };
    for (const Case k : {Case{10, 50, false}, Case{50, 10, false}, Case{11, 11, true}, Case{-11, -40, true},
                         Case{0, 30, false}}) {
        SCOPED_TRACE(::testing::Message() << k.dx << "," << k.dy);
        DesignerHarness e;
        e.key('E');
        e.moveAndClick(500, 400);
        EXPECT_EQ(e.state().AnchorX, 500);
        EXPECT_EQ(e.phaseButtons(), "00001");
        e.moveAndClick(static_cast<float>(500 + k.dx), static_cast<float>(400 + k.dy));
        EXPECT_EQ(e.state().ShapeClosed, k.completes);
        EXPECT_EQ(e.state().PointerX, 500 + k.dx) << "the corner keeps the press point";
        EXPECT_EQ(e.phaseButtons(), k.completes ? "11101" : "00001");
        EXPECT_EQ(e.toolButtonsEnabled(), k.completes ? "0000" : "1111");
    }
}

TEST_F(CircleToolTest, TheRubberEllipseFollowsThePointerAndStaysAsTheOutline) {
    d.moveAndClick(500, 400);
    // The centre's cross, nothing else yet.
    const auto withCross = d.pixels();
    EXPECT_EQ(d.canvas().Point(497, 400), kBlack);
    EXPECT_EQ(d.canvas().Point(504, 400), kWhite);
    d.move(560, 430);
    d.move(600, 460);
    EXPECT_EQ(d.pixels(), ellipseAlone({500, 400}, {600, 460}, true));
    // Straight below the centre there is no ellipse at all.
    d.move(500, 470);
    EXPECT_EQ(d.pixels(), withCross);
    d.move(600, 460);
    d.click(600, 460);
    ASSERT_TRUE(s.ShapeClosed);
    EXPECT_EQ(d.pixels(), ellipseAlone({500, 400}, {600, 460}, true)) << "nothing redrawn on completion";
    EXPECT_DOUBLE_EQ(s.Radius, 100);
    // The full redraw shows the same outline.
    d.key(Key::F5);
    EXPECT_EQ(d.pixels(), ellipseAlone({500, 400}, {600, 460}, true));
}

TEST_F(CircleToolTest, RightClickBeforeCompletionDropsTheCentre) {
    d.moveAndClick(500, 400);
    d.move(600, 460);
    d.form.calls.clear();
    d.click(600, 460, Button::Right);
    EXPECT_EQ(s.AnchorX, kNoCentre);
    EXPECT_EQ(d.pixels(), clean);
    EXPECT_EQ(d.form.calls, std::vector<std::string>{"Refurbish"});
    d.move(700, 500);
    EXPECT_EQ(d.pixels(), clean) << "no centre, no rubber ellipse";
}

// A click on a completed ellipse (say, to leave an offset field) used to move
// its corner: the outputs then wrote another box than the screen showed.
TEST_F(CircleToolTest, ACompletedEllipseIgnoresPresses) {
    d.moveAndClick(500, 400);
    d.moveAndClick(600, 460);
    const auto done = d.pixels();
    d.moveAndClick(800, 700);
    d.click(800, 700, Button::Right);
    EXPECT_EQ(s.PointerX, 600);
    EXPECT_EQ(s.PointerY, 460);
    EXPECT_EQ(s.AnchorX, 500);
    EXPECT_EQ(d.pixels(), done);
}

// A redraw with only the centre placed removes the rubber ellipse; the next
// move used to "erase" it again and leave a stray ellipse.
TEST_F(CircleToolTest, ARedrawWithOnlyTheCentreLeavesNoStrayEllipse) {
    d.moveAndClick(500, 400);
    d.move(600, 460);
    d.key(Key::F5);
    EXPECT_EQ(d.pixels(), clean);
    d.move(580, 450);
    EXPECT_EQ(d.pixels(), ellipseAlone({500, 400}, {580, 450}, false));
}

TEST(CircleToolSelect, AsksBeforeDiscardingAPolygon) {
    struct Case { int answer; bool discards; };
    for (const Case k : {Case{MsgBoxResult::Yes, true}, Case{MsgBoxResult::No, false},
                         Case{MsgBoxResult::Cancel, false}}) {
        SCOPED_TRACE(k.answer);
        DesignerHarness d;
        d.polygon({{100, 100}, {300, 100}, {300, 300}});
        d.host.msgBoxAnswers.push_back(k.answer);
        d.form.calls.clear();
        d.form.Toolbar1->click(MainButton::Circle);
        ASSERT_EQ(d.host.msgBoxes.size(), 1u);
        EXPECT_EQ(d.host.msgBoxes[0].text, "是否放弃当前选择而选取画椭圆窗体！");
        EXPECT_EQ(d.host.msgBoxes[0].style, MsgBoxStyle::YesNoCancel + MsgBoxStyle::Question);
        if (k.discards) {
            EXPECT_EQ(d.state().DrawTool, ToolId::Circle);
            EXPECT_EQ(d.state().VertexCount, 0);
            EXPECT_EQ(d.state().AnchorX, kNoCentre);
            EXPECT_EQ(d.toolButtonsPressed(), "0001");
            EXPECT_EQ(d.phaseButtons(), "00000");
            EXPECT_EQ(d.form.calls.back(), "Refurbish");
        } else {
            EXPECT_EQ(d.state().DrawTool, ToolId::Line);
            EXPECT_EQ(d.state().VertexCount, 3);
            EXPECT_EQ(d.toolButtonsPressed(), "1000") << "only the Circle button comes up again";
            EXPECT_EQ(d.phaseButtons(), "00011");
        }
    }
    // Without vertices: no question, no redraw.
    DesignerHarness e;
    e.form.calls.clear();
    e.key('E');
    EXPECT_TRUE(e.host.msgBoxes.empty());
    EXPECT_EQ(e.form.calls, std::vector<std::string>{"CircleDraw"});
    EXPECT_EQ(e.state().DrawTool, ToolId::Circle);
}

// F on a closed ellipse used to leave a closed shape of no vertices that Copy
// and Build wrote out; E used to move its centre to -10.
TEST_F(CircleToolTest, ToolLettersLeaveACompletedEllipseAlone) {
    d.moveAndClick(500, 400);
    d.moveAndClick(600, 460);
    for (int key : {'F', 'E', 'A', 'L'}) d.key(key);
    EXPECT_EQ(s.DrawTool, ToolId::Circle);
    EXPECT_EQ(s.AnchorX, 500);
    d.form.CopyInClipBoard();
    EXPECT_NE(d.host.clipboardText.find("CreateEllipticRgn(390,301,590,421)"), std::string::npos)
        << d.host.clipboardText;
}

TEST_F(CircleToolTest, TheDrawnEllipsePreviewsAsThatEllipse) {
    d.moveAndClick(500, 400);
    d.moveAndClick(600, 460);
    d.key(Key::Return);
    ASSERT_TRUE(d.form.windowRegion().has_value());
    const Region& r = *d.form.windowRegion();
    EXPECT_TRUE(r.contains(500, 400));
    EXPECT_TRUE(r.contains(401, 400));
    EXPECT_FALSE(r.contains(399, 400));
    EXPECT_TRUE(r.contains(500, 341));
    EXPECT_FALSE(r.contains(500, 339));
    EXPECT_FALSE(r.contains(599, 459)) << "the corner lies outside the ellipse";
}

TEST_F(CircleToolTest, SeededRandomInputMatchesTheFullRedraw) {
    std::uniform_int_distribution<int> x(40, 1000), y(60, 740);
    // A redraw before completion also takes the centre's cross, which only
    // the next redraw brings back.
    bool crossShown = false;
    const std::vector<ReplayAction> actions = {
        {"move", 8, [&](DesignerHarness& h, std::mt19937& rng) { h.move(x(rng), y(rng)); }},
        {"click", 2, [&](DesignerHarness& h, std::mt19937& rng) {
             const bool hadCentre = h.state().AnchorX != kNoCentre;
             h.moveAndClick(x(rng), y(rng));
             if (!hadCentre && h.state().AnchorX != kNoCentre) crossShown = true;
         }},
        {"right click", 1, [&](DesignerHarness& h, std::mt19937& rng) { h.click(x(rng), y(rng), Button::Right); }},
        {"redraw", 1, [&](DesignerHarness& h, std::mt19937&) {
             h.key(Key::F5);
             crossShown = h.state().ShapeClosed;
         }},
        {"cancel", 1, [&](DesignerHarness& h, std::mt19937&) { h.key('Z', Shift::Ctrl); }},
    };
    // An open ellipse is on screen only as the tool drew it: compare once it
    // is complete, or while no centre is placed.
    const int compared = replayTool(d, 99, 400, actions, [&](const DesignerHarness& h) {
        const DesignerState& t = h.form.state;
        return ReplayCheck{(t.ShapeClosed && crossShown) || t.AnchorX == kNoCentre, {}, false};
    }, "circle_random");
    EXPECT_GT(compared, 50);
}
