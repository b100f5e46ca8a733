// Ending the program: every window closes, modal showings return, and no
// timer or input event runs afterwards. (QCoreApplication::exit leaves the
// application unable to run event loops, so this program holds this test only.)
#include <QTimer>

#include "platform/Form.h"
#include "platform/controls/Timer.h"
#include "platform/qt/QtHost.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

TEST(EndProgramTest, ClosesEverythingAndRunsNothingAfterwards) {
    QtHost host;
    Form main(host, "Main");
    main.caption = "Main window";
    main.borderStyle = BorderStyle::None;
    main.Move(100 * 15, 100 * 15, 300 * 15, 200 * 15);
    int mainTicks = 0, presses = 0;
    main.OnMouseDown = [&](int, int, float, float) { ++presses; };
    Timer& ticker = main.add<Timer>(nullptr, "Timer1");
    ticker.Tick = [&] { ++mainTicks; };
    ticker.setInterval(10);

    Form modal(host, "Modal");
    modal.caption = "Modal window";
    modal.borderStyle = BorderStyle::FixedDialog;
    modal.setClientSize(200 * 15, 100 * 15);
    Timer& ender = modal.add<Timer>(nullptr, "Timer1");
    ender.setInterval(200);
    ender.Tick = [&] { host.endProgram(); };

    main.Show();
    XProbe probe(session().display());
    XInput input(session());
    ASSERT_TRUE(waitWithQt([&] { return !probe.windowsNamed("Main window").empty(); }, 10s));
    pumpQtFor(100ms);
    EXPECT_GT(mainTicks, 0);

    const auto start = std::chrono::steady_clock::now();
    modal.Show(true);  // returns once the modal's timer ends the program
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(host.ended());
    EXPECT_EQ(host.exitCode(), 0);

    const int ticksAtEnd = mainTicks;
    pumpQtFor(300ms);
    EXPECT_EQ(mainTicks, ticksAtEnd);
    EXPECT_TRUE(waitWithQt(
        [&] {
            for (const char* name : {"Main window", "Modal window"})
                for (unsigned long w : probe.windowsNamed(name))
                    if (probe.viewable(w)) return false;
            return true;
        },
        5s));
    input.move(200, 150);
    input.click(1);
    pumpQtFor(200ms);
    EXPECT_EQ(presses, 0);
    // Showing anything now does nothing.
    main.Show();
    pumpQtFor(100ms);
    EXPECT_EQ(host.windowOf(main), nullptr);
}

}  // namespace
}  // namespace framlet::test
