// Unexported work outlives the program's end from outside: SIGTERM, SIGHUP
// and SIGINT save it at once and the program ends with the signal's usual
// status; kill -9 finds what was written once the work settled; a killed X
// server takes the program along, but not the work. The next start asks, and
// Enter brings the shape back as it was.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "recovery/RecoveryFormat.h"
#include "support/ScreenPixels.h"
#include "support/WindowTest.h"
#include "support/WorkedTriangle.h"
#include "tests/support/TempFolder.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

const char* const kMessageTitle = "Framlet";
constexpr Rect kGuideTextEnd{250, 300, 390, 324};

// The triangle closed: its closing edge from the last corner back to the first.
bool showsTheClosedTriangle(const Screenshot& s) {
    return blackNear(s, 200, 80) && blackNear(s, 250, 165) && blackNear(s, 150, 165);
}

// As a redraw shows it: without the guide text or the hints of closing it by hand.
bool showsTheRestoredTriangle(const Screenshot& s) {
    return s.at(XSession::kWidth / 2, XSession::kHeight - 5) == kWhite && showsTheClosedTriangle(s) &&
           countPixels(s, kGuideTextEnd, isRed) == 0;
}

// The work in the program's recovery file, once there is one.
std::optional<RecoveryWork> keptWork(const ProgramSession& program) {
    const std::vector<std::string> files = program.recoveryFiles();
    if (files.size() != 1) return std::nullopt;
    try {
        return parseRecoveryText(framlet::testing::ReadFile(files[0]));
    } catch (const RecoveryFormatError&) {
        return std::nullopt;
    }
}

void expectTheTriangle(const std::optional<RecoveryWork>& work) {
    ASSERT_TRUE(work.has_value());
    EXPECT_TRUE(work->fields.ShapeClosed);
    EXPECT_EQ(work->fields.DrawTool, 1);
    EXPECT_EQ(work->vertices, kTriangle);
}

// A later start on the test display: it asks, Enter restores, and the
// restored shape is unexported work, so quitting asks too.
void expectRestoredAfterwards(const std::string& stateHome, const std::string& name) {
    ProgramSession next(session(), name);
    next.stateHome = stateHome;
    ASSERT_TRUE(next.start({}, [&](const Screenshot&) { return !next.shownWindows(kMessageTitle).empty(); }));
    ASSERT_TRUE(next.focusedWindow(kMessageTitle)) << keepScreenshot(next.shot(), name + "-question");
    next.input.key("Return");
    EXPECT_TRUE(next.waitFor(showsTheRestoredTriangle, 10s)) << keepScreenshot(next.last, name + "-restored");
    EXPECT_TRUE(waitUntil([&] { return next.shownWindows(kMessageTitle).empty(); }, 5s));
    // The work is the new program's own now; the old file went.
    expectTheTriangle(keptWork(next));
    next.input.move(600, 500);
    next.input.key("ctrl+x");
    ASSERT_TRUE(next.focusedWindow(kMessageTitle)) << "quitting asked nothing";
    next.input.key("Return");  // Yes: give the work up
    const std::optional<int> code = next.exitCode(10s);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0) << next.log();
    EXPECT_TRUE(next.recoveryFiles().empty());

    // Nothing is offered any more.
    ProgramSession third(session(), name + "-again");
    third.stateHome = stateHome;
    ASSERT_TRUE(third.start());
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(third.shownWindows(kMessageTitle).empty());
}

TEST(RecoveryProgramTest, ASignalSavesTheWorkAtOnceAndEndsWithItsStatus) {
    struct Case {
        int signal;
        int status;
        const char* name;
    };
    for (const Case& c : {Case{SIGTERM, 143, "recovery-term"}, Case{SIGHUP, 129, "recovery-hup"},
                          Case{SIGINT, 130, "recovery-int"}}) {
        SCOPED_TRACE(c.name);
        ProgramSession program(session(), c.name);
        ASSERT_TRUE(program.start());
        program.closeOutline(kTriangle);
        const auto closedAt = std::chrono::steady_clock::now();
        ASSERT_TRUE(program.waitFor(showsTheClosedTriangle)) << keepScreenshot(program.last, c.name);
        // Well within the quiet that a write waits for, nothing is written yet.
        if (std::chrono::steady_clock::now() - closedAt < 1500ms) {
            EXPECT_TRUE(program.recoveryFiles().empty());
        }
        ::kill(program.pid(), c.signal);
        const std::optional<int> code = program.exitCode(10s);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, c.status) << program.log();
        expectTheTriangle(keptWork(program));
        expectRestoredAfterwards(program.stateHome, std::string(c.name) + "-next");
    }
}

TEST(RecoveryProgramTest, KillNineFindsTheWorkWrittenOnceItSettled) {
    ProgramSession program(session(), "recovery-kill");
    ASSERT_TRUE(program.start());
    program.closeOutline(kTriangle);
    const auto closed = std::chrono::steady_clock::now();
    ASSERT_TRUE(program.waitFor(showsTheClosedTriangle));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto work = keptWork(program);
            return work && work->fields.ShapeClosed;
        },
        10s));
    const auto waited = std::chrono::steady_clock::now() - closed;
    // About two seconds after the last change, not at once.
    EXPECT_GT(waited, 1500ms);
    EXPECT_LT(waited, 8s);
    ::kill(program.pid(), SIGKILL);
    const std::optional<int> code = program.exitCode(10s);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 128 + SIGKILL);
    expectTheTriangle(keptWork(program));
    expectRestoredAfterwards(program.stateHome, "recovery-kill-next");
}

TEST(RecoveryProgramTest, AKilledXServerTakesTheProgramButNotTheWork) {
    framlet::testing::TempFolder state("framlet-window-recovery");
    {
        XSession doomed;
        // Never destroyed: its probe's X connection dies with the server, and
        // closing that would end this test program (Xlib exits on it).
        auto& program = *new ProgramSession(doomed, "recovery-lost-display");
        program.stateHome = state.path();
        ASSERT_TRUE(program.start());
        program.closeOutline(kTriangle);
        const auto closedAt = std::chrono::steady_clock::now();
        ASSERT_TRUE(program.waitFor(showsTheClosedTriangle));
        if (std::chrono::steady_clock::now() - closedAt < 1500ms) {
            EXPECT_TRUE(program.recoveryFiles().empty());
        }
        doomed.killServer();
        const std::optional<int> code = program.exitCode(10s);
        if (!code) program.stop();
        ASSERT_TRUE(code.has_value()) << "still running without its display";
        EXPECT_NE(*code, 0);
        expectTheTriangle(keptWork(program));
        EXPECT_NE(program.log().find("X11 connection broke"), std::string::npos) << program.log();
    }
    expectRestoredAfterwards(state.path(), "recovery-lost-display-next");
}

TEST(RecoveryProgramTest, TwoProgramsKeepAFileEachAndOnlyAGoneOnesWorkIsOffered) {
    framlet::testing::TempFolder state("framlet-window-recovery");
    ProgramSession first(session(), "recovery-first");
    first.stateHome = state.path();
    ASSERT_TRUE(first.start());
    first.closeOutline(kTriangle);
    ASSERT_TRUE(waitUntil([&] { return first.recoveryFiles().size() == 1; }, 10s));

    // The first still runs: a second program offers nothing and keeps its own file.
    ProgramSession second(session(), "recovery-second");
    second.stateHome = state.path();
    ASSERT_TRUE(second.start());
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(second.shownWindows(kMessageTitle).empty()) << keepScreenshot(second.shot(), "recovery-second");
    second.clickEach({{600, 400}, {700, 420}});
    EXPECT_TRUE(waitUntil([&] { return second.recoveryFiles().size() == 2; }, 10s));

    // The first is killed; the second quits normally (its open shape asks nothing).
    ::kill(first.pid(), SIGKILL);
    ASSERT_TRUE(first.exitCode(10s).has_value());
    second.input.key("ctrl+x");
    const std::optional<int> code = second.exitCode(10s);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    ASSERT_EQ(second.recoveryFiles().size(), 1u);
    expectRestoredAfterwards(state.path(), "recovery-third");
}

TEST(RecoveryProgramTest, ADamagedFileIsSaidInAMessageAndSetAside) {
    framlet::testing::TempFolder state("framlet-window-recovery");
    const std::string folder = state.path() + "/framlet";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/work-1-abcdef.recovery";
    std::ofstream(file, std::ios::binary) << "Framlet recovery 1\ntool 1\nclosed 1\n";
    ProgramSession program(session(), "recovery-damaged");
    program.stateHome = state.path();
    ASSERT_TRUE(program.start({}, [&](const Screenshot&) { return !program.shownWindows(kMessageTitle).empty(); }));
    ASSERT_TRUE(program.focusedWindow(kMessageTitle));
    EXPECT_TRUE(std::filesystem::exists(folder + "/work-1-abcdef.damaged"));
    EXPECT_FALSE(std::filesystem::exists(file));
    program.input.key("Return");
    EXPECT_TRUE(waitUntil([&] { return program.shownWindows(kMessageTitle).empty(); }, 5s));
    // The designer is as it starts, with its guide text, and goes on as usual.
    EXPECT_TRUE(program.waitFor([](const Screenshot& s) { return countPixels(s, kGuideTextEnd, isRed) > 0; }));
    program.input.move(600, 500);
    program.input.key("ctrl+x");
    const std::optional<int> code = program.exitCode(10s);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace framlet::test
