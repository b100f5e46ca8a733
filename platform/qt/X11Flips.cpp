/*
 * Flips pixels with the server's XOR function over Qt's own xcb connection, so the same points and
 * value sent twice restore the picture. FlipPainter keeps a graphics context for the last window
 * it was given, along with whether that window's pixels fit, and starts over when the window id
 * changes.
 */
#include "platform/qt/X11Flips.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace framlet::x11 {

namespace {

// Null without an application or when Qt does not run on xcb; flip then returns false.
xcb_connection_t* connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The window's pixels are the canvas's layout: depth 24, TrueColor with
// red, green and blue in bytes 2, 1 and 0.
bool plainRgb(xcb_connection_t* c, xcb_window_t window) {
    // Each reply is waited for, a round trip to the server, which is why flip keeps the answer per
    // window.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    bool plain = false;
    if (attributes && geometry && geometry->depth == 24) {
        // The window names its visual only by id; the colour masks stand in the connection's setup
        // data, under screen and depth.
        for (auto s = xcb_setup_roots_iterator(xcb_get_setup(c)); s.rem && !plain; xcb_screen_next(&s)) {
            for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem && !plain; xcb_depth_next(&d)) {
                if (d.data->depth != 24) continue;
                for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                    if (v.data->visual_id != attributes->visual) continue;
                    plain = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
                            v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
                    break;
                }
            }
        }
    }
    std::free(attributes);
    std::free(geometry);
    return plain;
}

}  // namespace

size_t pointsPerRequest(size_t maximumRequestWords) {
    constexpr size_t kPreferred = 8192;
    const size_t headerWords = sizeof(xcb_poly_point_request_t) / 4 + 1;  // and a BIG-REQUESTS length
    // With 3 header words and 1 spare, a limit of 4096 words gives 4092 points, and 65535 gives
    // 8192. Never 0, or the loop in flip would not advance.
    return maximumRequestWords > headerWords ? std::min(kPreferred, maximumRequestWords - headerWords) : 1;
}

FlipPainter::~FlipPainter() { release(); }

void FlipPainter::release() {
    if (gc_ != 0) {
        if (xcb_connection_t* c = connection()) xcb_free_gc(c, gc_);
    }
    gc_ = 0;
    window_ = 0;
    usable_ = false;
}

bool FlipPainter::flip(WId window, uint32_t value, const std::vector<FlipPoint>& points) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0) return false;
    if (window != window_) {
        // A window recreated by Qt has a new id: its pixels are asked again.
        release();
        // Stored before the test, so an unsuitable window is remembered too and refused without
        // asking again.
        window_ = window;
        const auto w = static_cast<xcb_window_t>(window);
        usable_ = plainRgb(c, w);
        if (usable_) {
            gc_ = xcb_generate_id(c);
            // The values must stand in the order of the mask's bits: function, foreground,
            // graphics exposures.
            const uint32_t values[] = {XCB_GX_XOR, value, 0};
            xcb_create_gc(c, gc_, w, XCB_GC_FUNCTION | XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
            value_ = value;
        }
    }
    if (!usable_) return false;
    if (value != value_) {
        xcb_change_gc(c, gc_, XCB_GC_FOREGROUND, &value);
        value_ = value;
    }
    // A few thousand points a request, and never more than the server takes
    // (one word a point after the three of the request).
    static_assert(sizeof(FlipPoint) == sizeof(xcb_point_t));
    const size_t perRequest = pointsPerRequest(xcb_get_maximum_request_length(c));
    // 20000 points at 8192 a request go out as 8192, 8192 and 3616. Coordinates count from the
    // window's origin, so a split shifts nothing.
    for (size_t i = 0; i < points.size(); i += perRequest) {
        const auto n = static_cast<uint32_t>(std::min(perRequest, points.size() - i));
        xcb_poly_point(c, XCB_COORD_MODE_ORIGIN, static_cast<xcb_window_t>(window), gc_, n,
                       reinterpret_cast<const xcb_point_t*>(points.data() + i));
    }
    // xcb only queues requests; without the flush the flip could stay unseen until something else
    // sends them.
    xcb_flush(c);
    return true;
}

}  // namespace framlet::x11
