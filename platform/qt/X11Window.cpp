/*
 * Talks to the X server over Qt's own connection about single windows: urgency, window states,
 * background and size. The functions get that connection from display() and do nothing, or return
 * an empty answer, when there is none. managed() asks whether a window manager holds the window.
 * setNetWmState() chooses its way of working by that answer, setUrgency() goes through
 * setNetWmState(), and awaitWithdrawal() polls managed(). Xlib buffers requests, so the functions
 * that change something end with a flush.
 */
#include "platform/qt/X11Window.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

// X11 last: its macros (None, Bool, ...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace framlet::x11 {

// Also null before the application object exists.
Display* display() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

namespace {

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

// A window without the property gives an empty list. The length of 1024 counts 32-bit items, so up
// to 1024 atoms are read.
std::vector<Atom> readStates(Display* d, Window w) {
    std::vector<Atom> states;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, atom(d, "_NET_WM_STATE"), 0, 1024, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        // Xlib delivers items of format 32 as C longs, even where a long has 64 bits. Atom has
        // that same width, so the array can be read as atoms directly.
        if (type == XA_ATOM && format == 32) {
            auto* atoms = reinterpret_cast<Atom*>(data);
            states.assign(atoms, atoms + count);
        }
        // Xlib allocates the buffer even for a property of no items, so it is freed whatever the
        // type was.
        XFree(data);
    }
    return states;
}

}  // namespace

bool managed(WId window) {
    Display* d = display();
    if (d == nullptr || window == 0) return false;
    Atom wmState = atom(d, "WM_STATE");
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool result = false;
    // The property has its own name as its type. With another type the server returns no items,
    // and the answer stays false.
    if (XGetWindowProperty(d, window, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        // Withdrawn (0) means the manager let the window go.
        result = type == wmState && format == 32 && count >= 1 && reinterpret_cast<long*>(data)[0] != 0;
        XFree(data);
    }
    return result;
}

// Each turn asks the server again. The caller is not told whether the window was let go or the
// time ran out, and a limit of zero asks just once. The steady clock keeps the wait right when the
// system time is changed.
void awaitWithdrawal(WId window, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (managed(window) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void setNetWmState(WId window, const char* atomName, bool on) {
    Display* d = display();
    if (d == nullptr || window == 0) return;
    Atom state = atom(d, atomName);
    // Once a window is managed, its state list belongs to the window manager, so a client asks for
    // a change instead of writing the property.
    if (managed(window)) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = atom(d, "_NET_WM_STATE");
        e.xclient.format = 32;
        e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
        e.xclient.data.l[1] = static_cast<long>(state);
        e.xclient.data.l[2] = 0;
        e.xclient.data.l[3] = 1;  // source: a normal application
        // The request goes to the root window with the substructure masks, because that is where a
        // window manager listens; it names the window in its own field.
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        // The property is replaced as a whole below, so the present atoms are read first and the
        // others survive the change.
        std::vector<Atom> states = readStates(d, window);
        auto it = std::find(states.begin(), states.end(), state);
        if (on && it == states.end()) states.push_back(state);
        if (!on && it != states.end()) states.erase(it);
        XChangeProperty(d, window, atom(d, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
    }
    XFlush(d);
}

void setUrgency(WId window, bool urgent) {
    Display* d = display();
    if (d == nullptr || window == 0) return;
    // XSetWMHints writes the whole property. Starting from the hints already there keeps the icon,
    // input and group hints; a window without any starts from zeros.
    XWMHints* hints = XGetWMHints(d, window);
    XWMHints fresh{};
    XWMHints* h = hints ? hints : &fresh;
    if (urgent)
        h->flags |= XUrgencyHint;
    else
        h->flags &= ~XUrgencyHint;
    XSetWMHints(d, window, h);
    // Only hints that came from Xlib are freed; the fresh ones live on the stack.
    if (hints) XFree(hints);
    setNetWmState(window, "_NET_WM_STATE_DEMANDS_ATTENTION", urgent);
    XFlush(d);
}

// The pixel of 0xRRGGBB in the window's colormap; attrs are the window's.
bool allocateColour(Display* d, WId window, unsigned rgb, XColor& colour, XWindowAttributes& attrs) {
    if (!XGetWindowAttributes(d, window, &attrs)) return false;
    // Multiplying by 0x101 spreads 8 bits over the 16 that X expects: 0x80 becomes 0x8080 and 0xFF
    // becomes 0xFFFF, full strength.
    colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 0x101);
    colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 0x101);
    colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 0x101);
    return XAllocColor(d, attrs.colormap, &colour) != 0;
}

// This changes only what later exposures are filled with; pixels already shown stay as they are.
void setBackground(WId window, unsigned rgb) {
    Display* d = display();
    if (d == nullptr || window == 0) return;
    XColor colour{};
    XWindowAttributes attrs{};
    if (!allocateColour(d, window, rgb, colour, attrs)) return;
    XSetWindowBackground(d, window, colour.pixel);
    XFlush(d);
}

void fillWindow(WId window, unsigned rgb) {
    Display* d = display();
    if (d == nullptr || window == 0) return;
    XColor colour{};
    XWindowAttributes attrs{};
    if (!allocateColour(d, window, rgb, colour, attrs)) return;
    // One rectangle drawn through the window's clip: clearing to the
    // background instead would paint each piece of a big shape against
    // every other.
    XGCValues values{};
    values.foreground = colour.pixel;
    GC gc = XCreateGC(d, window, GCForeground, &values);
    // The size comes from the attributes that allocateColour() fetched along with the colormap.
    XFillRectangle(d, window, gc, 0, 0, static_cast<unsigned>(attrs.width), static_cast<unsigned>(attrs.height));
    XFreeGC(d, gc);
    XFlush(d);
}

// Reads the WM_HINTS flag alone; the _NET_WM_STATE atom that setUrgency() also changes is not
// consulted.
bool urgency(WId window) {
    Display* d = display();
    if (d == nullptr || window == 0) return false;
    XWMHints* hints = XGetWMHints(d, window);
    bool result = hints && (hints->flags & XUrgencyHint);
    if (hints) XFree(hints);
    return result;
}

QSize screenSize() {
    Display* d = display();
    if (!d) return {};
    return QSize(DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
}

}  // namespace framlet::x11
