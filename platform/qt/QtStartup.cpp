#include "platform/qt/QtStartup.h"

#include <cstdlib>

#include <X11/Xlib.h>

namespace framlet {

void prepareQtEnvironment() {
    // Window shapes exist only on X11: whatever platform the session names
    // (wayland under a Wayland desktop), Framlet is an X client there, through XWayland.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
}

bool x11DisplayReachable(std::string& why) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        why = "no X display: DISPLAY is not set (Framlet needs X11; on a Wayland desktop, XWayland)";
        return false;
    }
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        why = std::string("cannot connect to the X display \"") + name +
              "\" (Framlet needs X11; on a Wayland desktop, XWayland)";
        return false;
    }
    XCloseDisplay(display);
    return true;
}

}  // namespace framlet
