// The preview from the keyboard: Enter on a closed shape once, Ctrl+P on
// whatever exists, Esc to end it.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/PreviewSteps.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// Drives the designer by key presses and checks the Previewing flag, the window region and the
// restore window after them. Where calls are counted, form.calls is cleared once the shape is
// ready, so the count covers only the keys under test. A preview is over when the restore window
// is unloaded and the region is the whole screen again; the flag alone does not tell, since Ctrl+P
// previews without setting it.
int count(const std::vector<std::string>& calls, const std::string& name) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

// One black pixel stands for the grid. (401, 400) lies inside the open polygon used below, whose
// edges cross row 400 near x = 274 and x = 743, so the region does not cut it off.
bool gridShown(DesignerHarness& d) { return d.canvas().Point(401, 400) == RGB(0, 0, 0); }

}  // namespace

TEST(PreviewKeys, EnterTwiceOnAClosedShapePreviewsOnce) {
    DesignerHarness d;
    d.closedPolygon(kTriangle);
    d.form.calls.clear();

    d.key(Key::Return);
    EXPECT_TRUE(d.state().Previewing);
    ASSERT_NE(restoreWindow(d), nullptr);
    EXPECT_EQ(*d.form.windowRegion(), Region::Polygon(kTriangle.data(), 3, FillMode::Alternate));
    // A copy of the whole call list, so the second Enter fails the test if it causes any recorded
    // call, not just another PreviewForm.
    const auto calls = d.form.calls;

    d.key(Key::Return);
    EXPECT_EQ(d.form.calls, calls) << "the second Enter does nothing";
    EXPECT_EQ(count(d.form.calls, "PreviewForm"), 1);
    EXPECT_EQ(restoreWindow(d)->ResizeCount, 1);
    EXPECT_TRUE(d.state().Previewing);
    EXPECT_EQ(*d.form.windowRegion(), Region::Polygon(kTriangle.data(), 3, FillMode::Alternate));

    d.key(Key::Escape);
    EXPECT_FALSE(d.state().Previewing);
    EXPECT_FALSE(restoreWindow(d)->loaded());
    EXPECT_EQ(*d.form.windowRegion(), wholeScreen(d));
}

TEST(PreviewKeys, CtrlPOnAnOpenPolygonPreviewsWithoutPreviewingAndKeepsTheGrid) {
    DesignerHarness d;
    d.form.Check2->setValue(1);
    const std::vector<POINTAPI> open = {{250, 250}, {800, 300}, {600, 650}, {300, 560}};
    d.polygon(open);
    ASSERT_FALSE(d.state().ShapeClosed);
    ASSERT_EQ(d.state().VertexCount, 4);

    d.key('P', Shift::Ctrl);
    EXPECT_FALSE(d.state().Previewing);
    EXPECT_FALSE(d.state().ShapeClosed);
    ASSERT_TRUE(d.form.windowRegion().has_value());
    EXPECT_EQ(*d.form.windowRegion(), Region::Polygon(open.data(), 4, FillMode::Alternate));
    EXPECT_TRUE(gridShown(d)) << "the grid stays inside the shape";
    ASSERT_NE(restoreWindow(d), nullptr);
    EXPECT_TRUE(d.host.inTaskbar(*restoreWindow(d)));

    // The restore window still ends it.
    d.host.restoreFromTaskbar(*restoreWindow(d));
    EXPECT_EQ(*d.form.windowRegion(), wholeScreen(d));
    // The region is back at once, but the unloading is checked only after the clock has moved on.
    d.host.advance(1);
    EXPECT_FALSE(restoreWindow(d)->loaded());
}

TEST(PreviewKeys, EnterAfterCtrlPOnAClosedShapePreviewsOnceMore) {
    DesignerHarness d;
    d.closedPolygon(kTriangle);
    d.key('P', Shift::Ctrl);
    EXPECT_FALSE(d.state().Previewing);
    // Cleared after Ctrl+P, so the one PreviewForm counted below is the Enter's own.
    d.form.calls.clear();
    d.key(Key::Return);
    EXPECT_TRUE(d.state().Previewing);
    EXPECT_EQ(count(d.form.calls, "PreviewForm"), 1);
    // Showing the restore window that is already up does not count as a restore.
    EXPECT_EQ(restoreWindow(d)->ResizeCount, 1);
    EXPECT_TRUE(d.host.inTaskbar(*restoreWindow(d)));
}

// Esc used to discard the shape instead (Wrong) when it was no longer closed,
// leaving the designer clipped with the restore window blinking.
TEST(PreviewKeys, EscEndsARunningPreviewWhateverTheShape) {
    // A key of 0 means that nothing is pressed between starting the preview and Esc.
    struct Case { const char* how; bool closeFirst; int key; int shift; };
    for (const Case k : {Case{"Enter, then Ctrl+Z", true, 'Z', Shift::Ctrl},
                         Case{"Ctrl+P on an open polygon", false, 0, 0}}) {
        SCOPED_TRACE(k.how);
        DesignerHarness d;
        if (k.closeFirst) {
            d.closedPolygon(kTriangle);
            d.key(Key::Return);
        } else {
            d.polygon({{250, 250}, {800, 300}, {600, 650}});
            d.key('P', Shift::Ctrl);
        }
        if (k.key) d.key(k.key, k.shift);
        // Shows that the preview is still up after the Ctrl+Z, without which the Esc below would
        // prove nothing.
        ASSERT_NE(restoreWindow(d), nullptr);
        ASSERT_TRUE(restoreWindow(d)->loaded());
        d.form.calls.clear();
        d.key(Key::Escape);
        EXPECT_FALSE(restoreWindow(d)->loaded());
        EXPECT_EQ(*d.form.windowRegion(), wholeScreen(d));
        EXPECT_FALSE(d.state().Previewing);
        EXPECT_EQ(std::count(d.form.calls.begin(), d.form.calls.end(), "Wrong"), 0);
        // With no preview left, Esc discards an open shape as before.
        d.key(Key::Escape);
        if (!k.closeFirst) {
            EXPECT_EQ(d.state().VertexCount, 0);
        }
    }
}
