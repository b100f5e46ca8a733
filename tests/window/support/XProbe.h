#pragma once
// What the tests read back from the X server, through a connection of their
// own: screenshots of the root window, windows by name, their geometry, and
// properties as xprop prints them.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace framlet::test {

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // A PNG file, for looking at a failure.
    bool writePng(const std::string& path) const;
};

// One GetImage of the root window of `display`; an empty shot when the
// server refuses it.
Screenshot rootScreenshot(_XDisplay* display);

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;  // absolute position on the screen
};

class XProbe {
public:
    explicit XProbe(const std::string& display);
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    Screenshot screenshot();
    bool windowManagerReady();
    void setDesktopColor(unsigned rgb);

    // Client windows (those with WM_STATE or a name) whose WM_NAME or _NET_WM_NAME equals `name`.
    std::vector<unsigned long> windowsNamed(const std::string& name);
    // The first of them that is viewable; 0 when none is.
    unsigned long viewableWindowNamed(const std::string& name);
    // The first of them that the window manager has taken on, shown or minimised; 0 when none has.
    unsigned long managedWindowNamed(const std::string& name);
    WindowGeometry geometry(unsigned long window);
    bool viewable(unsigned long window);
    bool managed(unsigned long window);  // it has WM_STATE, as xprop reports it
    // The top-level window that holds `window` (its window-manager frame, or itself).
    unsigned long topLevelOf(unsigned long window);
    unsigned long focusWindow();

    // `xprop -id window property`, as a second process sees it.
    std::string xprop(unsigned long window, const std::string& property);
    bool urgent(unsigned long window);  // WM_HINTS urgency as xprop reports it
    bool hasNetWmState(unsigned long window, const std::string& atom);

    const std::string& display() const { return name_; }

private:
    _XDisplay* d_;
    std::string name_;
};

// Waits (running `pump` between looks) until `done` holds; false on timeout.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& pump = {});

}  // namespace framlet::test
