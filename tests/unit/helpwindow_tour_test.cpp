// The credit-label sweep that starts the tour, the tour's three phases tick
// by tick, the author link, and closing the window (also during a tour).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "help/HelpWindow.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/Timer.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

// Follows the help window's tour on the headless host's clock, which moves only when a test
// advances it. Passing over both credit labels so that they are lit together starts the tour, and
// from then on each timer tick scrolls the page, then the shortcut panel, then raises the contact
// panel. Because every tick is a fixed step, the tests can count ticks and state exact positions.
// The callbacks record into calls what the window reports back when it closes.
constexpr Color kLit = 0xFF0000;
constexpr Color kRest = 0xFF8080;

struct HelpTourFixture : ::testing::Test {
    HeadlessHost host;
    std::vector<std::string> calls;
    HelpWindow help{host, {[this] { calls.push_back("showDesigner"); }, [this] { calls.push_back("unloadDemo"); }}};

    void SetUp() override {
        help.Show();
        ASSERT_TRUE(help.loaded());
    }
    void over(Control* c) { c->raiseMouseMove(0, 0, 30, 30); }
    void sweep() {
        over(help.Label24);
        over(help.Label25);
    }
    void tick(int n = 1) {
        // One tick is 50 ms, the interval of Timer1. Advancing in single steps keeps the number of
        // ticks exact.
        for (int i = 0; i < n; ++i) host.advance(50);
    }
    bool touring() const { return help.Timer1->Enabled(); }
    // Ticks until the tour stops, at most limit.
    int runTour(int limit = 2000) {
        int n = 0;
        // The limit keeps a tour that never stops from hanging the test. The tick on which the
        // timer goes off is counted too.
        while (touring() && n < limit) {
            tick();
            ++n;
        }
        return n;
    }
};

}  // namespace

// --- The sweep ---------------------------------------------------------------------

TEST_F(HelpTourFixture, OnlyAStraightPassFromOneCreditToTheOtherStartsATour) {
    enum Place { L24, L25, Frame, Client, Page, Shortcuts, Button };
    struct Case {
        const char* what;
        std::vector<Place> path;
        bool starts;
    };
    // The cases turn on whether both labels are lit at once. The frame, the client area and the
    // page put a lit label back to rest, so crossing one of them in between means that the second
    // label is lit alone.
    const Case cases[] = {
        {"author, then maker", {L24, L25}, true},
        {"maker, then author", {L25, L24}, true},
        {"across the client area between", {L24, Client, L25}, false},
        {"across the frame between", {L25, Frame, L24}, false},
        {"across the help page between", {L24, Page, L25}, false},
        // Controls on the surface do not restore the colours.
        {"across the shortcut text between", {L24, Shortcuts, L25}, true},
        {"across the button between", {L24, Button, L25}, true},
        {"one label twice", {L24, L24}, false},
        {"surface, then both", {Client, L24, L25}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing and showing again puts the colours back to rest and ends any tour left by the
        // previous case.
        help.Unload();
        help.Show();
        // Both bars start away from 0, so that a tour starting, which resets them, can be told
        // from one that does not.
        help.VScroll1->setValue(600);
        help.HScroll1->setValue(900);
        for (Place p : c.path) {
            switch (p) {
                case L24: over(help.Label24); break;
                case L25: over(help.Label25); break;
                case Frame: help.dispatchMouseMove(0, 0, 1, 1); break;
                case Client: over(help.Client); break;
                case Page: over(help.Picture2); break;
                case Shortcuts: over(help.Label30); break;
                case Button: over(help.Command1); break;
            }
        }
        EXPECT_EQ(touring(), c.starts);
        // A tour begins from the top with the shortcut panel out of view.
        EXPECT_EQ(help.VScroll1->Value(), c.starts ? 0 : 600);
        EXPECT_EQ(help.HScroll1->Value(), c.starts ? 0 : 900);
    }
}

TEST_F(HelpTourFixture, CreditsLightUnderThePointerAndTheSurfaceRestoresThem) {
    over(help.Label24);
    EXPECT_EQ(help.Label24->ForeColor(), kLit);
    EXPECT_EQ(help.Label25->ForeColor(), kRest);
    // Crossing the client area between the labels keeps them from being lit together. Otherwise a
    // tour would start and set the colours itself.
    over(help.Client);
    EXPECT_EQ(help.Label24->ForeColor(), kRest);
    over(help.Label25);
    EXPECT_EQ(help.Label25->ForeColor(), kLit);
    over(help.Picture2);
    EXPECT_EQ(help.Label25->ForeColor(), kRest);
}

TEST_F(HelpTourFixture, ASweepDuringATourDoesNotRestartIt) {
    sweep();
    tick(100);
    // 100 ticks of 15 give 1500. A restart would put the bar back to 0.
    ASSERT_EQ(help.VScroll1->Value(), 1500);
    over(help.Client);
    sweep();
    EXPECT_EQ(help.VScroll1->Value(), 1500);
    tick();
    EXPECT_EQ(help.VScroll1->Value(), 1515);
}

// --- The tour ----------------------------------------------------------------------

TEST_F(HelpTourFixture, TourScrollsThePageSlidesThePanelInAndRaisesTheContactPanel) {
    sweep();
    ASSERT_TRUE(touring());

    // Phase 1: the page in steps of 15, credits lit.
    tick(214);
    // 214 * 15 = 3210, one step short of the end at 3225.
    EXPECT_EQ(help.VScroll1->Value(), 3210);
    EXPECT_EQ(help.Picture2->Top(), -3210);
    EXPECT_EQ(help.HScroll1->Value(), 0);
    EXPECT_EQ(help.Label24->ForeColor(), kLit);
    EXPECT_EQ(help.Label25->ForeColor(), kLit);

    // Phase 2 begins on the tick that brings the page to its end.
    tick();
    EXPECT_EQ(help.VScroll1->Value(), 3225);
    // The same tick does both: it takes the page's last step and moves the panel its first 30.
    EXPECT_EQ(help.HScroll1->Value(), 30);
    tick(189);
    // 30 + 189 * 30 = 5700, again one step short of the end at 5730.
    EXPECT_EQ(help.HScroll1->Value(), 5700);
    EXPECT_FALSE(help.Picture4->Visible());
    EXPECT_EQ(help.Label24->ForeColor(), kLit);

    // Phase 3: the panel fully in, the credits at rest, the contact panel rising.
    tick();
    EXPECT_EQ(help.HScroll1->Value(), 5730);
    EXPECT_EQ(help.Picture3->Left(), -30);
    EXPECT_EQ(help.Label24->ForeColor(), kRest);
    EXPECT_EQ(help.Label25->ForeColor(), kRest);
    EXPECT_TRUE(help.Picture4->Visible());
    // The first step of 60 comes on the very tick that brings the panel in: 3795 - 60 = 3735.
    EXPECT_EQ(help.Picture4->Top(), 3735);
    tick(36);
    // 3735 - 36 * 60 = 1575, the panel's highest position. The timer is still on here, and it
    // takes one more tick, which moves nothing, to stop it.
    EXPECT_EQ(help.Picture4->Top(), 1575);
    EXPECT_TRUE(touring());
    tick();
    EXPECT_FALSE(touring());
    EXPECT_TRUE(host.runningTimers().empty());
    EXPECT_EQ(help.Picture4->Top(), 1575);
    EXPECT_EQ(help.VScroll1->Value(), 3225);
}

TEST_F(HelpTourFixture, FreshTourTakes442TicksAndASecondOneStopsOnceThePanelIsIn) {
    sweep();
    // 215 ticks for the page, 189 more for the shortcut panel, 1 that completes it and starts the
    // rise, 36 for the rest of the rise and 1 to stop make 442.
    EXPECT_EQ(runTour(), 442);
    EXPECT_EQ(help.Picture4->Top(), 1575);
    // The contact panel has risen already: 214 + 190 ticks, then one that stops.
    over(help.Client);
    sweep();
    ASSERT_TRUE(touring());
    EXPECT_EQ(help.VScroll1->Value(), 0);
    EXPECT_EQ(runTour(), 405);
    EXPECT_EQ(help.Picture4->Top(), 1575);
    EXPECT_TRUE(help.Picture4->Visible());
}

TEST_F(HelpTourFixture, PointerOverThePageDimsTheCreditsUntilTheNextTick) {
    sweep();
    tick(3);
    over(help.Picture2);
    // Both labels go dark although the pointer touched neither, and the tour runs on. In this
    // phase each tick lights them again, so the dimming lasts for one tick at most.
    EXPECT_EQ(help.Label24->ForeColor(), kRest);
    EXPECT_EQ(help.Label25->ForeColor(), kRest);
    EXPECT_TRUE(touring());
    tick();
    EXPECT_EQ(help.Label24->ForeColor(), kLit);
    EXPECT_EQ(help.Label25->ForeColor(), kLit);
}

// --- The author link ---------------------------------------------------------------

TEST_F(HelpTourFixture, AuthorLinkTogglesTheContactPanelWhereItStands) {
    help.Label21->raiseClick();
    EXPECT_TRUE(help.Picture4->Visible());
    EXPECT_EQ(help.Picture4->Top(), 3795);
    help.Label21->raiseClick();
    EXPECT_FALSE(help.Picture4->Visible());
    EXPECT_EQ(help.Picture4->Top(), 3795);
    EXPECT_EQ(help.Label21->mousePointer().kind, MousePointer::Custom);
    EXPECT_FALSE(help.Label21->mousePointer().icon.isEmpty());

    sweep();
    // Tick 405 is the first of the last phase, so after 406 the contact panel is visible and still
    // rising.
    tick(406);  // into the last phase
    ASSERT_TRUE(touring());
    help.Label21->raiseClick();
    EXPECT_FALSE(help.Picture4->Visible());
    tick();  // shown again on every tick of the last phase
    EXPECT_TRUE(help.Picture4->Visible());
    runTour();
    help.Label21->raiseClick();
    EXPECT_FALSE(help.Picture4->Visible());
    // The link only shows and hides the panel. After a tour it therefore stays at the raised
    // position and does not go back to 3795.
    EXPECT_EQ(help.Picture4->Top(), 1575);
}

// --- Closing -----------------------------------------------------------------------

TEST_F(HelpTourFixture, EveryWayOfClosingDuringATourStopsItAndHandsBackToTheDesigner) {
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"the button", [&] { help.Command1->press(); }},
        {"Enter", [&] { help.dispatchKeyDown(Key::Return, 0); }},
        {"Esc", [&] { help.dispatchKeyDown(Key::Escape, 0); }},
        {"the window manager", [&] { host.closeFromFrame(help); }},
        {"our close box", [&] { help.CloseBox->press(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case finds the window already open from SetUp. The later ones need this call,
        // because the case before closed it.
        help.Show();
        calls.clear();
        sweep();
        tick(20);
        ASSERT_TRUE(touring());
        c.close();
        EXPECT_FALSE(help.loaded());
        EXPECT_FALSE(host.isShown(help));
        // Both callbacks have to run exactly once and in this order, whichever way the window is
        // closed.
        EXPECT_EQ(calls, (std::vector<std::string>{"showDesigner", "unloadDemo"}));
        EXPECT_TRUE(host.runningTimers().empty());
        // The clock runs on after closing, so a tick that still reached the unloaded window could
        // add calls here.
        tick(10);
        EXPECT_EQ(calls.size(), 2u);
    }
}

TEST_F(HelpTourFixture, ClosingWithoutADesignerToCallStillCloses) {
    // The empty braces give the window no callbacks, so closing has to finish without either of
    // them.
    HelpWindow alone(host, {});
    alone.Show();
    alone.dispatchKeyDown(Key::Escape, 0);
    EXPECT_FALSE(alone.loaded());
}
