/*
 * Runs the program under test on an X display and drives it as a user would, with pointer and
 * keyboard input. A start launches the process with its own state directory and log, then polls
 * until the main window covers the screen and the caller's check accepts a screenshot. The click
 * and dialog helpers act on that running program. Waits are bounded, and a failed start or dialog
 * step reports a screenshot together with the program's log.
 */
#include "support/ProgramSession.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/ScreenPixels.h"
#include "support/WindowTest.h"

namespace framlet::test {

using namespace std::chrono_literals;

namespace {

// The last, red line of the guide text that the start-up tick prints.
constexpr Rect kGuideTextEnd{250, 300, 390, 324};

}  // namespace

ProgramSession::ProgramSession(XSession& x, std::string name)
    : probe(x.display()), input(x), x_(x), name_(std::move(name)) {
    static int sessions = 0;
    // The counter is shared by all sessions in this test process, so two sessions named "a" get
    // state/a-1 and state/a-2 and do not see each other's recovery files. The log path has no such
    // number.
    stateHome = x.directory() + "/state/" + name_ + "-" + std::to_string(++sessions);
}

std::vector<std::string> ProgramSession::recoveryFiles() const {
    std::vector<std::string> files;
    std::error_code ignored;
    // With the error code overload, a directory that does not exist yet gives an empty list
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(stateHome + "/framlet", ignored))
        if (entry.path().extension() == ".recovery") files.push_back(entry.path().string());
    return files;
}

int ProgramSession::width() const { return x_.width(); }
int ProgramSession::height() const { return x_.height(); }

std::string ProgramSession::logPath() const { return x_.directory() + "/" + name_ + ".log"; }

std::string ProgramSession::log() const {
    std::ifstream in(logPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

::testing::AssertionResult ProgramSession::failure(const std::string& what, const std::string& shotName) {
    return ::testing::AssertionFailure() << what << " " << keepScreenshot(shot(), name_ + "-" + shotName) << "\n"
                                         << log();
}

::testing::AssertionResult ProgramSession::start() {
    return start({}, [this](const Screenshot& s) {
        // The white pixel near the bottom edge shows the window is painted down there; a red one
        // in the guide text shows the start-up tick has run.
        return s.at(x_.width() / 2, x_.height() - 5) == kWhite && countPixels(s, kGuideTextEnd, isRed) > 0;
    });
}

::testing::AssertionResult ProgramSession::start(const std::vector<std::string>& arguments,
                                                 const std::function<bool(const Screenshot&)>& ready) {
    // Sessions of the same name share this path, so an old log must not be mistaken for this run's
    // output.
    std::remove(logPath().c_str());
    std::vector<std::string> argv{FRAMLET_APP};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::map<std::string, std::string> env = x_.environment();
    env["XDG_STATE_HOME"] = stateHome;
    // Applied last, so a test's own entries override the display's environment and even
    // XDG_STATE_HOME.
    for (const auto& [name, value] : environment) env[name] = value;
    process_ = Process(argv, Process::Options{env, logPath(), {}});
    // Declared outside the wait so that the failure message can give the last geometry seen.
    WindowGeometry g;
    const bool shown = waitUntil(
        [&] {
            window = probe.viewableWindowNamed("Form1");
            if (!window) return false;
            g = probe.geometry(window);
            if (g.x != 0 || g.y != 0 || g.width != x_.width() || g.height != x_.height()) return false;
            const Screenshot s = probe.screenshot();
            return ready(s);
        },
        20s);
    if (!shown)
        return failure("the designer never covered the screen as expected (window " + std::to_string(window) +
                           " at " + std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) +
                           "x" + std::to_string(g.height) + ")",
                       "start");
    return ::testing::AssertionSuccess();
}

bool ProgramSession::waitFor(const std::function<bool(const Screenshot&)>& done, std::chrono::milliseconds timeout) {
    // Whether or not the wait succeeds, last keeps the most recent screenshot judged, for the
    // caller to examine.
    return waitUntil([&] { return done(last = probe.screenshot()); }, timeout);
}

void ProgramSession::clickAt(POINTAPI p, int repeat) {
    input.move(p.X, p.Y);
    input.click(1, repeat);
}

void ProgramSession::clickEach(const std::vector<POINTAPI>& points) {
    for (const POINTAPI& p : points) {
        clickAt(p);
        std::this_thread::sleep_for(600ms);
    }
}

// Needs at least one corner. With four, the first three get single clicks 600 ms apart and the
// fourth a double click, itself 600 ms after the third.
void ProgramSession::closeOutline(const std::vector<POINTAPI>& corners) {
    clickEach({corners.begin(), corners.end() - 1});
    clickAt(corners.back(), 2);
}

std::vector<unsigned long> ProgramSession::shownWindows(const std::string& title) {
    std::vector<unsigned long> shown;
    for (unsigned long w : probe.windowsNamed(title))
        if (probe.viewable(w) && probe.managed(w)) shown.push_back(w);
    return shown;
}

unsigned long ProgramSession::focusedWindow(const std::string& title) {
    unsigned long found = 0;
    waitUntil(
        [&] {
            // Focus may sit on a child widget, so top-level windows are compared. If several
            // match, the last one wins; 0 means none had focus within 10 seconds.
            for (unsigned long w : shownWindows(title))
                if (probe.topLevelOf(probe.focusWindow()) == probe.topLevelOf(w)) found = w;
            return found != 0;
        },
        10s);
    return found;
}

::testing::AssertionResult ProgramSession::chooseInFileDialog(const std::string& title, const std::string& path) {
    if (!focusedWindow(title)) return failure("no file dialog titled " + title, "dialog");
    std::this_thread::sleep_for(300ms);
    // The file name field has the focus; Ctrl+A selects what it proposes.
    input.key("ctrl+a");
    input.run({"type", "--delay", "20", path});
    std::this_thread::sleep_for(300ms);
    input.key("Return");
    // A completion list still open may take the first Enter.
    if (!waitUntil([&] { return shownWindows(title).empty(); }, 2s)) input.key("Return");
    if (!waitUntil([&] { return shownWindows(title).empty(); }, 5s))
        return failure("the file dialog titled " + title + " stayed", "dialog-stayed");
    return ::testing::AssertionSuccess();
}

}  // namespace framlet::test
