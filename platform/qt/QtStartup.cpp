/*
 * Steers Qt to the X11 platform and probes whether an X server can be reached.
 */
#include "platform/qt/QtStartup.h"

#include <cstdlib>

#include <X11/Xlib.h>

namespace framlet {

void prepareQtEnvironment() {
    // Under Wayland this selects XWayland: Wayland has no window shapes.
    setenv("QT_QPA_PLATFORM", "xcb", 0);
}

bool x11DisplayReachable(std::string& why) {
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY is reported like an unset one.
    if (name == nullptr || *name == '\0') {
        why = "no X display: DISPLAY is not set (start Framlet from an X11 or XWayland session)";
        return false;
    }
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        why = std::string("cannot connect to the X display \"") + name + "\"";
        return false;
    }
    // The connection was a probe and is closed at once; `why` stays untouched on success.
    XCloseDisplay(display);
    return true;
}

}  // namespace framlet
