#pragma once
// The real program on a test display: started, watched through the X
// server and driven with real X input, as a user meets it. The designer
// covers the screen from its corner, so its pixels are screen pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "support/Process.h"
#include "support/XInput.h"
#include "support/XProbe.h"

namespace framlet::test {

class XSession;

class ProgramSession {
public:
    // `name` names the log file in the session's directory and the screenshots kept on failure.
    ProgramSession(XSession& x, std::string name);

    // Starts the program and waits until it covers the screen, the taskbar
    // hidden under its white canvas, and its start-up tick has printed the
    // guide text (its last line is red).
    ::testing::AssertionResult start();
    // Starts it with command-line arguments and waits until its window has
    // the whole screen and `ready` sees what the arguments should bring.
    ::testing::AssertionResult start(const std::vector<std::string>& arguments,
                                     const std::function<bool(const Screenshot&)>& ready);
    void stop() { process_.stop(); }
    pid_t pid() const { return process_.pid(); }
    // The exit code, or nullopt while it runs on past `timeout`.
    std::optional<int> exitCode(std::chrono::milliseconds timeout) { return process_.wait(timeout); }
    std::string log() const;

    int width() const;
    int height() const;
    Screenshot shot() { return probe.screenshot(); }
    // Waits until the screen shows what `done` looks for; the last
    // screenshot is kept in `last`.
    bool waitFor(const std::function<bool(const Screenshot&)>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5));

    void clickAt(POINTAPI p, int repeat = 1);
    // One click on each point, apart in time so that no two make a double-click.
    void clickEach(const std::vector<POINTAPI>& points);
    // The Line tool's polygon: a click on each corner but the last, and a
    // double-click on the last, whose first click adds that corner and whose
    // double-click closes the shape.
    void closeOutline(const std::vector<POINTAPI>& corners);

    // Viewable windows titled `title` that the window manager has taken on: dialogs and message boxes.
    std::vector<unsigned long> shownWindows(const std::string& title);
    // Waits for a window titled `title` that has the keyboard; 0 when none comes.
    unsigned long focusedWindow(const std::string& title);
    // Types `path` over the file name that the file dialog titled `title`,
    // opened by the last action, proposes, and accepts it.
    ::testing::AssertionResult chooseInFileDialog(const std::string& title, const std::string& path);

    // The program's XDG_STATE_HOME, where it keeps its recovery files: a
    // fresh folder for each session unless a test gives the same to two, as
    // for a restart after a kill.
    std::string stateHome;
    // The recovery files the program keeps or left there.
    std::vector<std::string> recoveryFiles() const;

    Screenshot last;
    // Variables set for the program on top of the session's (empty = unset).
    std::map<std::string, std::string> environment;
    XProbe probe;
    XInput input;
    unsigned long window = 0;  // the designer's window, once started

private:
    std::string logPath() const;
    ::testing::AssertionResult failure(const std::string& what, const std::string& shotName);
    XSession& x_;
    std::string name_;
    Process process_;
};

}  // namespace framlet::test
