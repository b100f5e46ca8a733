/*
 * Answers the tests' questions about the screen and its windows, partly with Xlib calls on the
 * probe's own connection and partly by running xprop. Name searches walk the whole window tree and
 * then filter the matches by viewable() or managed(). The xprop answers are plain text, so
 * managed(), urgent() and hasNetWmState() search it for fixed phrases or atom names. waitUntil()
 * is the polling loop that turns any such one-time look into a wait.
 */
#include "support/XProbe.h"

#include <QImage>
#include <QString>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "support/Process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace framlet::test {

bool Screenshot::writePng(const std::string& path) const {
    QImage image(width, height, QImage::Format_RGB32);
    // Copied row by row, because QImage owns its buffer and scanLine() gives the start of each
    // row; both sides use four bytes a pixel.
    for (int y = 0; y < height; ++y)
        std::copy(pixels.begin() + static_cast<ptrdiff_t>(y) * width,
                  pixels.begin() + static_cast<ptrdiff_t>(y + 1) * width, reinterpret_cast<uint32_t*>(image.scanLine(y)));
    return image.save(QString::fromStdString(path), "PNG");
}

XProbe::XProbe(const std::string& display) : d_(XOpenDisplay(display.c_str())), name_(display) {
    if (!d_) throw std::runtime_error("cannot open X display " + display);
}

XProbe::~XProbe() { XCloseDisplay(d_); }

Screenshot rootScreenshot(Display* display) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attrs{};
    XGetWindowAttributes(display, root, &attrs);
    Screenshot shot;
    XImage* image = XGetImage(display, root, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    // A refused image leaves width and height 0 and pixels empty, which screenshot() turns into an
    // exception.
    if (!image) return shot;
    shot.width = attrs.width;
    shot.height = attrs.height;
    // Rows lie one after another from the top: on a screen 1024 wide, the pixel at x 3, y 2 has
    // index 2 * 1024 + 3 = 2051.
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            shot.pixels[static_cast<size_t>(y) * shot.width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return shot;
}

Screenshot XProbe::screenshot() {
    XSync(d_, False);
    Screenshot shot = rootScreenshot(d_);
    if (shot.pixels.empty()) throw std::runtime_error("XGetImage failed");
    return shot;
}

bool XProbe::windowManagerReady() {
    // icewm announces itself on the root window and maps its taskbar.
    const Atom check = XInternAtom(d_, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // Asks for one 32-bit item of type WINDOW. A missing property or one of another type gives a
    // count of 0, so it does not pass as an announcement.
    bool announced = XGetWindowProperty(d_, DefaultRootWindow(d_), check, 0, 1, False, XA_WINDOW, &type, &format,
                                        &count, &after, &data) == Success &&
                     data && count == 1;
    if (data) XFree(data);
    if (!announced) return false;
    // The announcement alone is not enough: a taskbar that exists but is not yet mapped still
    // counts as not ready.
    for (unsigned long w : windowsNamed("TaskBar"))
        if (viewable(w)) return true;
    return false;
}

void XProbe::setDesktopColor(unsigned rgb) {
    const Window root = DefaultRootWindow(d_);
    XSetWindowBackground(d_, root, rgb);
    // A new background does not repaint what is already on the screen; clearing the root does.
    XClearWindow(d_, root);
    XSync(d_, False);
}

namespace {

// WM_NAME wins when it is set, and _NET_WM_NAME is read only without it, so a window is matched by
// one name even if the two differ. Without either the result is empty.
std::string nameOf(Display* d, Window w) {
    std::string result;
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        result = name;
        XFree(name);
        return result;
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so 1024 reads up to 4096 bytes; count then gives the bytes
    // received.
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data) {
        result.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return result;
}

// Depth first, a window before its children. The walk must go below the root's direct children,
// because a window manager usually puts a client inside a frame. The order found here decides
// which match is "the first" for the callers.
void collect(Display* d, Window w, const std::string& name, std::vector<unsigned long>& out) {
    if (nameOf(d, w) == name) out.push_back(w);
    Window root, parent;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
    for (unsigned int i = 0; i < n; ++i) collect(d, children[i], name, out);
    if (children) XFree(children);
}

}  // namespace

std::vector<unsigned long> XProbe::windowsNamed(const std::string& name) {
    std::vector<unsigned long> out;
    XSync(d_, False);
    collect(d_, DefaultRootWindow(d_), name, out);
    return out;
}

unsigned long XProbe::viewableWindowNamed(const std::string& name) {
    for (unsigned long w : windowsNamed(name))
        if (viewable(w)) return w;
    return 0;
}

unsigned long XProbe::managedWindowNamed(const std::string& name) {
    for (unsigned long w : windowsNamed(name))
        if (managed(w)) return w;
    return 0;
}

WindowGeometry XProbe::geometry(unsigned long window) {
    XWindowAttributes attrs{};
    XGetWindowAttributes(d_, window, &attrs);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d_, window, DefaultRootWindow(d_), 0, 0, &x, &y, &child);
    return {x, y, attrs.width, attrs.height};
}

// IsViewable also requires every ancestor to be mapped, so a mapped window inside an unmapped
// frame gives false.
bool XProbe::viewable(unsigned long window) {
    XWindowAttributes attrs{};
    return XGetWindowAttributes(d_, window, &attrs) && attrs.map_state == IsViewable;
}

// xprop prints "window state:" only when it can show the property. Each call starts a process, so
// managedWindowNamed() costs one run per candidate it tries.
bool XProbe::managed(unsigned long window) {
    return xprop(window, "WM_STATE").find("window state:") != std::string::npos;
}

unsigned long XProbe::topLevelOf(unsigned long window) {
    Window w = window;
    for (;;) {
        Window root, parent;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d_, w, &root, &parent, &children, &n)) return w;
        if (children) XFree(children);
        // The parent is the root for a top-level window and 0 for the root itself; both end the
        // climb.
        if (parent == root || parent == 0) return w;
        w = parent;
    }
}

// The result need not be a window: X reports 0 for no focus and 1 when the focus follows the
// pointer.
unsigned long XProbe::focusWindow() {
    Window focus;
    int revert;
    XGetInputFocus(d_, &focus, &revert);
    return focus;
}

std::string XProbe::xprop(unsigned long window, const std::string& property) {
    const CommandResult r = runCommand({"xprop", "-display", name_, "-id", std::to_string(window), property},
                                       std::chrono::seconds(10));
    return r.output;
}

bool XProbe::urgent(unsigned long window) {
    return xprop(window, "WM_HINTS").find("urgency hint bit is set") != std::string::npos;
}

bool XProbe::hasNetWmState(unsigned long window, const std::string& atom) {
    const std::string out = xprop(window, "_NET_WM_STATE");
    // Atoms are listed separated by ", "; match whole names only.
    size_t pos = 0;
    while ((pos = out.find(atom, pos)) != std::string::npos) {
        const size_t end = pos + atom.size();
        // Searching for _NET_WM_STATE_MAXIMIZED in "= _NET_WM_STATE_MAXIMIZED_VERT, ..." finds the
        // text, but the next character is '_', so it is passed over. The property's own name at
        // the start of the output fails the test for a space before it.
        const bool whole = (end == out.size() || out[end] == ',' || out[end] == '\n') &&
                           (pos > 0 && (out[pos - 1] == ' '));
        if (whole) return true;
        pos = end;
    }
    return false;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& pump) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pump) pump();
        // The condition is tested before the deadline, so it is tried at least once even with a
        // zero timeout, and once more after the last sleep.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace framlet::test
