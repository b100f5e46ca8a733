// The program itself: it refuses to start without a display, starts as a
// borderless window over the whole screen (the taskbar included) without a
// taskbar button, and quits on Ctrl+X with exit code 0.
#include "support/ScreenPixels.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

TEST(ProgramStartTest, WithoutADisplayItSaysSoAndFails) {
    struct Case {
        const char* display;
        const char* says;
    };
    for (const Case& c : {Case{"", "DISPLAY is not set"}, Case{":987", "cannot connect"}}) {
        auto env = session().environment();
        env["DISPLAY"] = c.display;
        const CommandResult r = runCommand({FRAMLET_APP}, 20s, env);
        EXPECT_FALSE(r.timedOut);
        EXPECT_NE(r.exitCode, 0) << "display '" << c.display << "'";
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

class RunningProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(program_.start()); }

    ProgramSession program_{session(), "program"};
    XProbe& probe_ = program_.probe;
    XInput& input_ = program_.input;
    const unsigned long& window_ = program_.window;
};

TEST_F(RunningProgramTest, CoversTheWholeScreenWithoutFrameOrTaskbarButton) {
    const WindowGeometry g = probe_.geometry(window_);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    // No frame of the window manager around it: its top-level is as large as it is.
    const WindowGeometry top = probe_.geometry(probe_.topLevelOf(window_));
    EXPECT_EQ(top.x, 0);
    EXPECT_EQ(top.y, 0);
    EXPECT_EQ(top.width, XSession::kWidth);
    EXPECT_EQ(top.height, XSession::kHeight);
    EXPECT_TRUE(probe_.hasNetWmState(window_, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(probe_.hasNetWmState(window_, "_NET_WM_STATE_FULLSCREEN"));
    // The taskbar along the bottom is hidden under the white canvas.
    const Screenshot shot = probe_.screenshot();
    int white = 0, checked = 0;
    for (int y = XSession::kHeight - 26; y < XSession::kHeight; y += 3)
        for (int x = 0; x < XSession::kWidth; x += 3, ++checked)
            if (shot.at(x, y) == kWhite) ++white;
    EXPECT_EQ(white, checked) << keepScreenshot(shot, "program-start");
}

TEST_F(RunningProgramTest, QuitsOnCtrlXWithExitCodeZero) {
    input_.move(500, 500);
    input_.key("x");  // a letter alone does not quit
    EXPECT_FALSE(program_.exitCode(500ms).has_value());
    input_.key("ctrl+x");
    const std::optional<int> code = program_.exitCode(10s);
    ASSERT_TRUE(code.has_value()) << "still running after Ctrl+X";
    EXPECT_EQ(*code, 0) << program_.log();
    EXPECT_TRUE(probe_.windowsNamed("Form1").empty());
}

}  // namespace
}  // namespace framlet::test
