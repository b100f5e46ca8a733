// The shape's lifecycle: closing with DrawOK, discarding with Wrong, the
// double-click rule, GetColors and the main toolbar's state in every phase.
#include <gtest/gtest.h>

#include "support/DesignerHarness.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// Named so that pixel checks compare whole colour values. White doubles as the blank canvas and
// black as the pen, so "drawn" and "erased" each become one comparison.
constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kHintRed = RGB(180, 20, 20);

const std::vector<POINTAPI> kTriangle = {{500, 400}, {800, 420}, {650, 700}};

// Black text smoothed on white leaves pixels with three equal channels, such as (128, 128, 128).
// White is left out because it is the background; pure black counts.
bool isGrey(Color p) { return p != kWhite && RedOf(p) == GreenOf(p) && GreenOf(p) == BlueOf(p); }
// Red text blended with white keeps green equal to blue while red stays ahead: half-way between
// (180, 20, 20) and white is about (217, 137, 137). The margin of 8 drops the faintest blends. A
// grey has a difference of 0, so no pixel passes both tests.
bool isReddish(Color p) { return RedOf(p) > GreenOf(p) + 8 && GreenOf(p) == BlueOf(p); }

// Pixels of the line from a to b on an otherwise white canvas.
std::vector<uint32_t> lineAlone(int w, int h, POINTAPI a, POINTAPI b) {
    // On white, the inverting pen leaves 0 wherever the line runs, which is what callers look for.
    // A fresh canvas matters: a second pass over the same pixels would turn them white again.
    Canvas c(w, h);
    c.DrawMode = DrawMode::NotXorPen;
    c.Cls();
    c.Line(a.X, a.Y, b.X, b.Y);
    return snapshot(c);
}

}  // namespace

TEST(DrawOK, NeedsThreeVertices) {
    DesignerHarness d;
    d.key(Key::F5);
    d.polygon({kTriangle[0], kTriangle[1]});
    // The move puts a rubber band on screen before the snapshot. The equal pixels afterwards
    // therefore show that a refused DrawOK neither erases the band nor draws a closing edge.
    d.move(700, 600);
    const auto before = d.pixels();
    d.form.DrawOK();
    EXPECT_FALSE(d.state().ShapeClosed);
    EXPECT_TRUE(d.state().RubberBandOn);
    EXPECT_EQ(d.pixels(), before);
    EXPECT_EQ(d.phaseButtons(), "00001");
}

TEST(DrawOK, ClosesTheLineShapeWithPointerLinesAndHints) {
    DesignerHarness d;
    d.key(Key::F5);
    d.polygon(kTriangle);
    d.move(400, 575);  // a band with many half-way steps, where a direction shows
    const auto open = d.pixels();
    d.form.Toolbar1->click(MainButton::Right);

    DesignerState& s = d.state();
    EXPECT_TRUE(s.ShapeClosed);
    EXPECT_TRUE(s.RubberBandErased);
    EXPECT_FALSE(s.RubberBandOn);
    EXPECT_EQ(d.phaseButtons(), "11101");
    EXPECT_EQ(d.toolButtonsEnabled(), "0000");
    EXPECT_EQ(d.toolButtonsPressed(), "1000");

    const Canvas& c = d.canvas();
    // The band is gone, every pixel of it (its free end excepted: it is
    // erased from there), and the closing edge is drawn.
    const auto band = lineAlone(1024, 768, kTriangle[2], {400, 575});
    // The scanned box encloses the whole band from (650, 700) to (400, 575). Pixels within 4 steps
    // of vertex 2 are skipped because the shape's own black edges meet there and would be counted
    // as remains of the band.
    int ghosts = 0;
    for (int y = 565; y < 710; ++y)
        for (int x = 390; x < 660; ++x)
            if (band[static_cast<size_t>(y) * 1024 + x] == 0 && std::abs(x - 650) + std::abs(y - 700) > 4)
                ghosts += c.Point(x, y) != kWhite;
    EXPECT_EQ(ghosts, 0);
    // A line leaves out its last pixel. The band was drawn towards this point and never painted
    // it, but the erase starts here, so it inverts one white pixel to black. The reference line
    // lacks this pixel too, which is why the ghost count stays 0.
    EXPECT_EQ(c.Point(400, 575), kBlack) << "the erase from the free end moves one pixel there";
    const auto edge = lineAlone(1024, 768, kTriangle[0], kTriangle[2]);
    int onEdge = 0, drawn = 0;
    for (int y = 300; y < 768; ++y)
        for (int x = 400; x < 1024; ++x) {
            // The reference line says where the edge should run, and the canvas must be black at
            // the same places. Up to three pixels may differ, which leaves room at the ends, where
            // other lines touch the edge.
            if (edge[static_cast<size_t>(y) * 1024 + x] == 0) {
                ++onEdge;
                drawn += c.Point(x, y) == kBlack;
            }
        }
    EXPECT_GE(drawn, onEdge - 3) << "the closing edge from vertex 0 to vertex 2";

    // Three pointer lines down from under "Preview", "Copy" and "Build".
    for (auto [x, bottom] : {std::pair{105, 200}, std::pair{136, 150}, std::pair{164, 100}}) {
        // The strip is one pixel wide and its lower bound is exclusive, so the count equals the
        // height only if the line has no gap: for x = 105 that is 200 - 10 = 190 black pixels. The
        // white pixel at row 9 fixes the start.
        EXPECT_EQ(countColour(c, kBlack, x, 10, x + 1, bottom), bottom - 10) << x;
        EXPECT_EQ(c.Point(x, 9), kWhite) << x;
    }
    // Hints: the preview hint in black, then the Esc hint in red on the same line.
    const int h = c.TextHeight("按");
    // The width is measured with the canvas's own font, so the boundary between the black and the
    // red hint moves with whatever font is installed.
    const int previewEnd = 95 + c.TextWidth("按此键可进行预览");
    // (Text is smoothed: its pixels are blends of its colour and white.)
    EXPECT_GT(countPixels(c, isGrey, 106, 210, previewEnd, 210 + h), 100);
    // Together with the grey count to the right of previewEnd, this shows a clean split: no red
    // before the measured end of the black text and no black after it, although both share one
    // line.
    EXPECT_EQ(countPixels(c, isReddish, 0, 210, previewEnd, 210 + h), 0);
    EXPECT_GT(countPixels(c, isReddish, previewEnd, 210, 1024, 210 + h), 100);
    EXPECT_EQ(countPixels(c, isGrey, previewEnd, 210, 1024, 210 + h), 0);
    // Each hint begins 10 rows below the end of its pointer line: ends at 200, 150 and 100 give
    // text at 210, 160 and 110.
    EXPECT_GT(countPixels(c, isGrey, 137, 160, 400, 160 + h), 100);
    EXPECT_GT(countPixels(c, isGrey, 165, 110, 420, 110 + h), 100);
    EXPECT_GT(countPixels(c, isReddish, 250, 300, 420, 300 + h), 100);
    // The red hints need another text colour, so DrawOK has to put black back, or whatever is
    // drawn next would come out red.
    EXPECT_EQ(d.form.ForeColor(), kBlack);
    EXPECT_NE(d.pixels(), open);

    // The next full redraw shows the closed outline alone.
    d.key(Key::F5);
    EXPECT_EQ(countColour(c, kBlack, 105, 10, 106, 200), 0);
    EXPECT_EQ(countColour(c, kHintRed, 0, 0, 1024, 768), 0);
    int outline = 0;
    // A one-pixel line covers about as many pixels as its longer extent: 300 for edge 0-1, 280 for
    // edge 1-2 and 300 for the closing edge, 880 in all. The limits fit three edges and leave no
    // room for the hint texts.
    for (uint32_t p : d.pixels()) outline += p != 0xFFFFFF;
    EXPECT_GT(outline, 600);
    EXPECT_LT(outline, 1000);
}

TEST(DrawOK, ArcToolCommitsThePendingPointFirst) {
    DesignerHarness d;
    DesignerState& s = d.state();
    s.DrawTool = ToolId::Arc;
    // The pending point sits in the slot just past the counted ones: VertexCount is 3, so index 3
    // is still provisional and matches ArcX and ArcY.
    s.Vertices = {{10, 10}, {100, 10}, {100, 100}, {60, 140}};  // the last one pending
    s.VertexCount = 3;
    s.ArcX = 60;
    s.ArcY = 140;
    s.ArcState = 3;
    d.form.DrawOK();
    EXPECT_TRUE(s.ShapeClosed);
    // Committing raises the count to 4 and appends a copy of the point as the new provisional
    // slot, so the array stays one longer than the count. Both asserts stop the test before an
    // index could run past the end.
    ASSERT_EQ(s.VertexCount, 4);
    EXPECT_EQ(s.Vertices[3], (POINTAPI{60, 140}));
    ASSERT_EQ(s.Vertices.size(), 5u);
    EXPECT_EQ(s.Vertices[4], (POINTAPI{60, 140}));
}

// Used to count (ArcX, ArcY) whenever the Arc tool was on, adding a point
// the user never drew when no arc was under way.
TEST(DrawOK, ArcToolWithoutAnArcUnderWayAddsNothing) {
    for (int32_t arcState : {0, 1}) {
        SCOPED_TRACE(arcState);
        DesignerHarness d;
        DesignerState& s = d.state();
        s.DrawTool = ToolId::Arc;
        s.Vertices = {{10, 10}, {100, 10}, {100, 100}};
        s.VertexCount = 3;
        // A centre has been set but no arc end, so ArcX and ArcY hold nothing the user placed.
        // Having a centre must not be enough to count a point; ArcState decides.
        s.ArcCenterX = 50;
        s.ArcState = arcState;
        d.form.DrawOK();
        EXPECT_TRUE(s.ShapeClosed);
        EXPECT_EQ(s.VertexCount, 3);
    }
}

TEST(Wrong, DiscardsAClosedShapeAndRestoresTheButtons) {
    DesignerHarness d;
    d.form.Check2->setValue(1);  // grid on
    // Taken before any vertex exists, this snapshot is the reference for what Wrong must restore,
    // pixel for pixel.
    const auto gridOnly = d.pixels();
    d.polygon(kTriangle);
    d.key(Key::Return);
    d.state().Exported = true;
    ASSERT_TRUE(d.state().ShapeClosed);

    d.form.Toolbar1->click(MainButton::Wrong);
    const DesignerState& s = d.state();
    EXPECT_FALSE(s.ShapeClosed);
    EXPECT_EQ(s.VertexCount, 0);
    // The array is reset to two slots, not emptied, while VertexCount is 0. Code that needs the
    // number of real vertices must read VertexCount and not the size.
    EXPECT_EQ(s.Vertices.size(), 2u);
    EXPECT_EQ(s.ArcCenterX, kNoCentre);
    EXPECT_FALSE(s.RubberBandOn);
    EXPECT_TRUE(s.RubberBandErased);
    EXPECT_EQ(s.DrawTool, ToolId::Line);
    EXPECT_TRUE(s.Exported) << "Wrong leaves Exported alone";
    EXPECT_EQ(d.phaseButtons(), "00000");
    EXPECT_EQ(d.toolButtonsEnabled(), "1111");
    EXPECT_EQ(d.toolButtonsPressed(), "1000");
    EXPECT_EQ(d.pixels(), gridOnly) << "background and grid only";

    // On an empty shape it redraws and stays Empty.
    d.form.calls.clear();
    d.key('Z', Shift::Ctrl);
    // Wrong does its redraw through Refurbish, and Ctrl+Z leads to the same method as the toolbar
    // button. The log is cleared first so that only this key press shows.
    EXPECT_EQ(d.form.calls, (std::vector<std::string>{"Wrong", "Refurbish"}));
    EXPECT_EQ(d.phaseButtons(), "00000");
}

TEST(Wrong, InTheCircleToolDropsTheCentre) {
    DesignerHarness d;
    d.form.CircleDraw();
    // Any value other than kNoCentre stands for a begun ellipse. Wrong drops it but leaves the
    // tool selected, so the user can start the next ellipse at once.
    d.state().AnchorX = 300;
    d.form.Wrong();
    EXPECT_EQ(d.state().AnchorX, kNoCentre);
    EXPECT_EQ(d.state().DrawTool, ToolId::Circle);
}

TEST(DoubleClick, RulesByLastButtonShapeAndTool) {
    struct Case { const char* what; int tool; bool leftPressed; bool closed; bool closes; };
    // Every case has three vertices, so DrawOK's own minimum is met and a refusal can only come
    // from the double-click rule. The rule reads LeftPressed as left by the last press, since the
    // double click itself is dispatched without a button.
    for (const Case k : {Case{"line", ToolId::Line, true, false, true},
                         Case{"freehand", ToolId::FreeHand, true, false, true},
                         Case{"after a right press", ToolId::Line, false, false, false},
                         Case{"closed already", ToolId::Line, true, true, false}}) {
        SCOPED_TRACE(k.what);
        DesignerHarness d;
        d.polygon(kTriangle);
        d.state().DrawTool = k.tool;
        d.state().LeftPressed = k.leftPressed;
        d.state().ShapeClosed = k.closed;
        d.form.calls.clear();
        d.form.dispatchDblClick();
        // The emptiness test comes first because calls[0] may be read only when something was
        // logged. Checking the first entry allows for further calls that DrawOK makes itself.
        EXPECT_EQ(!d.form.calls.empty() && d.form.calls[0] == "DrawOK", k.closes);
        if (k.closes) {
            EXPECT_TRUE(d.state().ShapeClosed);
        }
    }
    // Arc tool: ends the arc, commits the pending point, does not close.
    DesignerHarness d;
    DesignerState& s = d.state();
    s.DrawTool = ToolId::Arc;
    s.LeftPressed = true;
    s.ArcState = 3;
    // Index 1 is the pending point, as VertexCount is 1. Ending the arc counts it, giving 2, and
    // appends a copy at index 2. ArcState returns to 0, and the shape stays open so that drawing
    // can go on.
    s.Vertices = {{10, 10}, {20, 20}};
    s.VertexCount = 1;
    s.ArcX = 20;
    s.ArcY = 20;
    d.form.dispatchDblClick();
    EXPECT_EQ(s.ArcState, 0);
    EXPECT_EQ(s.VertexCount, 2);
    EXPECT_EQ(s.Vertices.size(), 3u);
    EXPECT_EQ(s.Vertices[2], (POINTAPI{20, 20}));
    EXPECT_FALSE(s.ShapeClosed);
}

TEST(GetColors, SplitsTheBackColour) {
    struct Case { Color colour; int r, g, b; };
    // Only RGB(1, 2, 3) has three different channels, so it is the case that would reveal any two
    // of them being swapped.
    for (const Case k : {Case{RGB(255, 255, 255), 255, 255, 255}, Case{RGB(180, 20, 20), 180, 20, 20},
                         Case{RGB(0, 0, 0), 0, 0, 0}, Case{RGB(1, 2, 3), 1, 2, 3}}) {
        DesignerHarness d;
        d.form.setBackColor(k.colour);
        d.form.GetColors();
        EXPECT_EQ(d.state().BackRed, k.r);
        EXPECT_EQ(d.state().BackGreen, k.g);
        EXPECT_EQ(d.state().BackBlue, k.b);
    }
}

TEST(ToolbarStates, EveryPhaseOfALineShape) {
    DesignerHarness d;
    EXPECT_EQ(d.phaseButtons(), "00000");  // Empty
    d.polygon({kTriangle[0]});
    EXPECT_EQ(d.phaseButtons(), "00001");  // Started
    d.polygon({kTriangle[1]});
    EXPECT_EQ(d.phaseButtons(), "00001");
    d.polygon({kTriangle[2]});
    // The fourth digit turns to 1 with the third vertex, the same minimum that DrawOK demands.
    // Closing clears it again and sets the first three.
    EXPECT_EQ(d.phaseButtons(), "00011");  // Closable
    d.form.Toolbar1->click(MainButton::Right);
    EXPECT_EQ(d.phaseButtons(), "11101");  // Closed
    EXPECT_EQ(d.toolButtonsEnabled(), "0000");
    // Disabled buttons raise no clicks; the keys still reach the tools.
    d.form.calls.clear();
    d.form.Toolbar1->click(MainButton::Line);
    d.form.Toolbar1->click(MainButton::Right);
    EXPECT_TRUE(d.form.calls.empty());
    // Nor do the tool letters: a closed shape keeps its tool.
    d.key('F');
    EXPECT_EQ(d.state().DrawTool, ToolId::Line);
    EXPECT_EQ(d.toolButtonsPressed(), "1000");
    d.form.Toolbar1->click(MainButton::Wrong);
    EXPECT_EQ(d.phaseButtons(), "00000");
    EXPECT_EQ(d.toolButtonsEnabled(), "1111");
    EXPECT_EQ(d.toolButtonsPressed(), "1000");
}

TEST(ToolbarStates, ToolSelectorsPressExactlyTheirButton) {
    DesignerHarness d;
    struct Case { int button; int tool; const char* pressed; };
    // Line comes after Arc so that its click has to change the tool; at the start it is already
    // selected. No vertices exist here, so choosing Circle raises no question.
    for (const Case k : {Case{MainButton::FreeHand, ToolId::FreeHand, "0100"}, Case{MainButton::Arc, ToolId::Arc, "0010"},
                         Case{MainButton::Line, ToolId::Line, "1000"}, Case{MainButton::Circle, ToolId::Circle, "0001"}}) {
        d.form.Toolbar1->click(k.button);
        EXPECT_EQ(d.state().DrawTool, k.tool);
        EXPECT_EQ(d.toolButtonsPressed(), k.pressed);
    }
}

TEST(ToolbarStates, CircleToolAsksBeforeDiscardingAPolygon) {
    for (int answer : {MsgBoxResult::No, MsgBoxResult::Cancel, MsgBoxResult::Yes}) {
        DesignerHarness d;
        d.key(Key::F5);
        d.polygon(kTriangle);
        // The answer must be queued before the click, because the message box is raised and
        // answered while the click is being handled.
        d.host.msgBoxAnswers.push_back(answer);
        d.form.Toolbar1->click(MainButton::Circle);
        ASSERT_EQ(d.host.msgBoxes.size(), 1u);
        EXPECT_EQ(d.host.msgBoxes[0].text, "是否放弃当前选择而选取画椭圆窗体！");
        EXPECT_EQ(d.host.msgBoxes[0].style, MsgBoxStyle::YesNoCancel + MsgBoxStyle::Question);
        // No and Cancel end alike: tool, vertices and buttons stay as they were. Only Yes discards
        // the polygon and switches the tool.
        if (answer == MsgBoxResult::Yes) {
            EXPECT_EQ(d.state().DrawTool, ToolId::Circle);
            EXPECT_EQ(d.state().VertexCount, 0);
            EXPECT_EQ(d.state().AnchorX, kNoCentre);
            EXPECT_EQ(d.phaseButtons(), "00000");
            EXPECT_EQ(d.toolButtonsPressed(), "0001");
        } else {
            EXPECT_EQ(d.state().DrawTool, ToolId::Line);
            EXPECT_EQ(d.state().VertexCount, 3);
            EXPECT_EQ(d.phaseButtons(), "00011");
            EXPECT_EQ(d.toolButtonsPressed(), "1000");
        }
    }
    // With no vertices nothing is asked and nothing redrawn.
    DesignerHarness d;
    d.form.calls.clear();
    d.key('E');
    EXPECT_TRUE(d.host.msgBoxes.empty());
    // The log holding CircleDraw alone shows that neither Wrong nor Refurbish ran, so there was
    // nothing to discard or repaint.
    EXPECT_EQ(d.form.calls, std::vector<std::string>{"CircleDraw"});
    EXPECT_EQ(d.state().AnchorX, kNoCentre);
}
