/*
 * Reads a window's map state, position, size and shape, and the stacking order, over a private X
 * connection. The constructor connects and looks up two Shape functions at run time. ready() has
 * to return true before look(), which calls through those pointers.
 */
#include "support/ShapeReader.h"

#include <dlfcn.h>

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace framlet::test {

namespace {

constexpr int kShapeBounding = 0;

// Xlib's default handler ends the process on a protocol error. With this one the failed call
// returns zero instead, for the whole process.
int xErrorIgnored(Display*, XErrorEvent*) { return 0; }

}  // namespace

ShapeReader::ShapeReader(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    // A window may go between finding it and reading it.
    XSetErrorHandler(xErrorIgnored);
    library_ = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library_) {
        query_ = reinterpret_cast<QueryExtension>(dlsym(library_, "XShapeQueryExtension"));
        rectangles_ = reinterpret_cast<GetRectangles>(dlsym(library_, "XShapeGetRectangles"));
    }
}

ShapeReader::~ShapeReader() {
    // The connection closes first: libXext hooks its own cleanup into XCloseDisplay, so its code
    // must still be loaded.
    if (display_) XCloseDisplay(display_);
    if (library_) dlclose(library_);
}

bool ShapeReader::ready() {
    int event = 0, error = 0;
    return display_ && query_ && rectangles_ && query_(display_, &event, &error);
}

WindowLook ShapeReader::look(unsigned long window, Screenshot* screen) {
    WindowLook l;
    XGrabServer(display_);
    XWindowAttributes attrs{};
    if (XGetWindowAttributes(display_, window, &attrs)) {
        l.viewable = attrs.map_state == IsViewable;
        Window child;
        // attrs.x and attrs.y are relative to the parent, often a frame, so the origin is
        // translated to root coordinates.
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &l.geometry.x, &l.geometry.y,
                              &child);
        l.geometry.width = attrs.width;
        l.geometry.height = attrs.height;
        int count = 0, ordering = 0;
        if (auto* r = static_cast<XRectangle*>(rectangles_(display_, window, kShapeBounding, &count, &ordering))) {
            std::vector<Span> spans;
            // One span per row, right end excluded: x 10, y 5, 20 by 2 gives {5, 10, 30} and {6,
            // 10, 30}.
            for (int i = 0; i < count; ++i)
                for (int y = r[i].y; y < r[i].y + r[i].height; ++y) spans.push_back({y, r[i].x, r[i].x + r[i].width});
            l.shape = Region::FromSpans(std::move(spans));
            XFree(r);
        }
    }
    if (screen) *screen = rootScreenshot(display_);
    XUngrabServer(display_);
    // Sends the ungrab now; left in Xlib's buffer, it would keep other clients blocked.
    XSync(display_, False);
    return l;
}

std::vector<unsigned long> ShapeReader::stacking() {
    Window root, parent;
    Window* children = nullptr;
    unsigned int n = 0;
    std::vector<unsigned long> order;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n))
        order.assign(children, children + n);
    if (children) XFree(children);
    return order;
}

}  // namespace framlet::test
