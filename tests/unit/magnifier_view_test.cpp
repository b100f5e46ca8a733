// The magnifier (key M): where its round window goes for a pointer, the
// canvas pixels it shows eight times as large, and when it is hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "designer/Magnifier.h"
#include "support/EditingSteps.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

constexpr int D = Magnifier::kDiameter, O = Magnifier::kOffset;

}  // namespace

TEST(MagnifierPlacement, BelowRightOfThePointerAndOverToTheOtherSideNearAnEdge) {
    struct Case {
        const char* where;
        POINTAPI pointer, corner;
    };
    const Case cases[] = {
        {"middle", {500, 400}, {500 + O, 400 + O}},
        {"right edge", {1000, 400}, {1000 - O - D, 400 + O}},
        {"bottom edge", {500, 700}, {500 + O, 700 - O - D}},
        {"bottom right", {1023, 767}, {1023 - O - D, 767 - O - D}},
        {"last that fits", {1024 - O - D, 768 - O - D}, {1024 - D, 768 - D}},
        {"one beyond", {1024 - O - D + 1, 400}, {1024 - 2 * D - 2 * O + 1, 400 + O}},
        {"top left", {0, 0}, {O, O}},
    };
    for (const Case& c : cases) EXPECT_EQ(Magnifier::placement(c.pointer, 1024, 768), c.corner) << c.where;
}

// Every window pixel against the canvas pixel it stands for, on a canvas of
// random colours: block (bx, by) shows canvas pixel (p.X - 10 + bx, p.Y - 10 + by),
// inside a grey rim of 2 pixels.
TEST(MagnifierPixels, EachCanvasPixelAsABlockOfEightAndThePointersFramed) {
    Canvas c(300, 200);
    std::mt19937 rng(19);
    fillNoise(c, rng);
    for (const POINTAPI p : {POINTAPI{150, 100}, POINTAPI{3, 195}}) {
        const Picture shown = Magnifier::render(c, p);
        ASSERT_EQ(shown.width(), D);
        int wrong = 0;
        for (int y = 0; y < D; ++y)
            for (int x = 0; x < D; ++x) {
                const int sx = p.X - 10 + x / 8, sy = p.Y - 10 + y / 8;
                uint32_t want = Magnifier::kBeyond;
                if (sx >= 0 && sy >= 0 && sx < c.width() && sy < c.height())
                    want = c.bits()[static_cast<size_t>(sy) * c.width() + sx];
                const bool frame = x / 8 == 10 && y / 8 == 10 && (x % 8 == 0 || y % 8 == 0 || x % 8 == 7 || y % 8 == 7);
                if (frame) want ^= 0xFFFFFF;
                if (std::hypot(x + 0.5 - 80, y + 0.5 - 80) >= 78) want = Magnifier::kRim;
                wrong += shown.pixel(x, y) != (0xFF000000u | want);
            }
        EXPECT_EQ(wrong, 0) << p.X << ", " << p.Y;
    }
}

TEST(MagnifierWindow, MShowsItRoundFollowingThePointerAndMHidesIt) {
    DesignerHarness d{1024, 768};
    d.form.Check2->setValue(1);
    d.key('M');
    ASSERT_NE(d.form.magnifier(), nullptr);
    d.move(301, 200);
    Form& w = d.form.magnifier()->window();
    EXPECT_TRUE(w.Visible());
    EXPECT_FALSE(w.acceptsFocus);
    EXPECT_TRUE(w.passesPointer);
    EXPECT_FALSE(w.showInTaskbar);
    EXPECT_EQ(w.Left(), (301 + O) * 15);
    EXPECT_EQ(w.Top(), (200 + O) * 15);
    ASSERT_TRUE(w.windowRegion().has_value());
    EXPECT_TRUE(w.windowRegion()->contains(80, 80));
    EXPECT_TRUE(w.windowRegion()->contains(80, 1));
    EXPECT_FALSE(w.windowRegion()->contains(3, 3)) << "round, not square";
    // The grid dot at (301, 200) is under the pointer: the middle block is black.
    EXPECT_EQ(w.canvas().Point(84, 84), RGB(0, 0, 0));
    EXPECT_EQ(w.canvas().Point(84 + 8, 84), RGB(255, 255, 255));
    // The canvas changing under a still pointer shows at once.
    d.form.Check2->setValue(0);
    EXPECT_EQ(w.canvas().Point(84, 84), RGB(255, 255, 255));
    d.move(1000, 750);
    EXPECT_EQ(w.Left(), (1000 - O - D) * 15);
    EXPECT_EQ(w.Top(), (750 - O - D) * 15);
    d.key('M');
    EXPECT_FALSE(w.Visible());
    d.move(500, 500);
    EXPECT_FALSE(w.Visible());
}

TEST(MagnifierWindow, HiddenDuringAPreviewAndWhileHelpIsOpen) {
    DesignerHarness d{1024, 768};
    d.closedPolygon({{100, 100}, {300, 100}, {300, 300}});
    d.key('M');
    d.move(200, 150);
    Form& w = d.form.magnifier()->window();
    ASSERT_TRUE(w.Visible());
    d.key(Key::Return);
    ASSERT_TRUE(d.form.previewRunning());
    EXPECT_FALSE(w.Visible());
    d.move(210, 150);
    EXPECT_FALSE(w.Visible());
    d.key(Key::Escape);
    d.move(220, 150);
    EXPECT_TRUE(w.Visible());
    d.key(Key::F1);
    EXPECT_FALSE(d.form.Visible());
    EXPECT_FALSE(w.Visible());
}

// The handles and a dragged vertex are canvas pixels like any other.
TEST(MagnifierWindow, ShowsTheHandlesWhileAVertexIsDragged) {
    DesignerHarness d{1024, 768};
    d.closedPolygon({{100, 100}, {300, 100}, {300, 300}});
    d.key('V');
    d.key('M');
    d.move(300, 300);
    d.press(300, 300);
    d.move(320, 330, Button::Left);
    const Picture want = Magnifier::render(d.canvas(), {320, 330});
    const Form& w = d.form.magnifier()->window();
    int wrong = 0;
    for (int y = 0; y < D; ++y)
        for (int x = 0; x < D; ++x) wrong += (w.canvas().bits()[static_cast<size_t>(y) * D + x] | 0xFF000000u) != want.pixel(x, y);
    EXPECT_EQ(wrong, 0);
    // The handle's top edge, 3 pixels above the vertex, clear of the edges: block (12, 7).
    EXPECT_EQ(w.canvas().Point(8 * 12 + 4, 8 * 7 + 4), RGB(0, 0, 0));
    EXPECT_EQ(w.canvas().Point(8 * 12 + 4, 8 * 6 + 4), RGB(255, 255, 255));
}
