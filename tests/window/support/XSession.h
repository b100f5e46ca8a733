#pragma once
// A private X display for the windowed tests: Xvfb (1024 x 768 unless asked
// otherwise, 24 bits, 96 dpi, no TCP) on a free display number, the icewm
// window manager with a taskbar, a fixed font configuration and a plain
// desktop colour. Everything it started goes when it is destroyed, or with
// the test process.
#include <memory>
#include <string>

#include "support/Process.h"

namespace framlet::test {

class XSession {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // The desktop behind every window, 0x00RRGGBB.
    static constexpr unsigned kDesktopColor = 0x306090;

    // Starts everything and waits until the window manager is ready;
    // throws std::runtime_error saying what failed.
    XSession();
    // A screen of another size, e.g. for layouts that depend on the width;
    // with taskbarAtTop the taskbar lies along the top edge, off windows
    // that reach down to the bottom.
    XSession(int width, int height, bool taskbarAtTop = false);
    ~XSession();

    int width() const { return width_; }
    int height() const { return height_; }

    const std::string& display() const { return display_; }  // ":N"
    // The environment a program on this display needs (DISPLAY, fonts, runtime dir).
    std::map<std::string, std::string> environment() const;
    // Sets that environment in this process (for an in-process QApplication).
    void exportEnvironment() const;
    const std::string& directory() const { return dir_; }
    // Kills the window manager (SIGKILL, as a crash would) and starts a new
    // one, which takes over the windows that are there; waits until it is ready.
    void restartWindowManager();
    // The X server dies at once, as a crashed or killed one does.
    void killServer();

private:
    void writeFontConfig();
    void writeWindowManagerConfig(bool taskbarAtTop);
    void waitForWindowManager();
    void paintDesktop();

    int width_, height_;
    std::string dir_;
    std::string display_;
    Process server_;
    Process windowManager_;
};

}  // namespace framlet::test
