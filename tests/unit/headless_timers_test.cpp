// Virtual time: ticks in time order, timers changed from inside ticks,
// ticking only while the form is loaded, and no dangling timers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/controls/Timer.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

// The host is declared before the form because members are destroyed in reverse order: the form
// and its timers still need the host when they go.
struct TimerFixture : ::testing::Test {
    HeadlessHost host;
    Form form{host, "Form2"};
    std::vector<std::string> log;

    // Adds a timer to the fixture's form, which owns it, and logs each tick as name@time. The
    // interval and enabled state are set before the form is loaded, so counting starts at Show or
    // Load. Tests that need other behaviour replace Tick afterwards.
    Timer& timer(const std::string& name, int interval, bool enabled = true) {
        Timer& t = form.add<Timer>(nullptr, name);
        t.setInterval(interval);
        t.setEnabled(enabled);
        t.Tick = [this, &t] { log.push_back(t.name() + "@" + std::to_string(host.now())); };
        return t;
    }
};

}  // namespace

TEST_F(TimerFixture, TicksFireInTimeOrderAcrossTimers) {
    timer("A", 300);
    timer("B", 200);
    timer("C", 200);  // same times as B: B started first
    form.Show();
    // A is due at 300 and 600, B and C at 200, 400 and 600. At 600 all three meet, and the order
    // in which they were added decides.
    host.advance(650);
    EXPECT_EQ(log, (std::vector<std::string>{"B@200", "C@200", "A@300", "B@400", "C@400", "A@600", "B@600",
                                             "C@600"}));
    EXPECT_EQ(host.now(), 650);
    log.clear();
    // The 50 ms already passed since 600 must carry over between calls: 650 + 149 is 799, one
    // short of the next tick at 800.
    host.advance(149);  // 799: nothing due yet
    EXPECT_TRUE(log.empty());
    host.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B@800", "C@800"}));
}

TEST_F(TimerFixture, OneShotTimerDisablingItselfInItsFirstTickFiresOnce) {
    Timer& once = timer("Timer1", 1);
    once.Tick = [&] {
        // Without this the 1 ms timer would tick 1000 times in the advance below. Disabling from
        // inside the tick must also keep it from being scheduled again.
        once.setEnabled(false);
        log.push_back("init@" + std::to_string(host.now()));
    };
    form.Show();
    host.advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"init@1"}));
    EXPECT_TRUE(host.runningTimers().empty());
}

TEST_F(TimerFixture, TickEnablingAnotherTimerStartsItsCountFromThatTick) {
    // The restore window enables its 1 ms timer from Resize; the tick then
    // unloads the window, which stops every timer of it.
    Timer& blink = timer("Timer2", 650);
    Timer& close = timer("Timer1", 1, false);
    blink.Tick = [&] {
        log.push_back("blink@" + std::to_string(host.now()));
        // The second blink comes at 2 * 650 = 1300. The close timer counts its 1 ms from there and
        // fires at 1301, within the same advance.
        if (host.now() == 1300) close.setEnabled(true);
    };
    close.Tick = [&] {
        log.push_back("close@" + std::to_string(host.now()));
        // Unloading happens inside a tick with most of the 5000 ms still to run; the clock goes on
        // to the end with no timer left.
        form.Unload();
    };
    form.Show();
    host.advance(5000);
    EXPECT_EQ(log, (std::vector<std::string>{"blink@650", "blink@1300", "close@1301"}));
    EXPECT_FALSE(form.loaded());
    EXPECT_TRUE(host.runningTimers().empty());
    // Design state: Timer1 disabled, Timer2 enabled, as before the first load.
    EXPECT_FALSE(close.Enabled());
    EXPECT_TRUE(blink.Enabled());
    log.clear();
    form.Show();
    host.advance(700);
    // Shown again at 5000, the blink timer starts a full interval: 5000 + 650. Nothing is left
    // over from its count before the unload.
    EXPECT_EQ(log, (std::vector<std::string>{"blink@5650"}));
}

TEST_F(TimerFixture, RestartingFromInsideItsOwnTickCountsFromThen) {
    Timer& t = timer("T", 100);
    int ticks = 0;
    t.Tick = [&] {
        log.push_back("T@" + std::to_string(host.now()));
        // The new interval replaces the running one at 100, so the next ticks are 350 and 600; 850
        // lies beyond the advance.
        if (++ticks == 1) t.setInterval(250);
    };
    form.Show();
    host.advance(700);
    EXPECT_EQ(log, (std::vector<std::string>{"T@100", "T@350", "T@600"}));
}

TEST_F(TimerFixture, TicksOnlyWhileEnabledWithAnIntervalAndTheFormLoaded) {
    Timer& t = timer("T", 100);
    // Virtual time moves on without a tick, so the form is loaded at 500 and the first tick comes
    // at 600.
    host.advance(500);  // form not loaded yet
    EXPECT_TRUE(log.empty());
    form.Load();  // loaded, not shown: it ticks
    host.advance(100);
    t.setInterval(0);
    host.advance(500);
    t.setInterval(100);
    // Each stop is tried alone: first interval 0 while enabled, then disabled with a valid
    // interval.
    t.setEnabled(false);
    host.advance(500);
    EXPECT_EQ(log, (std::vector<std::string>{"T@600"}));
    // 0 was accepted above as "no ticks"; a negative value and 65536 are refused.
    EXPECT_THROW(t.setInterval(-1), RuntimeError);
    EXPECT_THROW(t.setInterval(65536), RuntimeError);
}

TEST_F(TimerFixture, TickDestroyingAnotherFormWithTimersLeavesNothingDangling) {
    auto demo = std::make_unique<Form>(host, "Demo");
    Timer& walk = demo->add<Timer>(nullptr, "Timer1");
    walk.setInterval(60);
    walk.setEnabled(true);
    walk.Tick = [&] { log.push_back("walk@" + std::to_string(host.now())); };
    Timer& killer = timer("Killer", 100);
    killer.Tick = [&] {
        log.push_back("kill@" + std::to_string(host.now()));
        // The other form goes while its timer is still scheduled for 120. That entry must vanish
        // with it, and the reference walk is dead from here on.
        demo.reset();
        killer.setEnabled(false);
    };
    demo->Show();
    form.Show();
    host.advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"walk@60", "kill@100"}));
    EXPECT_TRUE(host.runningTimers().empty());
}

TEST_F(TimerFixture, TickDestroyingItsOwnFormIsSafe) {
    auto demo = std::make_unique<Form>(host, "Demo");
    Timer& walk = demo->add<Timer>(nullptr, "Timer1");
    walk.setInterval(60);
    walk.setEnabled(true);
    int ticks = 0;
    walk.Tick = [&] {
        ++ticks;
        // The lambda has a line to run after its own timer is destroyed, so whoever calls it must
        // keep the handler alive until it returns.
        demo.reset();  // the timer and its handler go with it
        log.push_back("after reset");
    };
    Timer& other = timer("Other", 60);
    demo->Show();
    form.Show();
    host.advance(200);
    EXPECT_EQ(ticks, 1);
    // Other was due at 60 as well. It still fires at that time, after the timer that destroyed
    // itself, and keeps its rhythm.
    EXPECT_EQ(log, (std::vector<std::string>{"after reset", "Other@60", "Other@120", "Other@180"}));
    EXPECT_EQ(host.runningTimers(), (std::vector<Timer*>{&other}));
}

TEST_F(TimerFixture, DestroyedFormUnregistersItsTimersAndWindow) {
    {
        Form demo(host, "Demo");
        Timer& walk = demo.add<Timer>(nullptr, "Timer1");
        walk.setInterval(60);
        walk.setEnabled(true);
        demo.Show();
        // Checked inside the block so that the empty lists after it show a removal and not a timer
        // that never ran.
        ASSERT_EQ(host.runningTimers().size(), 1u);
        ASSERT_TRUE(host.isShown(demo));
    }
    EXPECT_TRUE(host.runningTimers().empty());
    EXPECT_TRUE(host.shownForms().empty());
    host.advance(1000);  // would touch freed memory if anything was left
}

TEST_F(TimerFixture, DisabledTimerRaisesNothingEvenIfAHostTicksIt) {
    Timer& t = timer("T", 50);
    form.Show();
    t.setEnabled(false);
    // Called directly, past the clock, so it is the timer itself that has to check whether it is
    // enabled.
    t.raiseTick();
    EXPECT_TRUE(log.empty());
}
