// The flip log: what a host replays on a screen that shows the canvas as it
// was at the last take, instead of copying boxes of pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace framlet {
namespace {

// A striped canvas (so that flips are not all white to black), everything taken.
Canvas stripedCanvas() {
    Canvas c(300, 200);
    c.BackColor = 0xFFFFFF;
    c.Cls();
    c.ForeColor = RGB(0, 128, 255);
    for (int y = 50; y < 70; ++y) c.Line(0, y, 300, y);
    c.takeDirtyRects();
    return c;
}

// The screen as it was, flipped by the log, must be the canvas as it is.
void expectReplayGivesCanvas(const std::vector<uint32_t>& screen, const Canvas& c) {
    const Canvas::Flips* flips = c.flipsSinceTake();
    ASSERT_NE(flips, nullptr);
    std::vector<uint32_t> replayed = screen;
    for (uint32_t pixel : flips->pixels) {
        const uint32_t x = pixel & 0xFFFF, y = pixel >> 16;
        ASSERT_LT(x, static_cast<uint32_t>(c.width()));
        ASSERT_LT(y, static_cast<uint32_t>(c.height()));
        replayed[y * c.width() + x] ^= flips->value;
    }
    const std::vector<uint32_t> now(c.bits(), c.bits() + replayed.size());
    EXPECT_EQ(replayed, now);
}

struct BandCase {
    const char* name;
    std::function<void(Canvas&)> draw;
};

Canvas bandCanvas() {
    Canvas c = stripedCanvas();
    c.DrawMode = DrawMode::NotXorPen;
    c.ForeColor = RGB(0, 0, 0);
    return c;
}

TEST(CanvasFlipsTest, BandsOfTheInvertingPenReplayExactly) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> onScreen;  // drawn and taken: what the screen shows
        std::function<void(Canvas&)> band;      // then drawn: the log
    };
    const auto none = [](Canvas&) {};
    const Case cases[] = {
        {"a band erased and drawn again", [](Canvas& c) { c.Line(10, 10, 250, 180); },
         [](Canvas& c) {
             c.Line(10, 10, 250, 180);
             c.Line(10, 10, 240, 190);
         }},
        {"both ends off the canvas", none, [](Canvas& c) { c.Line(-50, 30, 400, 170); }},
        {"steep and backwards", none, [](Canvas& c) { c.Line(280, 190, 270, 3); }},
        {"dotted", none, [](Canvas& c) {
             c.DrawStyle = DrawStyle::Dot;
             c.Line(5, 100, 295, 120);
         }},
        {"one pixel drawn twice", none, [](Canvas& c) {
             c.Line(100, 100, 101, 100);
             c.Line(100, 100, 101, 100);
         }},
        {"a line wholly off the canvas", none, [](Canvas& c) { c.Line(-10, -10, -100, -30); }},
        {"the XOR pen", none, [](Canvas& c) {
             c.DrawMode = DrawMode::XorPen;
             c.ForeColor = RGB(10, 200, 30);
             c.Line(0, 0, 299, 199);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Canvas c = bandCanvas();
        test.onScreen(c);
        c.takeDirtyRects();
        const std::vector<uint32_t> screen(c.bits(), c.bits() + static_cast<size_t>(c.width()) * c.height());
        test.band(c);
        expectReplayGivesCanvas(screen, c);
    }
}

TEST(CanvasFlipsTest, AnyOtherDrawingLeavesNoLog) {
    const BandCase cases[] = {
        {"the copy pen", [](Canvas& c) {
             c.DrawMode = DrawMode::CopyPen;
             c.Line(0, 0, 50, 50);
         }},
        {"a point", [](Canvas& c) { c.PSet(5, 5); }},
        {"a circle", [](Canvas& c) { c.Circle(100, 100, 30); }},
        {"text", [](Canvas& c) { c.Print("A"); }},
        {"clearing", [](Canvas& c) { c.Cls(); }},
        {"a chain of freehand points", [](Canvas& c) {
             const POINTAPI points[] = {{20, 20}, {21, 22}, {25, 22}};
             c.CurrentX = 10;
             c.CurrentY = 10;
             c.PolylineTo(points, 3);
         }},
        {"two pens", [](Canvas& c) {
             c.Line(0, 0, 50, 50);
             c.ForeColor = RGB(255, 0, 0);
             c.Line(0, 50, 50, 0);
         }},
        {"too many pixels to be worth it", [](Canvas& c) {
             for (int i = 0; i < 100; ++i) c.Line(0, i, 299, 199 - i);
         }},
    };
    for (const BandCase& test : cases) {
        SCOPED_TRACE(test.name);
        Canvas c = bandCanvas();
        c.Line(0, 0, 10, 10);  // a band first: the log is started
        test.draw(c);
        EXPECT_EQ(c.flipsSinceTake(), nullptr);
        // A take starts a new, empty log.
        c.takeDirtyRects();
        ASSERT_NE(c.flipsSinceTake(), nullptr);
        EXPECT_TRUE(c.flipsSinceTake()->pixels.empty());
    }
}

}  // namespace
}  // namespace framlet
