// Shift over the grid: every point the user places goes to the nearest
// crossing of the grid's rows and columns; without Shift, or without the
// grid, every point stays where the pointer was.
#include <gtest/gtest.h>

#include "designer/GridSnap.h"
#include "support/EditingSteps.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

constexpr int kShift = Shift::ShiftKey;

struct SnapTest : ::testing::Test {
    DesignerHarness d{1024, 768};
    DesignerState& s = d.state();
    void SetUp() override { d.form.Check2->setValue(1); }
    void clickAt(float x, float y, int shift = kShift, int button = Button::Left) {
        d.form.dispatchMouseMove(0, shift, x, y);
        d.form.dispatchMouseDown(button, shift, x, y);
        d.form.dispatchMouseUp(button, shift, x, y);
        d.form.dispatchClick();
    }
};

}  // namespace

TEST(GridSnap, TheNearestCrossingOfTheGridOnTheScreen) {
    const GridSnap grid(ScreenMetrics{1024 * 15, 768 * 15, 15, 15}, 29);
    struct Case {
        double x, y;
        POINTAPI dot;
    };
    const Case cases[] = {
        {123.4, 77.9, {120, 80}},
        {129.9, 70.1, {120, 80}},
        {130, 70, {120, 60}},     // midway: the upper and the left line
        {130.01, 70.01, {140, 80}},
        {0, 500, {20, 500}},      // no column at x = 0
        {2000, 2000, {1020, 760}},  // the last crossing on the screen
        {300, 29, {300, 40}},     // the row at 20 lies under the toolbar
        {-50, -50, {20, 40}},
    };
    for (const Case& c : cases) EXPECT_EQ(grid.nearestDot(c.x, c.y), c.dot) << c.x << ", " << c.y;
    // Two toolbar rows: the first row below them.
    EXPECT_EQ(GridSnap(ScreenMetrics{700 * 15, 500 * 15, 15, 15}, 52).nearestDot(10, 50), (POINTAPI{20, 60}));
}

TEST_F(SnapTest, LineClicksAndTheBandsEndGoToTheGrid) {
    clickAt(103, 97);
    clickAt(212.6f, 95);
    d.form.dispatchMouseMove(0, kShift, 259, 171);
    EXPECT_EQ(s.PointerX, 260);
    EXPECT_EQ(s.PointerY, 180);
    clickAt(259, 171);
    EXPECT_EQ(outlineOf(s), (std::vector<POINTAPI>{{100, 100}, {220, 100}, {260, 180}}));
    // Drawn as a full redraw draws it, but for the dot that only the redraw
    // puts on the first vertex.
    d.form.dispatchMouseMove(0, kShift, 250, 330);
    Image now = d.pixels(), want = redrawOf(d);
    want[100 * 1024 + 100] = now[100 * 1024 + 100];
    EXPECT_TRUE(sameImage(now, want, 1024, 768, "snap-line"));
    // Without Shift the next point is where the pointer is.
    clickAt(333, 297, 0);
    EXPECT_EQ(s.Vertices[3], (POINTAPI{333, 297}));
}

TEST_F(SnapTest, WithoutTheGridShiftChangesNothing) {
    d.form.Check2->setValue(0);
    clickAt(103, 97);
    clickAt(212, 95);
    EXPECT_EQ(outlineOf(s), (std::vector<POINTAPI>{{103, 97}, {212, 95}}));
}

TEST_F(SnapTest, TheCirclesCentreAndCorner) {
    d.key('E');
    clickAt(305, 296);
    EXPECT_EQ(s.AnchorX, 300);
    EXPECT_EQ(s.AnchorY, 300);
    d.form.dispatchMouseMove(0, kShift, 377, 352);
    clickAt(377, 352);
    ASSERT_TRUE(s.ShapeClosed);
    EXPECT_EQ(s.PointerX, 380);
    EXPECT_EQ(s.PointerY, 360);
    EXPECT_TRUE(showsItsFullRedraw(d, "snap-circle"));
}

TEST_F(SnapTest, TheArcsCentreAndStart) {
    d.key('A');
    clickAt(402, 398);
    EXPECT_EQ(s.ArcCenterX, 400);
    EXPECT_EQ(s.ArcCenterY, 400);
    clickAt(463, 401);
    EXPECT_EQ(s.Vertices[static_cast<size_t>(s.VertexCount)], (POINTAPI{460, 400}));
    EXPECT_EQ(s.Radius, 60);
    EXPECT_EQ(s.ArcAngle, 0) << "straight right of the centre";
}

TEST_F(SnapTest, ADraggedVertex) {
    d.closedPolygon({{100, 100}, {300, 100}, {300, 300}});
    d.key('V');
    dragVertex(d, {300, 300}, {347, 413}, kShift);
    EXPECT_EQ(s.Vertices[2], (POINTAPI{340, 420}));
    EXPECT_TRUE(showsItsFullRedraw(d, "snap-drag"));
    // The press that grabs a handle is not snapped: it finds the handle where it is.
    dragVertex(d, {101, 99}, {121, 133});
    EXPECT_EQ(s.Vertices[0], (POINTAPI{121, 133}));
}

// A stroke follows the hand, Shift or not.
TEST_F(SnapTest, FreeHandStrokesAreNotSnapped) {
    d.key('F');
    d.form.dispatchMouseDown(Button::Left, kShift, 103, 97);
    d.form.dispatchMouseMove(Button::Left, kShift, 103, 97);
    d.form.dispatchMouseMove(Button::Left, kShift, 107, 99);
    EXPECT_EQ(outlineOf(s), (std::vector<POINTAPI>{{103, 97}, {107, 99}}));
}
