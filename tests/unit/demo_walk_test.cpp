// The walking-footprints demo: its window, its place at Load, and a walk of
// five 300-twip steps down before it jumps back with the other foot.
#include <gtest/gtest.h>

#include <algorithm>

#include "help/Demo.h"
#include "help/Footprints.h"
#include "platform/controls/Timer.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

// Runs the walking demo on a headless host, moves the clock with advance() and checks the window's
// position, its counter and the foot it shows. rightFoot() and leftFoot() build the regions that
// the window's own region is compared with. Every test but the first calls Show() before anything
// else on the demo, because that loads it and starts its timer; the first looks at the design
// before any of this. Positions are in twips, 15 to a pixel on the fixture's host.
Region rightFoot() { return Region::Polygon(kRightFootprint.data(), kRightFootprintPoints, FillMode::Alternate); }
Region leftFoot() { return Region::Polygon(kLeftFootprint.data(), kLeftFootprintPoints, FillMode::Alternate); }

struct DemoTest : ::testing::Test {
    HeadlessHost host;
    // Declared after host, on which it is built: members are constructed in this order and
    // destroyed in reverse.
    Demo demo{host};

    // Looks for Timer1 in the host's list of running timers, so it tells whether ticks can come
    // and not just how the timer is set.
    bool ticking() const {
        const auto running = host.runningTimers();
        return std::find(running.begin(), running.end(), demo.Timer1) != running.end();
    }
    // Without a region windowRegion() tests false, so it is checked before it is dereferenced.
    bool showsRightFoot() const { return demo.windowRegion() && *demo.windowRegion() == rightFoot(); }
    bool showsLeftFoot() const { return demo.windowRegion() && *demo.windowRegion() == leftFoot(); }
};

}  // namespace

TEST_F(DemoTest, DesignIsABorderlessBlackWindowWithoutTaskbarButtonOrFocus) {
    EXPECT_EQ(demo.name(), "Demo");
    EXPECT_EQ(demo.caption, "Form4");
    EXPECT_EQ(demo.borderStyle, BorderStyle::None);
    EXPECT_FALSE(demo.showInTaskbar);
    EXPECT_FALSE(demo.acceptsFocus);
    EXPECT_EQ(demo.BackColor(), RGB(0, 0, 0));
    EXPECT_EQ(demo.Left(), 7065);
    EXPECT_EQ(demo.Top(), 1905);
    EXPECT_EQ(demo.Width(), 5340);
    EXPECT_EQ(demo.Height(), 5235);
    // No frame: the region's coordinates are the client's.
    EXPECT_EQ(demo.clientWidth(), 5340);
    EXPECT_EQ(demo.clientOffsetXPixels(), 0);
    EXPECT_EQ(demo.clientOffsetYPixels(), 0);
    EXPECT_EQ(demo.Timer1->Interval(), 60);
    EXPECT_FALSE(ticking()) << "nothing ticks before Load";
}

TEST_F(DemoTest, LoadShowsTheLeftFootTopmostAtItsDesignedPlace) {
    demo.Show();
    EXPECT_TRUE(demo.Visible());
    EXPECT_TRUE(host.isShown(demo));
    EXPECT_FALSE(host.inTaskbar(demo));
    EXPECT_TRUE(demo.topmost());
    EXPECT_EQ(demo.Left(), 7065);
    EXPECT_EQ(demo.Top(), 1905);
    EXPECT_EQ(demo.Width(), 5340);
    EXPECT_EQ(demo.Height(), 5235);
    EXPECT_EQ(demo.BaseTop, 1905);
    EXPECT_FALSE(demo.FootToggle);
    EXPECT_EQ(demo.TickCounter, 0);
    EXPECT_TRUE(showsLeftFoot());
    EXPECT_TRUE(ticking());
    // 5340 / 15 = 356 pixels across and 5235 / 15 = 349 down.
    EXPECT_EQ(demo.canvas().width(), 356);
    EXPECT_EQ(demo.canvas().height(), 349);
}

TEST_F(DemoTest, WalksDownFiveStepsAndJumpsBackWithTheOtherFoot) {
    demo.Show();
    struct Step {
        int tick;
        int top;
        bool right;
    };
    // 300 twips (20 pixels) a tick; every sixth the rest position and the other foot.
    const Step steps[] = {
        {1, 2205, false},  {2, 2505, false},  {3, 2805, false},  {4, 3105, false}, {5, 3405, false},
        {6, 1905, true},   {7, 2205, true},   {8, 2505, true},   {9, 2805, true},  {10, 3105, true},
        {11, 3405, true},  {12, 1905, false}, {13, 2205, false}, {18, 1905, true}, {24, 1905, false},
    };
    int ticks = 0;
    for (const Step& s : steps) {
        // The table holds tick numbers counted from Show(), so only the difference is advanced:
        // from 13 to 18 that is 5 ticks, or 300 ms.
        host.advance(60 * (s.tick - ticks));
        ticks = s.tick;
        SCOPED_TRACE("tick " + std::to_string(s.tick));
        EXPECT_EQ(demo.Top(), s.top);
        EXPECT_EQ(demo.Left(), 7065);
        EXPECT_EQ(demo.Width(), 5340);
        EXPECT_EQ(demo.Height(), 5235);
        // The counter returns to 0 at every sixth tick. At tick 8 it is 2, and the top is 1905 + 2
        // * 300 = 2505.
        EXPECT_EQ(demo.TickCounter, s.tick % 6);
        EXPECT_EQ(demo.FootToggle, s.right);
        EXPECT_EQ(s.right ? showsRightFoot() : showsLeftFoot(), true);
        // The rest position stays put while Top moves; it is where each sixth tick returns to.
        EXPECT_EQ(demo.BaseTop, 1905);
    }
}

TEST_F(DemoTest, TicksComeEverySixtyMilliseconds) {
    demo.Show();
    host.advance(59);
    EXPECT_EQ(demo.Top(), 1905);
    // Time adds up over calls: 59 + 1 completes the first interval.
    host.advance(1);
    EXPECT_EQ(demo.Top(), 2205);
    // Five more ticks make six, which ends the walk down and changes the foot.
    host.advance(5 * 60);
    EXPECT_EQ(demo.Top(), 1905);
    EXPECT_TRUE(showsRightFoot());
}

TEST_F(DemoTest, ElementsBeyondTheRightFootKeepTheLeftFootsValues) {
    demo.Show();
    host.advance(6 * 60);
    ASSERT_TRUE(demo.FootToggle);
    for (int i = 0; i < kRightFootprintPoints; ++i) EXPECT_EQ(demo.FootPoints[i], kRightFootprint[i]) << i;
    // The right foot has 156 points and the left one 158. Loading the right foot over the left one
    // therefore leaves elements 156 and 157 as they were, and element 158 lies beyond both tables.
    EXPECT_EQ(demo.FootPoints[156], kLeftFootprint[156]);
    EXPECT_EQ(demo.FootPoints[157], kLeftFootprint[157]);
    EXPECT_EQ(demo.FootPoints[158], (POINTAPI{0, 0}));
}

TEST_F(DemoTest, UnloadStopsTheWalkAndTheNextLoadStartsAfresh) {
    demo.Show();
    host.advance(8 * 60);  // right foot, two steps down
    demo.Unload();
    EXPECT_FALSE(ticking());
    EXPECT_FALSE(host.isShown(demo));
    EXPECT_FALSE(demo.windowRegion());
    EXPECT_EQ(demo.Top(), 1905);
    // Ten intervals pass while the demo is unloaded; a tick left over from the first walk would
    // show in the checks after the next Show().
    host.advance(600);

    demo.Show();
    EXPECT_EQ(demo.Top(), 1905);
    EXPECT_EQ(demo.BaseTop, 1905);
    EXPECT_FALSE(demo.FootToggle);
    EXPECT_EQ(demo.TickCounter, 0);
    EXPECT_TRUE(showsLeftFoot());
    // The first step of the new walk comes a full interval after the second Show().
    host.advance(60);
    EXPECT_EQ(demo.Top(), 2205);
}

// A plain TEST, because every round needs its own host with another density.
TEST(DemoDensity, PlacesItselfInPixelsAtFifteenTwipsEachOnAnyScreen) {
    // The help window's arrow points at pixel (471, 127), whatever the density.
    for (int twipsPerPixel : {15, 12, 20}) {
        SCOPED_TRACE(twipsPerPixel);
        HeadlessHost host(1280, 1024, twipsPerPixel);
        Demo demo(host);
        demo.Show();
        // At 15 twips this is 471 * 15 = 7065, the designed place; at 20 it is 9420.
        EXPECT_EQ(demo.Left(), 471 * twipsPerPixel);
        EXPECT_EQ(demo.Top(), 127 * twipsPerPixel);
        EXPECT_EQ(demo.Width(), 356 * twipsPerPixel);
        EXPECT_EQ(demo.Height(), 349 * twipsPerPixel);
        EXPECT_EQ(demo.BaseTop, 127 * twipsPerPixel);
        EXPECT_TRUE(demo.topmost());
    }
}
