#include "platform/qt/X11Shape.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <unordered_map>
#include <unordered_set>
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

// Protocol requests of more than 65,535 words come out as an empty shape on
// some servers (Xvfb 21.1), whatever BIG-REQUESTS allows: 32,000 rectangles
// (64,000 words) a request stay below that.
constexpr size_t kMostRectanglesPerRequest = 32000;
// Up to this many rectangles a shape is set at once: what it uncovers costs
// the server well under a millisecond, and a window that changes its shape
// as it moves (the demo's footprints) never shows the empty shape between.
constexpr size_t kFewRectangles = 2048;

// X takes the bounding shape as the input shape while a window has none of
// its own, so the region goes to the server once. A window that got an
// input shape elsewhere has it removed, once: it would cut into the region.
void useBoundingAsInput(xcb_connection_t* c, xcb_window_t w) {
    static std::unordered_set<xcb_window_t> checked;
    if (!support(c).input || !checked.insert(w).second) return;
    // Without an input shape of its own the server answers the window's
    // rectangle, border included.
    xcb_shape_get_rectangles_reply_t* input =
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, w, XCB_SHAPE_SK_INPUT), nullptr);
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    bool whole = false;
    if (input && g && xcb_shape_get_rectangles_rectangles_length(input) == 1) {
        const xcb_rectangle_t r = *xcb_shape_get_rectangles_rectangles(input);
        const int border = g->border_width;
        whole = r.x == -border && r.y == -border && r.width == g->width + 2 * border &&
                r.height == g->height + 2 * border;
    }
    std::free(input);
    std::free(g);
    if (!whole) xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, w, 0, 0, XCB_NONE);
}

// The window the window manager has put ours in (its frame), or ours.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t w) {
    for (int depth = 0; depth < 16; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree) return w;
        const xcb_window_t parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_NONE) return w;
        w = parent;
    }
    return w;
}

// Window managers that shape their frame like the window (icewm) copy each
// new shape of ours onto it: waits until the frame has taken the empty one,
// so that it too is uncovered as one rectangle. A busy manager may take its
// time; a frame that did not follow the first time is not waited for again.
void awaitEmptyFrame(xcb_connection_t* c, xcb_window_t w) {
    static std::unordered_map<xcb_window_t, bool> follows;
    const xcb_window_t frame = topLevelOf(c, w);
    if (frame == w) return;
    const auto known = follows.find(frame);
    if (known != follows.end() && !known->second) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(known == follows.end() ? 1 : 3);
    for (;;) {
        xcb_shape_query_extents_reply_t* e =
            xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, frame), nullptr);
        const bool empty = e && e->bounding_shaped &&
                           (e->bounding_shape_extents_width == 0 || e->bounding_shape_extents_height == 0);
        std::free(e);
        if (empty) {
            follows[frame] = true;
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            follows.emplace(frame, false);  // a frame seen following keeps being waited for
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// The big shapes in force, by window: the same one again costs nothing,
// and another one is reached through the whole window.
std::unordered_map<xcb_window_t, std::vector<xcb_rectangle_t>>& bigShapes() {
    static std::unordered_map<xcb_window_t, std::vector<xcb_rectangle_t>> shapes;
    return shapes;
}

bool sameRectangles(const std::vector<xcb_rectangle_t>& a, const std::vector<xcb_rectangle_t>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& p, const auto& q) {
               return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
           });
}

// Until the manager's frame has a shape of a few rectangles again, bounded.
void awaitSimpleFrame(xcb_connection_t* c, xcb_window_t w) {
    const xcb_window_t frame = topLevelOf(c, w);
    if (frame == w) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        xcb_shape_get_rectangles_reply_t* r =
            xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, frame, XCB_SHAPE_SK_BOUNDING), nullptr);
        const bool simple = !r || static_cast<size_t>(xcb_shape_get_rectangles_rectangles_length(r)) <= kFewRectangles;
        std::free(r);
        if (simple || std::chrono::steady_clock::now() > deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// An unmapped window of our own on which a shape of many requests is put
// together: each request on a shown window makes the server work out the
// window's visible parts anew, which for a big shape costs more than the
// rest together.
xcb_window_t workbench(xcb_connection_t* c) {
    static xcb_connection_t* owner = nullptr;
    static xcb_window_t bench = XCB_NONE;
    if (owner == c) return bench;
    owner = c;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    bench = xcb_generate_id(c);
    const uint32_t overrideRedirect = 1;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, bench, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    return bench;
}

// What the server uncovers of the window is left for the window to paint.
void dropBackground(xcb_connection_t* c, xcb_window_t w) {
    const uint32_t noBackground = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(c, w, XCB_CW_BACK_PIXMAP, &noBackground);
}

void sendRectangles(xcb_connection_t* c, xcb_window_t w, const std::vector<xcb_rectangle_t>& rects, size_t perRequest) {
    for (size_t first = 0; first < rects.size(); first += perRequest) {
        const auto count = static_cast<uint32_t>(std::min(perRequest, rects.size() - first));
        xcb_shape_rectangles(c, first == 0 ? XCB_SHAPE_SO_SET : XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING,
                             XCB_CLIP_ORDERING_YX_BANDED, w, 0, 0, count, rects.data() + first);
    }
}

}  // namespace

size_t rectanglesPerRequest(size_t maximumRequestWords) {
    // The request's header, and one word more for a BIG-REQUESTS length.
    const size_t headerWords = sizeof(xcb_shape_rectangles_request_t) / 4 + 1;
    if (maximumRequestWords < headerWords + 2) return 1;
    return std::min(kMostRectanglesPerRequest, (maximumRequestWords - headerWords) / 2);
}

bool setShape(WId window, const Region& region, QPoint shift, qreal scale) {
    xcb_connection_t* c = connection();
    if (!c || !window || !support(c).present) return false;
    const auto w = static_cast<xcb_window_t>(window);
    std::vector<xcb_rectangle_t> rects = bandedRectangles(region, shift, scale);
    // Nothing of the window shows and nothing takes the mouse: one pixel off
    // the window, so that the shape still has extents for the window manager.
    if (rects.empty()) rects.push_back({-1, -1, 1, 1});

    useBoundingAsInput(c, w);
    const size_t perRequest = rectanglesPerRequest(xcb_get_maximum_request_length(c));
    // A shape of a few rectangles is set at once: what it uncovers is as
    // simple as what the window covered before (back to the whole window
    // after a preview, nothing at all).
    if (rects.size() <= kFewRectangles) {
        if (bigShapes().erase(w) != 0) {
            // Shrinking from a big shape would uncover its thousands of
            // pieces: from the whole window, which growing to uncovers
            // nothing, it uncovers no more than the few new rectangles.
            dropBackground(c, w);
            xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, w, 0, 0, XCB_NONE);
            awaitSimpleFrame(c, w);
        }
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, w, 0, 0,
                             static_cast<uint32_t>(rects.size()), rects.data());
        xcb_flush(c);
        return false;
    }
    auto inForce = bigShapes().find(w);
    if (inForce != bigShapes().end() && sameRectangles(inForce->second, rects)) return false;
    const bool pieces = rects.size() > perRequest;
    if (pieces) sendRectangles(c, workbench(c), rects, perRequest);
    // A big shape comes after an empty one: what the window covered is
    // uncovered as one rectangle, which the server paints at once. Going
    // straight to the new shape would uncover the thousands of pieces
    // around it, each painted against as many clip rectangles: seconds, the
    // server answering no one meanwhile.
    dropBackground(c, w);
    if (inForce != bigShapes().end()) {
        // From one big shape to another through the whole window: growing
        // uncovers nothing, and the empty shape then uncovers one rectangle.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, w, 0, 0, XCB_NONE);
        awaitSimpleFrame(c, w);
    }
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, w, 0, 0, 0, nullptr);
    awaitEmptyFrame(c, w);
    // The shape comes back whole into view: with a background the server
    // would paint its thousands of pieces one by one against as many clip
    // rectangles (set to none above). Without, it paints nothing; the caller
    // fills it at once.
    if (pieces)
        xcb_shape_combine(c, XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_BOUNDING, w, 0, 0, workbench(c));
    else
        xcb_shape_rectangles(c, XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, w, 0, 0,
                             static_cast<uint32_t>(rects.size()), rects.data());
    xcb_flush(c);
    bigShapes()[w] = std::move(rects);
    return true;
}

bool hasBigShape(WId window) { return bigShapes().count(static_cast<xcb_window_t>(window)) != 0; }

void clearShape(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window || !support(c).present) return;
    const auto w = static_cast<xcb_window_t>(window);
    useBoundingAsInput(c, w);
    if (bigShapes().erase(w) != 0) dropBackground(c, w);
    // No pixmap removes a shape: the window's own rectangle applies, also after a resize.
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, w, 0, 0, XCB_NONE);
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
