#include "platform/qt/X11Shape.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Region.h"

// xcb last: Qt's headers must not see its macros.
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace framlet::x11 {

namespace {

xcb_connection_t* connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

struct ShapeSupport {
    bool present = false;
    bool input = false;  // input shapes came with version 1.1
};

ShapeSupport support(xcb_connection_t* c) {
    // One connection for the life of the application: ask once.
    static xcb_connection_t* asked = nullptr;
    static ShapeSupport known;
    if (asked == c) return known;
    asked = c;
    known = {};
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shape_id);
    if (!ext || !ext->present) return known;
    known.present = true;
    if (xcb_shape_query_version_reply_t* v = xcb_shape_query_version_reply(c, xcb_shape_query_version(c), nullptr)) {
        known.input = v->major_version > 1 || (v->major_version == 1 && v->minor_version >= 1);
        std::free(v);
    }
    return known;
}

int16_t clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

// Logical to device pixels. Edges rather than sizes are scaled, so that
// neighbouring rectangles still meet at any fractional scale.
class DeviceEdges {
public:
    DeviceEdges(int shift, qreal scale) : shift_(shift), scale_(scale), whole_(scale == std::floor(scale)) {}
    int16_t operator()(int32_t logical) const {
        const int64_t v = int64_t{logical} + shift_;
        if (whole_) return clamp16(v * static_cast<int64_t>(scale_));
        return clamp16(std::llround(static_cast<double>(v) * scale_));
    }

private:
    int shift_;
    qreal scale_;
    bool whole_;
};

bool sameSpans(const Span* a, const Span* b, size_t count) {
    for (size_t k = 0; k < count; ++k)
        if (a[k].x0 != b[k].x0 || a[k].x1 != b[k].x1) return false;
    return true;
}

// The region's rows as YX-banded rectangles: consecutive rows with the same
// spans become one band, in a single pass over the spans.
std::vector<xcb_rectangle_t> bandedRectangles(const Region& region, QPoint shift, qreal scale) {
    const std::vector<Span>& spans = region.spans();
    const DeviceEdges xs(shift.x(), scale), ys(shift.y(), scale);
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(spans.size());

    size_t bandRow = 0, bandLength = 0;  // the spans of the band's first row
    int32_t bandTop = 0, bandBottom = 0;  // logical rows, bottom exclusive
    size_t bandFirstRect = 0;
    auto closeBand = [&] {
        const int16_t top = ys(bandTop), bottom = ys(bandBottom);
        if (bottom <= top) {
            rects.resize(bandFirstRect);  // thinner than a device pixel
            return;
        }
        for (size_t k = bandFirstRect; k < rects.size(); ++k) {
            rects[k].y = top;
            rects[k].height = static_cast<uint16_t>(bottom - top);
        }
    };

    size_t i = 0;
    while (i < spans.size()) {
        size_t end = i;
        while (end < spans.size() && spans[end].y == spans[i].y) ++end;
        const size_t length = end - i;
        const int32_t y = spans[i].y;
        if (bandLength != 0 && y == bandBottom && length == bandLength &&
            sameSpans(&spans[i], &spans[bandRow], length)) {
            ++bandBottom;
        } else {
            if (bandLength != 0) closeBand();
            bandRow = i;
            bandLength = length;
            bandTop = y;
            bandBottom = y + 1;
            bandFirstRect = rects.size();
            for (size_t k = i; k < end; ++k) {
                const int16_t left = xs(spans[k].x0), right = xs(spans[k].x1);
                if (right > left) rects.push_back({left, 0, static_cast<uint16_t>(right - left), 0});
            }
        }
        i = end;
    }
    if (bandLength != 0) closeBand();
    return rects;
}

}  // namespace

void setShape(WId window, const Region& region, QPoint shift, qreal scale) {
    xcb_connection_t* c = connection();
    if (!c || !window || !support(c).present) return;
    const auto w = static_cast<xcb_window_t>(window);
    std::vector<xcb_rectangle_t> rects = bandedRectangles(region, shift, scale);
    // Nothing of the window shows and nothing takes the mouse: one pixel off
    // the window, so that the shape still has extents for the window manager.
    if (rects.empty()) rects.push_back({-1, -1, 1, 1});

    // A request holds at most the server's maximum length (in 4-byte units,
    // BIG-REQUESTS included, whose length takes one unit more); longer lists
    // go on as unions with the rest.
    const size_t maxWords = xcb_get_maximum_request_length(c);
    const size_t headerWords = sizeof(xcb_shape_rectangles_request_t) / 4 + 1;
    const size_t perRequest = maxWords > headerWords + 2 ? (maxWords - headerWords) / 2 : 1;
    for (size_t first = 0; first < rects.size(); first += perRequest) {
        const auto count = static_cast<uint32_t>(std::min(perRequest, rects.size() - first));
        xcb_shape_rectangles(c, first == 0 ? XCB_SHAPE_SO_SET : XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING,
                             XCB_CLIP_ORDERING_YX_BANDED, w, 0, 0, count, rects.data() + first);
    }
    // The input shape is the same region, copied on the server.
    if (support(c).input)
        xcb_shape_combine(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_SHAPE_SK_BOUNDING, w, 0, 0, w);
    xcb_flush(c);
}

void clearShape(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window || !support(c).present) return;
    const auto w = static_cast<xcb_window_t>(window);
    // No pixmap removes a shape: the window's own rectangle applies, also after a resize.
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, w, 0, 0, XCB_NONE);
    if (support(c).input) xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, w, 0, 0, XCB_NONE);
    xcb_flush(c);
}

void takeNoInput(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window || !support(c).present || !support(c).input) return;
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         static_cast<xcb_window_t>(window), 0, 0, 0, nullptr);
    xcb_flush(c);
}

}  // namespace framlet::x11
