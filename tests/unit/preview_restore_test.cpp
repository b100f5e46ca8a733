// The restore window of a preview: a blinking minimised taskbar button whose
// restore ends the preview, after which it unloads itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/PreviewSteps.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// Starts a preview of a closed triangle with the grid switched on, then ends it by a taskbar
// restore, by Esc or by closing the restore window from its frame. SetUp leaves each test inside
// the running preview, with form2 pointing at its restore window and withGrid holding the canvas
// from before. The tests then step the host's clock by hand and compare the designer's state,
// window region, recorded calls and pixels with that starting point.
class PreviewRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        d.closedPolygon(kTriangle);
        d.form.Check2->setValue(1);  // the grid tells whether the redraw took Previewing into account
        // Taken before the preview starts, because the grid is missing from the canvas while it
        // runs.
        withGrid = d.pixels();
        clickPreviewButton(d);
        form2 = restoreWindow(d);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use form2
        // without checking it again.
        ASSERT_NE(form2, nullptr);
        // Drops the calls recorded so far, so that a test can compare the whole list made by
        // ending the preview.
        d.form.calls.clear();
    }

    bool gridShown() { return d.canvas().Point(401, 400) == RGB(0, 0, 0); }
    // Compares owners by address, so the blink timer and the one-shot unload timer are both
    // caught.
    bool form2Timers() {
        const auto running = d.host.runningTimers();
        return std::any_of(running.begin(), running.end(), [&](Timer* t) { return t->form() == form2; });
    }

    DesignerHarness d;
    std::vector<uint32_t> withGrid;
    // Not owned here. Tests still ask it for loaded() after it has unloaded, so the object must
    // outlive its unloading.
    RestoreWindow* form2 = nullptr;
};

}  // namespace

TEST_F(PreviewRestoreTest, RestoreWindowSitsMinimisedInTheTaskbarBehindTheDesigner) {
    EXPECT_TRUE(form2->loaded());
    EXPECT_EQ(form2->caption, "单击此按键可恢复原窗体");
    EXPECT_EQ(form2->windowState(), WindowState::Minimized);
    EXPECT_TRUE(d.host.inTaskbar(*form2));
    EXPECT_EQ(form2->borderStyle, BorderStyle::Sizable);
    EXPECT_FALSE(form2->minButton);
    EXPECT_FALSE(form2->maxButton);
    EXPECT_EQ(form2->startUpPosition, StartUpPosition::WindowsDefault);
    EXPECT_FALSE(form2->icon.isEmpty());
    EXPECT_EQ(form2->clientWidth(), 4680);
    EXPECT_EQ(form2->clientHeight(), 3195);
    // Its own minimised showing was the first Resize; the designer is in front.
    EXPECT_EQ(form2->ResizeCount, 1);
    ASSERT_FALSE(d.host.shownForms().empty());
    EXPECT_EQ(d.host.shownForms().back(), &d.form);
    EXPECT_TRUE(d.state().Previewing);
    EXPECT_FALSE(gridShown()) << "the grid is left out while previewing";
}

TEST_F(PreviewRestoreTest, TaskbarButtonBlinksEvery650Milliseconds) {
    EXPECT_FALSE(form2->flashState());
    d.host.advance(649);
    EXPECT_FALSE(form2->flashState());
    // Counted from the start of the preview, the state flips at 650, 1300, 1950, 2600 and 3250 ms.
    // Each value is checked on the flip and again 649 ms later, one millisecond before the next.
    for (bool lit : {true, false, true, false, true}) {
        d.host.advance(1);
        EXPECT_EQ(form2->flashState(), lit) << "at " << d.host.now();
        d.host.advance(649);
        EXPECT_EQ(form2->flashState(), lit) << "at " << d.host.now();
    }
    // Blinking changes nothing else.
    EXPECT_EQ(form2->windowState(), WindowState::Minimized);
    EXPECT_TRUE(d.state().Previewing);
}

TEST_F(PreviewRestoreTest, RestoreEndsThePreviewAndTheWindowUnloadsOneMillisecondLater) {
    d.host.advance(700);  // mid-blink
    d.host.restoreFromTaskbar(*form2);

    EXPECT_EQ(form2->ResizeCount, 2);
    ASSERT_TRUE(d.form.windowRegion().has_value());
    EXPECT_EQ(*d.form.windowRegion(), wholeScreen(d));
    EXPECT_FALSE(d.state().Previewing);
    // The order matters as well as the names, and neither call may come twice.
    EXPECT_EQ(d.form.calls, (std::vector<std::string>{"ReturnForm", "Refurbish"}));
    EXPECT_EQ(d.pixels(), withGrid) << "the redraw brings the grid back";
    EXPECT_EQ(d.host.shownForms().back(), &d.form);
    EXPECT_TRUE(d.state().ShapeClosed);

    // Still there until its one-shot timer fires.
    EXPECT_TRUE(form2->loaded());
    d.host.advance(1);
    EXPECT_FALSE(form2->loaded());
    EXPECT_FALSE(d.host.isShown(*form2));
    EXPECT_FALSE(form2Timers());
    // Room for three more blinks, so a timer left running would have had its chance to act.
    d.host.advance(2000);
    EXPECT_EQ(d.form.calls.size(), 2u) << "nothing more happens";
}

TEST_F(PreviewRestoreTest, SecondPreviewLoadsAFreshRestoreWindowThatAgainNeedsOneRestore) {
    d.host.restoreFromTaskbar(*form2);
    d.host.advance(1);
    ASSERT_FALSE(form2->loaded());

    clickPreviewButton(d);
    RestoreWindow* again = restoreWindow(d);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->loaded());
    // A fresh window counts from its own minimised showing; a count carried over from the previous
    // one would be higher.
    EXPECT_EQ(again->ResizeCount, 1);
    EXPECT_TRUE(d.host.inTaskbar(*again));
    EXPECT_FALSE(again->flashState());
    EXPECT_TRUE(d.state().Previewing);
    EXPECT_EQ(*d.form.windowRegion(), Region::Polygon(kTriangle.data(), 3, FillMode::Alternate));
    d.host.advance(650);
    EXPECT_TRUE(again->flashState());

    d.host.restoreFromTaskbar(*again);
    EXPECT_FALSE(d.state().Previewing);
    EXPECT_EQ(*d.form.windowRegion(), wholeScreen(d));
    d.host.advance(1);
    EXPECT_FALSE(again->loaded());
}

TEST_F(PreviewRestoreTest, EscEndsThePreviewAndUnloadsTheRestoreWindow) {
    d.key(Key::Escape);
    // No clock step comes before this: Esc unloads the window at once, while a restore waits for
    // the timer.
    EXPECT_FALSE(form2->loaded());
    EXPECT_FALSE(d.host.isShown(*form2));
    EXPECT_FALSE(form2Timers());
    EXPECT_FALSE(d.state().Previewing);
    EXPECT_EQ(*d.form.windowRegion(), wholeScreen(d));
    EXPECT_EQ(d.pixels(), withGrid);
    EXPECT_TRUE(d.state().ShapeClosed);

    // Esc again, with the restore window already gone, only redraws.
    d.form.calls.clear();
    d.key(Key::Escape);
    EXPECT_EQ(d.form.calls, (std::vector<std::string>{"ReturnForm", "Refurbish"}));
    EXPECT_FALSE(form2->loaded());
}

TEST_F(PreviewRestoreTest, EscRightAfterARestoreIsHarmless) {
    d.host.restoreFromTaskbar(*form2);
    d.key(Key::Escape);  // before the restore window's timer has fired
    EXPECT_FALSE(form2->loaded());
    // Goes past the one millisecond the restore asked for, so a late tick would show up here.
    d.host.advance(5);
    EXPECT_FALSE(form2->loaded());
    EXPECT_EQ(*d.form.windowRegion(), wholeScreen(d));
}

// Closing the restore window from its frame left the designer clipped with
// no taskbar button to bring it back.
TEST_F(PreviewRestoreTest, ClosingTheRestoreWindowEndsThePreviewToo) {
    d.host.closeFromFrame(*form2);
    EXPECT_FALSE(form2->loaded());
    EXPECT_FALSE(d.state().Previewing);
    EXPECT_EQ(*d.form.windowRegion(), wholeScreen(d));
}
