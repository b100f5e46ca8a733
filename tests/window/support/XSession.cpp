/*
 * Builds a throwaway desktop: a temporary directory with font and window manager settings, an Xvfb
 * server, icewm on it, and a painted root window. The order matters, since the settings must exist
 * before icewm starts and the display number must be known before environment() can name it. That
 * same environment goes to icewm and, through exportEnvironment(), to this process. Waits are
 * bounded, and a failed start throws with the name of the log to read where there is one.
 */
#include "support/XSession.h"

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "support/XProbe.h"

namespace framlet::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

XSession::XSession() : XSession(kWidth, kHeight) {}

XSession::XSession(int width, int height, bool taskbarAtTop) : width_(width), height_(height) {
    // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/framlet-x-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary directory");
    dir_ = pattern;
    fs::create_directories(dir_ + "/runtime");
    // The XDG runtime directory is required to be accessible to its owner alone.
    fs::permissions(dir_ + "/runtime", fs::perms::owner_all);
    writeFontConfig();
    writeWindowManagerConfig(taskbarAtTop);

    // Xvfb picks a free display number itself and writes it to the pipe.
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    // The server gets the pipe's write end by number, so that descriptor must stay open under the
    // same number in the child. With -noreset the server keeps its state when its last client
    // leaves, as can happen while icewm is being replaced.
    server_ = Process({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                       std::to_string(width_) + "x" + std::to_string(height_) + "x24", "-dpi", "96", "-nolisten",
                       "tcp", "-noreset"},
                      Process::Options{{}, dir_ + "/xvfb.log", {fds[1]}});
    // With this copy closed, the server holds the write end, and its exit shows up as end of file
    // in the loop below.
    close(fds[1]);
    std::string number;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        // The short poll lets the loop notice a dead server within about a tenth of a second
        // instead of waiting out the 20 seconds. The number may come in pieces, so reading goes on
        // until the newline.
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
        if (!server_.running()) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) throw std::runtime_error("Xvfb did not start (see " + dir_ + "/xvfb.log)");
    // Xvfb's "99" and newline becomes ":99". environment() reads this member, so it is set before
    // icewm is started.
    display_ = ":" + number;

    windowManager_ = Process({"icewm"}, Process::Options{environment(), dir_ + "/icewm.log", {}});
    waitForWindowManager();
    paintDesktop();
}

XSession::~XSession() {
    // The window manager goes while its server still runs, and the directory goes last because
    // both processes log into it. The error code keeps remove_all from throwing out of the
    // destructor.
    windowManager_.stop();
    server_.stop();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void XSession::killServer() {
    ::kill(server_.pid(), SIGKILL);
    // Waits for the process to end, so that callers do not go on while the server is still dying.
    server_.wait(10s);
}

// An empty value stands for a variable to be unset. QT_SCALE_FACTOR is the one taken over from
// this process, so a test program can choose its scale; the other Qt scaling variables are fixed
// or cleared to keep pixel positions predictable.
std::map<std::string, std::string> XSession::environment() const {
    return {
        {"DISPLAY", display_},
        {"FONTCONFIG_FILE", dir_ + "/fonts.conf"},
        {"XDG_RUNTIME_DIR", dir_ + "/runtime"},
        {"ICEWM_PRIVCFG", dir_ + "/icewm"},
        {"QT_QPA_PLATFORM", "xcb"},
        {"QT_QPA_PLATFORMTHEME", ""},
        {"QT_STYLE_OVERRIDE", "Fusion"},
        {"QT_SCALE_FACTOR", std::getenv("QT_SCALE_FACTOR") ? std::getenv("QT_SCALE_FACTOR") : ""},
        {"QT_AUTO_SCREEN_SCALE_FACTOR", "0"},
        {"QT_ENABLE_HIGHDPI_SCALING", ""},
        {"QT_SCREEN_SCALE_FACTORS", ""},
        {"QT_FONT_DPI", ""},
        {"WAYLAND_DISPLAY", ""},
        {"LANG", "C.UTF-8"},
        {"LC_ALL", "C.UTF-8"},
    };
}

// Changes the whole process and is not undone. Qt reads these variables at start-up, so the call
// belongs before the QApplication is made.
void XSession::exportEnvironment() const {
    for (const auto& [name, value] : environment()) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

void XSession::writeFontConfig() {
    // Only the fonts the program asks for, so text looks the same everywhere.
    std::ofstream conf(dir_ + "/fonts.conf");
    // The cache lies in the session's directory and is removed with it; a rescan interval of 0
    // turns off fontconfig's periodic check for changes.
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
         << "  <dir>/usr/share/fonts/truetype/arphic</dir>\n"
         << "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
         << "  <cachedir>" << dir_ << "/fontcache</cachedir>\n"
         << "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family>"
            "<family>AR PL UMing CN</family></prefer></alias>\n"
         << "  <alias><family>serif</family><prefer><family>AR PL UMing CN</family></prefer></alias>\n"
         << "  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>\n"
         << "  <config><rescan><int>0</int></rescan></config>\n"
         << "</fontconfig>\n";
}

void XSession::writeWindowManagerConfig(bool taskbarAtTop) {
    fs::create_directories(dir_ + "/icewm");
    // A taskbar with task buttons and nothing that changes by itself.
    std::ofstream prefs(dir_ + "/icewm/preferences");
    prefs << "TaskBarShowClock=0\nTaskBarShowCPUStatus=0\nTaskBarShowMEMStatus=0\nTaskBarShowNetStatus=0\n"
          << "TaskBarShowMailboxStatus=0\nTaskBarShowApm=0\nTaskBarShowWorkspaces=0\nTaskBarShowTray=0\n"
          << "ShowTaskBar=1\nTaskBarShowAllWindows=1\nShowHelp=0\nShowThemesMenu=0\nTipsOnStart=0\nShowWorkspaceStatus=0\n"
          << "FocusRequestFlashInterval=0\nDesktopBackgroundColor=\"\"\nDesktopBackgroundImage=\"\"\n"
          << "SupportSemitransparency=0\nOpaqueMove=1\nOpaqueResize=1\n"
          // Clicks with modifiers belong to the programs, not to window moving.
          << "MouseWinMove=\"\"\nMouseWinSize=\"\"\nMouseWinLower=\"\"\nMouseWinRaise=\"\"\nMouseWinTabbing=\"\"\n"
          << "TaskBarAtTop=" << (taskbarAtTop ? 1 : 0) << "\n";
    std::ofstream(dir_ + "/icewm/theme") << "Theme=\"default/default.theme\"\n";
    std::ofstream(dir_ + "/icewm/toolbar") << "";
    std::ofstream(dir_ + "/icewm/startup") << "";
}

void XSession::restartWindowManager() {
    // The check matters because kill() with pid 0 or -1 would signal a whole group of processes,
    // this one included.
    if (windowManager_.pid() > 0) kill(windowManager_.pid(), SIGKILL);
    windowManager_.wait(5s);
    std::this_thread::sleep_for(300ms);  // the server lets its windows go
    windowManager_ = Process({"icewm"}, Process::Options{environment(), dir_ + "/icewm.log", {}});
    waitForWindowManager();
}

void XSession::waitForWindowManager() {
    XProbe probe(display_);
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
        // An icewm that has exited is reported at once, with its log, rather than after the full
        // 20 seconds.
        if (!windowManager_.running()) throw std::runtime_error("icewm exited (see " + dir_ + "/icewm.log)");
        if (probe.windowManagerReady()) return;
        std::this_thread::sleep_for(50ms);
    }
    throw std::runtime_error("icewm did not become ready");
}

void XSession::paintDesktop() {
    XProbe probe(display_);
    probe.setDesktopColor(kDesktopColor);
}

}  // namespace framlet::test
