// The traced outline's preview on the canvas: each ring drawn once in the
// inverting pen, and the bridges that join the rings into
// one polygon cancelled out (drawn out and back, a line and its reverse may
// set different pixels, which would show as a dotted trail); drawing it again
// gives the canvas back.
#include <gtest/gtest.h>

#include <vector>

#include "designer/OutlinePreview.h"
#include "platform/Canvas.h"

namespace framlet {
namespace {

constexpr int kWidth = 120, kHeight = 100;

struct Box {
    int left, top, right, bottom;  // corners, edges included
};

bool onEdge(const Box& b, int x, int y) {
    const bool inX = x >= b.left && x <= b.right, inY = y >= b.top && y <= b.bottom;
    return (inX && (y == b.top || y == b.bottom)) || (inY && (x == b.left || x == b.right));
}

std::vector<uint32_t> pixels(const Canvas& c) { return {c.bits(), c.bits() + kWidth * kHeight}; }

TEST(OutlinePreviewTest, RingsAreDrawnWholeAndBridgesNotAtAll) {
    const Box outer{10, 10, 100, 90}, hole{50, 20, 80, 60};
    struct Case {
        const char* name;
        std::vector<POINTAPI> outline;
        std::vector<Box> rings;
        std::vector<POINTAPI> feet;  // passed twice, so either way
    };
    const Case cases[] = {
        {"one ring", {{10, 10}, {10, 90}, {100, 90}, {100, 10}}, {outer}, {}},
        // Out to the hole along a slope of 1 in 4, whose steps fall on halves
        // both ways, round the hole and back.
        {"a ring and its hole",
         {{10, 10}, {50, 20}, {50, 60}, {80, 60}, {80, 20}, {50, 20}, {10, 10}, {10, 90}, {100, 90}, {100, 10}},
         {outer, hole},
         {{10, 10}, {50, 20}}},
        // In along the hole's top side, the hole's corner left out, and back.
        {"a bridge that goes on along a side",
         {{10, 10}, {10, 20}, {80, 20}, {80, 60}, {50, 60}, {50, 20}, {10, 20}, {10, 90}, {100, 90}, {100, 10}},
         {outer, hole},
         {{10, 20}, {50, 20}}},
        {"the bridge the other way, the closing segment a bridge",
         {{50, 20}, {10, 10}, {10, 90}, {100, 90}, {100, 10}, {10, 10}, {50, 20}, {50, 60}, {80, 60}, {80, 20}},
         {outer, hole},
         {{10, 10}, {50, 20}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(kWidth, kHeight);
        c.BackColor = RGB(200, 220, 240);
        c.Cls();
        c.DrawMode = DrawMode::CopyPen;
        c.ForeColor = RGB(255, 0, 0);
        c.CurrentX = 7;
        c.CurrentY = 5;
        const std::vector<uint32_t> before = pixels(c);

        OutlinePreview preview;
        preview.show(c, k.outline);
        EXPECT_EQ(preview.outline(), k.outline);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                bool foot = false;
                for (const POINTAPI f : k.feet) foot = foot || (f.X == x && f.Y == y);
                if (foot) continue;
                bool edge = false;
                for (const Box& b : k.rings) edge = edge || onEdge(b, x, y);
                const uint32_t was = before[y * kWidth + x], now = c.bits()[y * kWidth + x];
                wrong += now != (edge ? (~was & 0xFFFFFFu) : was);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(c.DrawMode, DrawMode::CopyPen);
        EXPECT_EQ(c.ForeColor, RGB(255, 0, 0));
        EXPECT_EQ(c.CurrentX, 7);
        EXPECT_EQ(c.CurrentY, 5);

        preview.erase();
        EXPECT_FALSE(preview.shown());
        EXPECT_TRUE(pixels(c) == before);
    }
}

}  // namespace
}  // namespace framlet
