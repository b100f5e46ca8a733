// The program itself: it refuses to start without a display, starts as a
// borderless window over the whole screen (taskbar included), draws with the
// mouse, and quits on Ctrl+X with exit code 0.
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kWhite = 0xFFFFFF;

TEST(BootstrapProgramTest, WithoutADisplayItSaysSoAndFails) {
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
    void SetUp() override {
        program_ = startProgram();
        ASSERT_TRUE(waitUntil(
            [&] {
                auto ws = probe_.windowsNamed("Form1");
                if (ws.empty() || !probe_.viewable(ws.front())) return false;
                window_ = ws.front();
                return probe_.screenshot().at(XSession::kWidth / 2, XSession::kHeight - 5) == kWhite;
            },
            20s))
            << "the window never covered the screen\n" << programLog();
    }
    void TearDown() override { program_.stop(); }

    Process program_;
    XProbe probe_{session().display()};
    XInput input_{session()};
    unsigned long window_ = 0;
};

TEST_F(RunningProgramTest, CoversTheWholeScreenWithoutFrameOrTaskbarButton) {
    const WindowGeometry g = probe_.geometry(window_);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.width, XSession::kWidth);
    EXPECT_EQ(g.height, XSession::kHeight);
    // No frame of the window manager around it: its top-level is as large as it is.
    const WindowGeometry top = probe_.geometry(probe_.topLevelOf(window_));
    EXPECT_EQ(top.width, g.width);
    EXPECT_EQ(top.height, g.height);
    EXPECT_TRUE(probe_.hasNetWmState(window_, "_NET_WM_STATE_SKIP_TASKBAR"));
    // The taskbar along the bottom is covered by the white canvas.
    const Screenshot shot = probe_.screenshot();
    int notWhite = 0;
    for (int y = 0; y < shot.height; y += 4)
        for (int x = 0; x < shot.width; x += 4)
            if (shot.at(x, y) != kWhite) ++notWhite;
    EXPECT_EQ(notWhite, 0) << keepScreenshot(shot, "bootstrap-start");
}

TEST_F(RunningProgramTest, DrawsWithTheInvertingPenAndQuitsOnCtrlX) {
    input_.move(100, 200);
    input_.down(1);
    std::vector<std::pair<int, int>> path;
    for (int x = 101; x <= 300; ++x) path.push_back({x, 200});
    input_.moves(path);
    input_.up(1);
    ASSERT_TRUE(waitUntil([&] { return probe_.screenshot().at(250, 200) == 0x000000; }, 5s))
        << keepScreenshot(probe_.screenshot(), "bootstrap-line");
    const Screenshot shot = probe_.screenshot();
    // The line from the press to the last move, its end pixel left out.
    for (int x = 100; x < 300; ++x) EXPECT_EQ(shot.at(x, 200), 0x000000u) << "x " << x;
    EXPECT_EQ(shot.at(300, 200), kWhite);
    EXPECT_EQ(shot.at(200, 199), kWhite);
    EXPECT_EQ(shot.at(200, 201), kWhite);

    // Drawn again over itself, the inverting pen restores the canvas.
    input_.move(100, 200);
    input_.down(1);
    input_.moves(path);
    input_.up(1);
    EXPECT_TRUE(waitUntil([&] { return probe_.screenshot().at(250, 200) == kWhite; }, 5s))
        << keepScreenshot(probe_.screenshot(), "bootstrap-erased");

    input_.key("ctrl+x");
    const std::optional<int> code = program_.wait(10s);
    ASSERT_TRUE(code.has_value()) << "still running after Ctrl+X";
    EXPECT_EQ(*code, 0) << programLog();
    EXPECT_TRUE(probe_.windowsNamed("Form1").empty());
}

TEST_F(RunningProgramTest, OtherKeysDoNotQuit) {
    for (const char* keys : {"x", "shift+x", "ctrl+shift+x", "ctrl+c", "Escape"}) input_.key(keys);
    EXPECT_FALSE(program_.wait(1s).has_value());
}

}  // namespace
}  // namespace framlet::test
