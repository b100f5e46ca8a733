// The preview of a big freehand shape on real windows, side by side with
// its peers in one run:
//   PreviewRegion          building the region of a 10^6-vertex freehand outline alone (the peer);
//   PreviewShapeAndPaint   building it, shaping the window to it and one full repaint, until the
//                          server has the painted window ("vs_region"; "apply_ms" is the part after the build);
//   PreviewRepaintUnshaped a repaint of 400 x 300 pixels of the window without a shape (the peer);
//   PreviewRepaintShaped   the same repaint while the window has the shape ("vs_unshaped");
//   PreviewEnter           the designer from Enter until its shaped window is painted: region, shape,
//                          the canvas's full redraw of the outline and the repaint ("vs_region").
//
// Windows need an X server: the rows start a private Xvfb of 1920 x 1080 and
// run the windows in a second copy of this program on it (a process can
// hold only one Qt application, and the text rows make one without a
// display). That copy times each measurement itself, with the Qt events
// processed and the X server's answer received (XSync), and the rows report
// those times as manual time (the CPU column is this process's, idle while
// it waits). The peer rows are timed in that copy too. Without Xvfb the rows
// are skipped.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/PeerTiming.h"
#include "designer/Form1.h"
#include "platform/Form.h"
#include "platform/Region.h"
#include "platform/qt/QtCanvasWidget.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtStartup.h"

// xcb last: Qt's headers must not see its macros.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shape.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

using framlet::POINTAPI;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kVertices = 1000000;
const QRect kRepaintArea(760, 390, 400, 300);
// Set in the copy that runs the windows: "<read fd>,<write fd>" of its pipes.
const char* const kWorkerVariable = "FRAMLET_PREVIEW_WORKER";

// A closed random walk of 1 to 3 pixels a step, turned back at the screen's edges.
std::vector<POINTAPI> FreehandWalk(int count) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(-3, 3);
    int x = kWidth / 2, y = kHeight / 2;
    std::vector<POINTAPI> p;
    p.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int dx = 0, dy = 0;
        while (dx == 0 && dy == 0) {
            dx = step(rng);
            dy = step(rng);
        }
        if (x + dx < 0 || x + dx >= kWidth) dx = -dx;
        if (y + dy < 0 || y + dy >= kHeight) dy = -dy;
        x += dx;
        y += dy;
        p.push_back({x, y});
    }
    return p;
}

const std::vector<POINTAPI>& Walk() {
    static const std::vector<POINTAPI> walk = FreehandWalk(kVertices);
    return walk;
}

framlet::Region WalkRegion() {
    return framlet::Region::Polygon(Walk().data(), static_cast<int>(Walk().size()), framlet::FillMode::Alternate);
}

// The outlines of the rows that compare with a plain X client: a random
// polygon crossing itself everywhere, and freehand walks.
std::vector<POINTAPI> RandomPolygon(int count) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
    std::vector<POINTAPI> p;
    for (int i = 0; i < count; ++i) p.push_back({x(rng), y(rng)});
    return p;
}

struct Outline {
    const char* name;
    std::vector<POINTAPI> (*make)(int);
    int vertices;
};

const Outline kOutlines[] = {
    {"random2000", RandomPolygon, 2000},
    {"walk10000", FreehandWalk, 10000},
    {"walk100000", FreehandWalk, 100000},
    {"walk1000000", FreehandWalk, 1000000},
};

// The region's rows as YX-banded rectangles, consecutive rows with the same
// spans as one band: the rectangles a shaped window needs, for the plain client.
std::vector<xcb_rectangle_t> BandedRectangles(const framlet::Region& region) {
    const std::vector<framlet::Span>& spans = region.spans();
    std::vector<xcb_rectangle_t> rects;
    size_t i = 0, bandFirst = 0, bandRow = 0, bandLength = 0;
    int bandBottom = 0;
    while (i < spans.size()) {
        size_t end = i;
        while (end < spans.size() && spans[end].y == spans[i].y) ++end;
        bool same = end - i == bandLength && spans[i].y == bandBottom;
        for (size_t k = 0; same && k < bandLength; ++k)
            same = spans[i + k].x0 == spans[bandRow + k].x0 && spans[i + k].x1 == spans[bandRow + k].x1;
        if (same) {
            ++bandBottom;
            for (size_t k = bandFirst; k < rects.size(); ++k) ++rects[k].height;
        } else {
            bandFirst = rects.size();
            bandRow = i;
            bandLength = end - i;
            bandBottom = spans[i].y + 1;
            for (size_t k = i; k < end; ++k)
                rects.push_back({static_cast<int16_t>(spans[k].x0), static_cast<int16_t>(spans[k].y),
                                 static_cast<uint16_t>(spans[k].x1 - spans[k].x0), 1});
        }
        i = end;
    }
    return rects;
}

// The server's bounding shape of a window as a region: a benchmark that
// timed a shape it never checked would time nothing.
framlet::Region ServerShape(xcb_connection_t* c, xcb_window_t window) {
    std::vector<framlet::Span> spans;
    xcb_shape_get_rectangles_reply_t* reply =
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_BOUNDING), nullptr);
    if (reply) {
        const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply);
        for (int i = 0, n = xcb_shape_get_rectangles_rectangles_length(reply); i < n; ++i)
            for (int y = r[i].y; y < r[i].y + r[i].height; ++y) spans.push_back({y, r[i].x, r[i].x + r[i].width});
        std::free(reply);
    }
    std::sort(spans.begin(), spans.end(),
              [](const framlet::Span& a, const framlet::Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    return framlet::Region::FromSpans(std::move(spans));
}

// Until the window manager has carried the window's shape onto its frame
// (icewm shapes its frame like the window), then the server's answer: the
// work any client's shape costs the server, the manager's share included.
void AwaitFrame(xcb_connection_t* c, xcb_window_t window) {
    xcb_window_t frame = window;
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr);
        if (!tree) break;
        const bool top = tree->parent == tree->root;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (top) break;
        frame = parent;
    }
    auto extents = [&](xcb_window_t w) {
        xcb_shape_query_extents_reply_t* e = xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, w), nullptr);
        std::vector<int> v;
        // The size alone: a manager may keep a shape of the window's size on the frame of an unshaped one.
        if (e) v = {e->bounding_shape_extents_width, e->bounding_shape_extents_height};
        std::free(e);
        return v;
    };
    const std::vector<int> wanted = extents(window);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (frame != window && extents(frame) != wanted && Clock::now() < deadline) usleep(200);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The peer: a plain X client of its own connection with a full-screen,
// undecorated window that the window manager manages, applying the same
// rectangles in its fastest form: first an empty shape, so that what the
// window covered is uncovered as one rectangle, then the rectangles in
// requests as large as the server shapes correctly.
class PlainClient {
public:
    PlainClient() : c_(xcb_connect(nullptr, nullptr)) {}
    ~PlainClient() { xcb_disconnect(c_); }

    std::string show() {
        if (xcb_connection_has_error(c_)) return "error no connection";
        if (window_) return "ok";
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        // No background, as a toolkit's window: what shows is what the client paints.
        const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, kWidth, kHeight, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK,
                          values);
        const xcb_atom_t hints = atom("_MOTIF_WM_HINTS");
        const uint32_t noDecorations[5] = {2, 0, 0, 0, 0};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, hints, hints, 32, 5, noDecorations);
        xcb_map_window(c_, window_);
        xcb_flush(c_);
        // Until the window manager has mapped it.
        for (int waited = 0; waited < 200; ++waited) {
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window_), nullptr);
            const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(a);
            if (viewable) return "ok";
            usleep(20000);
        }
        return "error the plain client's window never showed";
    }

    void hide() {
        if (!window_) return;
        xcb_destroy_window(c_, window_);
        window_ = 0;
        if (gc_) xcb_free_gc(c_, gc_);
        gc_ = 0;
        sync();
    }

    // Seconds from the first request until the server has the shape (and,
    // with `paint`, the window's pixels put from shared memory once, as a
    // toolkit shows its window), the window manager's share included.
    double apply(const std::vector<xcb_rectangle_t>& rects, bool paint) {
        if (paint && !image_) makeImage();
        if (paint && !gc_) {
            gc_ = xcb_generate_id(c_);
            xcb_create_gc(c_, gc_, window_, 0, nullptr);
        }
        xcb_shape_mask(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window_, 0, 0, XCB_NONE);
        AwaitFrame(c_, window_);
        usleep(100000);  // all quiet again, untimed
        sync();
        const auto start = Clock::now();
        constexpr size_t kPerRequest = 32000;  // 64,000 words: more comes out empty on Xvfb 21.1
        const bool pieces = rects.size() > kPerRequest;
        // Put together on an unmapped window, which the server need not
        // work out the visible parts of after each request.
        if (pieces) {
            if (!bench_) {
                bench_ = xcb_generate_id(c_);
                xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
                xcb_create_window(c_, XCB_COPY_FROM_PARENT, bench_, screen->root, 0, 0, kWidth, kHeight, 0,
                                  XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
            }
            for (size_t first = 0; first < rects.size(); first += kPerRequest)
                xcb_shape_rectangles(c_, first == 0 ? XCB_SHAPE_SO_SET : XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING,
                                     XCB_CLIP_ORDERING_YX_BANDED, bench_, 0, 0,
                                     static_cast<uint32_t>(std::min(kPerRequest, rects.size() - first)),
                                     rects.data() + first);
        }
        // Empty first, and the manager's frame empty too: what the window
        // covered is uncovered as one rectangle.
        xcb_shape_rectangles(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, window_, 0, 0,
                             0, nullptr);
        AwaitFrame(c_, window_);
        if (pieces)
            xcb_shape_combine(c_, XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_BOUNDING, window_, 0, 0,
                              bench_);
        else
            xcb_shape_rectangles(c_, XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, window_,
                                 0, 0, static_cast<uint32_t>(rects.size()), rects.data());
        if (paint)
            xcb_shm_put_image(c_, window_, gc_, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, 24,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
        AwaitFrame(c_, window_);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    framlet::Region shape() { return ServerShape(c_, window_); }

private:
    // The window's pixels in a shared segment, white, as a toolkit's backing store.
    void makeImage() {
        const size_t bytes = size_t{kWidth} * kHeight * 4;
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        image_ = static_cast<uint8_t*>(shmat(id, nullptr, 0));
        std::memset(image_, 0xFF, bytes);
        segment_ = xcb_generate_id(c_);
        xcb_shm_attach(c_, segment_, static_cast<uint32_t>(id), 0);
        sync();
        shmctl(id, IPC_RMID, nullptr);  // gone once both sides let go
    }

    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        std::free(r);
        return a;
    }

    xcb_connection_t* c_;
    xcb_window_t window_ = 0, bench_ = 0;
    uint8_t* image_ = nullptr;
    xcb_shm_seg_t segment_ = 0;
    xcb_gcontext_t gc_ = 0;
};

// ---------------------------------------------------------------- the windows' copy

// An answer: numbers in full precision, apart by blanks.
std::string Numbers(std::initializer_list<double> values) {
    std::ostringstream out;
    out.precision(17);
    for (double v : values) out << (out.tellp() > 0 ? " " : "") << v;
    return out.str();
}

class WindowBench {
public:
    WindowBench() : region_(WalkRegion()) {}

    // One command, one answer line: times in seconds, or "error ...".
    std::string handle(const std::string& command) {
        if (command == "form") return showForm();
        if (command == "designer") return showDesigner();
        if (command.rfind("outline ", 0) == 0) return setOutline(command.substr(8));
        if (command == "plain") return plainShape(false);
        if (command == "plain-painted") return plainShape(true);
        if (command == "ours-shape") return oursShape();
        if (command == "ours-enter") return oursEnter();
        if (!current_) return "error no window";
        if (command == "shape") return settle([&] { current_->SetWindowRgn(region_); });
        if (command == "unshape") return settle([&] { current_->SetWindowRgn(std::nullopt); });
        if (command == "region") return buildRegion();
        if (command == "shape-and-paint") return shapeAndPaint();
        if (command == "repaint") return repaint();
        if (command == "enter") return enter();
        if (command == "band-short") return prepareBand(false);
        if (command == "band-long") return prepareBand(true);
        if (command == "band-move") return bandMove();

        return "error unknown command " + command;
    }

private:
    // Counts the canvas's paint events: once processEvents returns after one,
    // Qt has painted and handed the pixels to the X server.
    class PaintCounter : public QObject {
    public:
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    };

    static xcb_connection_t* connection() {
        return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    }

    static void xsync() {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    framlet::QtFormWindow* window() const { return host_.windowOf(*current_); }

    // Runs Qt's events until the canvas has painted once more, then waits
    // for the server; false when no paint came.
    bool paintedAfter(int paintsBefore) {
        QElapsedTimer waited;
        waited.start();
        while (counter_.paints == paintsBefore) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (waited.elapsed() > 5000) return false;
        }
        xsync();
        return true;
    }

    template <typename Change>
    std::string settle(Change change) {
        const int before = counter_.paints;
        change();
        window()->canvasWidget().update();
        return paintedAfter(before) ? "ok" : "error no paint";
    }

    // Until the window is on screen with a first paint.
    std::string waitShown() {
        framlet::QtFormWindow* w = window();
        if (!w) return "error no window";
        w->canvasWidget().installEventFilter(&counter_);
        QElapsedTimer waited;
        waited.start();
        while (!(w->windowHandle() && w->windowHandle()->isExposed() && counter_.paints > 0)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (waited.elapsed() > 10000) return "error the window never showed";
        }
        // The rows' sizes assume a window over the whole screen.
        if (w->size() != QSize(kWidth, kHeight))
            return "error the window is " + std::to_string(w->width()) + " x " + std::to_string(w->height());
        return settle([] {});
    }

    std::string showForm() {
        designer_.reset();
        form_ = std::make_unique<framlet::Form>(host_, "Preview");
        form_->caption = "Preview";
        form_->borderStyle = framlet::BorderStyle::None;
        form_->showInTaskbar = false;
        form_->setBackColor(framlet::RGB(255, 255, 255));
        form_->Move(0, 0, kWidth * 15, kHeight * 15);
        current_ = form_.get();
        form_->Show();
        return waitShown();
    }

    std::string showDesigner() {
        form_.reset();
        designer_ = std::make_unique<framlet::Form1>(host_);
        current_ = designer_.get();
        designer_->Show();
        // The start-up tick (a 1 ms timer) initialises the designer.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        framlet::Form1& d = *designer_;
        host_.deliver([&] {
            d.FreeDraw();
            d.state.Vertices = Walk();
            d.state.VertexCount = static_cast<int32_t>(Walk().size());
            d.DrawOK();
        });
        return waitShown();
    }

    // The peer: the region alone, in this same process.
    std::string buildRegion() {
        const auto start = Clock::now();
        const framlet::Region region = WalkRegion();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return Numbers({seconds, static_cast<double>(region.spans().size())});
    }

    std::string shapeAndPaint() {
        const std::string unshaped = settle([&] { current_->SetWindowRgn(std::nullopt); });
        if (unshaped != "ok") return unshaped;
        const int before = counter_.paints;
        const auto start = Clock::now();
        framlet::Region region = WalkRegion();
        const auto built = Clock::now();
        current_->SetWindowRgn(std::move(region));
        // The full repaint that the preview's redraw of the canvas asks for.
        window()->canvasWidget().update();
        if (!paintedAfter(before)) return "error no paint";
        const auto end = Clock::now();
        return Numbers({std::chrono::duration<double>(end - start).count(),
                        std::chrono::duration<double>(end - built).count()});
    }

    std::string repaint() {
        const int before = counter_.paints;
        const auto start = Clock::now();
        window()->canvasWidget().update(kRepaintArea);
        if (!paintedAfter(before)) return "error no paint";
        return Numbers({std::chrono::duration<double>(Clock::now() - start).count()});
    }

    // Enter as the key handler gets it, until the shaped window is painted;
    // Esc first (untimed) ends the last preview.
    std::string enter() {
        framlet::Form1& d = *designer_;
        if (d.state.Previewing) {
            const std::string ended =
                settle([&] { host_.deliver([&] { d.dispatchKeyDown(framlet::Key::Escape, 0); }); });
            if (ended != "ok") return ended;
        }
        const int before = counter_.paints;
        const auto start = Clock::now();
        host_.deliver([&] { d.dispatchKeyDown(framlet::Key::Return, 0); });
        if (!paintedAfter(before)) return "error no paint";
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!d.state.Previewing || !d.windowRegion()) return "error no preview";
        return Numbers({seconds});
    }

    // A Line tool band from one vertex: 20 pixels long, or from corner to
    // corner of the screen; the moves swing its free end between two places.
    std::string prepareBand(bool corners) {
        if (!designer_) return "error no designer";
        framlet::Form1& d = *designer_;
        const framlet::POINTAPI anchor = corners ? framlet::POINTAPI{1, 30} : framlet::POINTAPI{960, 540};
        bandEnds_[0] = corners ? QPoint(kWidth - 2, kHeight - 2) : QPoint(980, 540);
        bandEnds_[1] = corners ? QPoint(kWidth - 12, kHeight - 12) : QPoint(960, 560);
        host_.deliver([&] {
            // Esc ends a preview left running by an earlier row.
            d.dispatchKeyDown(framlet::Key::Escape, 0);
            d.Wrong();
            d.LineDraw();
            d.state.Vertices = {anchor};
            d.state.VertexCount = 1;
            d.state.AnchorX = anchor.X;
            d.state.AnchorY = anchor.Y;
            d.state.RubberBandOn = true;
            d.state.RubberBandErased = true;
            d.Refurbish();
        });
        if (d.state.Previewing) return "error the preview did not end";
        const std::string first = bandMove();  // arms the band: from here every move erases one
        return first.rfind("error", 0) == 0 ? first : "ok";
    }

    // One pointer move over the canvas, until the canvas has painted it.
    std::string bandMove() {
        framlet::Form1& d = *designer_;
        bandIndex_ ^= 1;
        const QPoint to = bandEnds_[bandIndex_];
        // A band is shown by a paint or by flipping its pixels on the window.
        framlet::QtFormWindow* w = window();
        if (!w) return "error no window";
        const int before = w->canvasWidget().presentations();
        const auto start = Clock::now();
        host_.deliver([&] { d.dispatchMouseMove(0, 0, static_cast<float>(to.x()), static_cast<float>(to.y())); });
        QElapsedTimer waited;
        waited.start();
        while (w->canvasWidget().presentations() == before) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (waited.elapsed() > 5000) return "error no paint";
        }
        xsync();
        return Numbers({std::chrono::duration<double>(Clock::now() - start).count()});
    }

    // The outline of the comparison rows; its vertices are also the designer's shape.
    std::string setOutline(const std::string& name) {
        for (const Outline& o : kOutlines) {
            if (name != o.name) continue;
            outline_ = o.make(o.vertices);
            outlineRegion_ = framlet::Region::Polygon(outline_.data(), static_cast<int>(outline_.size()),
                                                      framlet::FillMode::Alternate);
            outlineRects_ = BandedRectangles(outlineRegion_);
            return "ok";
        }
        return "error no outline " + name;
    }

    // The peer, with our windows out of its way.
    std::string plainShape(bool paint) {
        if (outline_.empty()) return "error no outline";
        if (current_) current_->Hide();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const std::string shown = plain_.show();
        if (shown != "ok") return shown;
        const double seconds = plain_.apply(outlineRects_, paint);
        if (!(plain_.shape() == outlineRegion_)) return "error the plain client's shape is not the region";
        return Numbers({seconds, static_cast<double>(outlineRects_.size())});
    }

    // The designer holding the outline as a closed freehand shape, shown.
    std::string designerWithOutline() {
        plain_.hide();
        if (!designer_) {
            const std::string shown = showDesigner();
            if (shown != "ok") return shown;
        }
        framlet::Form1& d = *designer_;
        if (d.state.Vertices != outline_) {
            host_.deliver([&] {
                d.dispatchKeyDown(framlet::Key::Escape, 0);
                d.Wrong();
                d.FreeDraw();
                d.state.Vertices = outline_;
                d.state.VertexCount = static_cast<int32_t>(outline_.size());
                d.DrawOK();
            });
        }
        current_ = designer_.get();
        if (!designer_->Visible()) designer_->Show();
        // Until the window manager has put the window shown again into a frame.
        const auto w = static_cast<xcb_window_t>(window()->winId());
        for (int waited = 0; waited < 500; ++waited) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection(), xcb_query_tree(connection(), w), nullptr);
            const bool framed = tree && tree->parent != tree->root;
            std::free(tree);
            if (framed) break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return settle([] {});
    }

    std::string checkShape(const framlet::Region& expected) {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!(ServerShape(x11->connection(), static_cast<xcb_window_t>(window()->winId())) == expected))
            return "error the server's shape is not the region";
        return "ok";
    }

    // Our shaping alone: the designer's window given the region, until the
    // server has it.
    std::string oursShape() {
        const std::string ready = designerWithOutline();
        if (ready != "ok") return ready;
        const std::string unshaped = settle([&] { current_->SetWindowRgn(std::nullopt); });
        if (unshaped != "ok") return unshaped;
        AwaitFrame(connection(), static_cast<xcb_window_t>(window()->winId()));
        usleep(100000);  // all quiet again, untimed
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        xsync();
        const auto start = Clock::now();
        current_->SetWindowRgn(outlineRegion_);
        AwaitFrame(connection(), static_cast<xcb_window_t>(window()->winId()));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const std::string checked = checkShape(outlineRegion_);
        if (checked != "ok") return checked;
        return Numbers({seconds});
    }

    // The whole preview: Enter until the shaped designer is painted.
    std::string oursEnter() {
        const std::string ready = designerWithOutline();
        if (ready != "ok") return ready;
        framlet::Form1& d = *designer_;
        if (d.state.Previewing) {
            const std::string ended =
                settle([&] { host_.deliver([&] { d.dispatchKeyDown(framlet::Key::Escape, 0); }); });
            if (ended != "ok") return ended;
        }
        // From the whole window, as the designer is when Enter comes.
        const std::string whole = settle([&] { current_->SetWindowRgn(std::nullopt); });
        if (whole != "ok") return whole;
        AwaitFrame(connection(), static_cast<xcb_window_t>(window()->winId()));
        usleep(100000);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        xsync();
        const int before = counter_.paints;
        const auto start = Clock::now();
        host_.deliver([&] { d.dispatchKeyDown(framlet::Key::Return, 0); });
        if (!paintedAfter(before)) return "error no paint";
        AwaitFrame(connection(), static_cast<xcb_window_t>(window()->winId()));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!d.state.Previewing || !d.windowRegion()) return "error no preview";
        const std::string checked = checkShape(outlineRegion_);
        if (checked != "ok") return checked;
        return Numbers({seconds});
    }

    framlet::QtHost host_;
    QPoint bandEnds_[2];
    int bandIndex_ = 0;
    framlet::Region region_;
    PaintCounter counter_;
    std::unique_ptr<framlet::Form> form_;
    std::unique_ptr<framlet::Form1> designer_;
    framlet::Form* current_ = nullptr;
    PlainClient plain_;
    std::vector<POINTAPI> outline_;
    framlet::Region outlineRegion_;
    std::vector<xcb_rectangle_t> outlineRects_;
};

// The body of the windows' copy: answers commands until its input closes.
void ServeWindows(benchmark::State& state) {
    int in = -1, out = -1;
    if (std::sscanf(std::getenv(kWorkerVariable), "%d,%d", &in, &out) != 2) {
        state.SkipWithError("bad worker descriptors");
        return;
    }
    for (auto _ : state) {
        framlet::prepareQtEnvironment();
        static int argc = 1;
        static char name[] = "framlet_bench_windows";
        static char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        FILE* commands = fdopen(in, "r");
        FILE* answers = fdopen(out, "w");
        WindowBench bench;
        char line[256];
        while (std::fgets(line, sizeof line, commands)) {
            std::string command(line);
            while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.pop_back();
            if (command == "quit") break;
            std::fprintf(answers, "%s\n", bench.handle(command).c_str());
            std::fflush(answers);
        }
        std::fclose(answers);
        std::fclose(commands);
    }
}

// ---------------------------------------------------------------- the rows' side

// Starts a program with extra environment, its output going to `log`; only
// `keep` of our descriptors go with it. It dies with us.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
            const std::vector<int>& keep, const std::string& log) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (int fd : keep) fcntl(fd, F_SETFD, 0);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    const int null = open("/dev/null", O_RDWR);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, STDIN_FILENO);
    dup2(out >= 0 ? out : null, STDOUT_FILENO);
    dup2(out >= 0 ? out : null, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// The private X server and the windows' copy of this program, started by
// the first row that needs them and stopped at exit.
class Windows {
public:
    static Windows& get() {
        static Windows windows;
        return windows;
    }

    // Empty when running; otherwise why not.
    const std::string& failure() const { return failure_; }

    // Sends a command and returns its answer ("error ..." when the copy is gone).
    std::string ask(const std::string& command) {
        if (!failure_.empty()) return "error " + failure_;
        const std::string line = command + "\n";
        if (write(toWorker_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "error the windows' copy ended (" + dir_ + "/windows.log)";
        std::string answer;
        char c = 0;
        while (read(fromWorker_, &c, 1) == 1 && c != '\n') answer += c;
        if (answer.empty()) return "error the windows' copy ended (" + dir_ + "/windows.log)";
        return answer;
    }

    ~Windows() {
        if (toWorker_ >= 0) {
            (void)!write(toWorker_, "quit\n", 5);
            close(toWorker_);
        }
        if (fromWorker_ >= 0) close(fromWorker_);
        for (pid_t pid : {worker_, manager_, server_}) {
            if (pid <= 0) continue;
            if (pid != worker_) kill(pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(20000);
            if (waitpid(pid, &status, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

private:
    Windows() { failure_ = start(); }

    std::string start() {
        char pattern[] = "/tmp/framlet-bench-XXXXXX";
        if (!mkdtemp(pattern)) return "no temporary directory";
        dir_ = pattern;
        // Xvfb picks a free display number itself and writes it to the pipe.
        int number[2];
        if (pipe2(number, O_CLOEXEC) != 0) return "no pipe";
        server_ = Spawn({"Xvfb", "-displayfd", std::to_string(number[1]), "-screen", "0",
                         std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", "-nolisten", "tcp",
                         "-noreset"},
                        {}, {number[1]}, dir_ + "/xvfb.log");
        close(number[1]);
        std::string display;
        for (int waited = 0; waited < 200 && display.find('\n') == std::string::npos; ++waited) {
            pollfd p{number[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[32];
            const ssize_t n = read(number[0], buf, sizeof buf);
            if (n <= 0) break;
            display.append(buf, static_cast<size_t>(n));
        }
        close(number[0]);
        if (display.find('\n') == std::string::npos) return "no display: Xvfb did not start (" + dir_ + "/xvfb.log)";
        display = ":" + display.substr(0, display.find('\n'));

        // The windows are managed, as on a desktop: icewm without its
        // taskbar, on a plain root of one colour.
        std::filesystem::create_directories(dir_ + "/icewm");
        {
            FILE* prefs = std::fopen((dir_ + "/icewm/preferences").c_str(), "w");
            if (prefs) {
                std::fputs("ShowTaskBar=0\nTipsOnStart=0\nDesktopBackgroundColor=\"rgb:30/60/90\"\n"
                           "DesktopBackgroundImage=\"\"\nSupportSemitransparency=0\n",
                           prefs);
                std::fclose(prefs);
            }
        }
        manager_ = Spawn({"icewm"}, {{"DISPLAY", display}, {"ICEWM_PRIVCFG", dir_ + "/icewm"}, {"HOME", dir_}}, {},
                         dir_ + "/icewm.log");
        usleep(1500000);  // until it has taken over the screen

        int commands[2], answers[2];
        if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) return "no pipe";
        worker_ = Spawn({"/proc/self/exe", "--benchmark_filter=^PreviewWindows/"},
                        {{"DISPLAY", display},
                         {"QT_QPA_PLATFORM", "xcb"},
                         {"XDG_RUNTIME_DIR", dir_},
                         {kWorkerVariable, std::to_string(commands[0]) + "," + std::to_string(answers[1])}},
                        {commands[0], answers[1]}, dir_ + "/windows.log");
        close(commands[0]);
        close(answers[1]);
        toWorker_ = commands[1];
        fromWorker_ = answers[0];
        signal(SIGPIPE, SIG_IGN);
        return {};
    }

    std::string failure_;
    std::string dir_;  // logs and the runtime directory
    pid_t server_ = -1, manager_ = -1, worker_ = -1;
    int toWorker_ = -1, fromWorker_ = -1;
};

// The window the rows ask for, shown once ("form" or "designer") and then
// with the shape they need.
bool Prepare(benchmark::State& state, const std::string& window, const char* shape) {
    Windows& w = Windows::get();
    if (!w.failure().empty()) {
        state.SkipWithError(w.failure().c_str());
        return false;
    }
    static std::string shown;
    for (const std::string& command : {shown == window ? std::string() : window, std::string(shape ? shape : "")}) {
        if (command.empty()) continue;
        const std::string answer = w.ask(command);
        if (answer != "ok") {
            state.SkipWithError((command + ": " + answer).c_str());
            return false;
        }
    }
    shown = window;
    return true;
}

// One measurement of the windows' copy as the iteration's time; its other
// numbers in `rest`. False (and the row skipped) on an error.
bool Measure(benchmark::State& state, const std::string& command, double& seconds,
             std::vector<double>* rest = nullptr) {
    const std::string answer = Windows::get().ask(command);
    std::istringstream in(answer);
    if (answer.rfind("error", 0) == 0 || !(in >> seconds)) {
        state.SkipWithError((command + ": " + answer).c_str());
        return false;
    }
    for (double v; rest && in >> v;) rest->push_back(v);
    state.SetIterationTime(seconds);
    return true;
}

framlet::bench::PeerTimes<> peers;

void BM_PreviewRegion(benchmark::State& state) {
    if (!Prepare(state, "form", nullptr)) return;
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        std::vector<double> spans;
        if (!Measure(state, "region", seconds, &spans)) return;
        total += seconds;
        if (!spans.empty()) state.counters["spans"] = spans[0];
    }
    peers.record(state, "region", total / static_cast<double>(state.iterations()));
}

void BM_PreviewShapeAndPaint(benchmark::State& state) {
    if (!Prepare(state, "form", nullptr)) return;
    double total = 0, applied = 0;
    for (auto _ : state) {
        double seconds = 0;
        std::vector<double> rest;
        if (!Measure(state, "shape-and-paint", seconds, &rest)) return;
        total += seconds;
        applied += rest.empty() ? 0 : rest[0];
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["apply_ms"] = applied / n * 1e3;
    peers.compare(state, "region", "vs_region", total / n);
}

void Repaint(benchmark::State& state, bool shaped) {
    if (!Prepare(state, "form", shaped ? "shape" : "unshape")) return;
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!Measure(state, "repaint", seconds)) return;
        total += seconds;
    }
    const double perIteration = total / static_cast<double>(state.iterations());
    if (shaped)
        peers.compare(state, "unshaped", "vs_unshaped", perIteration);
    else
        peers.record(state, "unshaped", perIteration);
}

void BM_PreviewRepaintUnshaped(benchmark::State& state) { Repaint(state, false); }
void BM_PreviewRepaintShaped(benchmark::State& state) { Repaint(state, true); }

void BM_PreviewEnter(benchmark::State& state) {
    if (!Prepare(state, "designer", nullptr)) return;
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!Measure(state, "enter", seconds)) return;
        total += seconds;
    }
    peers.compare(state, "region", "vs_region", total / static_cast<double>(state.iterations()));
}

// A rubber-band move, repaint included: a 20-pixel band, then one from corner
// to corner ("vs_short").
void BandMove(benchmark::State& state, bool corners) {
    if (!Prepare(state, "designer", corners ? "band-long" : "band-short")) return;
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!Measure(state, "band-move", seconds)) return;
        total += seconds;
    }
    const double perIteration = total / static_cast<double>(state.iterations());
    if (corners)
        peers.compare(state, "band20", "vs_short", perIteration);
    else
        peers.record(state, "band20", perIteration);
}

void BM_BandMoveShort(benchmark::State& state) { BandMove(state, false); }
void BM_BandMoveCorners(benchmark::State& state) { BandMove(state, true); }


// The plain X client applying the outline's rectangles (the peer), our
// shaping of the designer's window to the same region, and the whole
// preview from Enter ("vs_plain" each); every row checks the server's shape.
void OutlineRow(benchmark::State& state, const char* outline, const char* command) {
    if (!Prepare(state, std::string("outline ") + outline, nullptr)) return;
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        std::vector<double> rest;
        if (!Measure(state, command, seconds, &rest)) return;
        total += seconds;
        if (!rest.empty()) state.counters["rectangles"] = rest[0];
    }
    const double perIteration = total / static_cast<double>(state.iterations());
    const std::string name(command);
    if (name.rfind("plain", 0) == 0) {
        peers.record(name + "/" + outline, perIteration);
    } else {
        peers.compare(state, std::string("plain/") + outline, "vs_plain", perIteration);
        peers.compare(state, std::string("plain-painted/") + outline, "vs_plain_painted", perIteration);
    }
}

// In the windows' copy only its server registers; everywhere else the rows.
const bool kRegistered = [] {
    if (std::getenv(kWorkerVariable)) {
        benchmark::RegisterBenchmark("PreviewWindows", ServeWindows)->Iterations(1);
        return true;
    }
    auto manual = [](benchmark::internal::Benchmark* b, benchmark::TimeUnit unit) {
        b->UseManualTime()->Unit(unit)->Apply(framlet::bench::Repeated);
    };
    manual(benchmark::RegisterBenchmark("BM_PreviewRegion", BM_PreviewRegion), benchmark::kMillisecond);
    manual(benchmark::RegisterBenchmark("BM_PreviewShapeAndPaint", BM_PreviewShapeAndPaint), benchmark::kMillisecond);
    manual(benchmark::RegisterBenchmark("BM_PreviewRepaintUnshaped", BM_PreviewRepaintUnshaped),
           benchmark::kMicrosecond);
    manual(benchmark::RegisterBenchmark("BM_PreviewRepaintShaped", BM_PreviewRepaintShaped), benchmark::kMicrosecond);
    manual(benchmark::RegisterBenchmark("BM_PreviewEnter", BM_PreviewEnter), benchmark::kMillisecond);
    manual(benchmark::RegisterBenchmark("BM_BandMoveShort", BM_BandMoveShort), benchmark::kMicrosecond);
    manual(benchmark::RegisterBenchmark("BM_BandMoveCorners", BM_BandMoveCorners), benchmark::kMicrosecond);
    for (const Outline& o : kOutlines) {
        const std::pair<const char*, const char*> rows[] = {{"plain", "BM_PreviewPlainClient/"},
                                                            {"plain-painted", "BM_PreviewPlainClientPainted/"},
                                                            {"ours-shape", "BM_PreviewOurShape/"},
                                                            {"ours-enter", "BM_PreviewOurEnter/"}};
        for (const auto& [command, row] : rows) {
            const std::string name = std::string(row) + o.name;
            const char* outline = o.name;
            benchmark::RegisterBenchmark(name.c_str(), [outline, command](benchmark::State& state) {
                OutlineRow(state, outline, command);
            })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(framlet::bench::Repeated);
        }
    }
    return true;
}();

}  // namespace
