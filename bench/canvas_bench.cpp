// The canvas on a 1920 x 1080 image, side by side with Qt's QPainter on a
// QImage (Format_RGB32, aliased, 0-width pen) doing the same work. Qt's
// inverting pen (RasterOp_NotSourceXorDestination) is the same pixel rule as
// ours; its plain pen (CompositionMode_SourceOver), which only overwrites, is
// a second, easier peer where the work is lines and ellipses. Each Qt row runs
// on one thread and with Qt's worker threads ("worker_threads:1"). Our rows
// carry "vs_qt": our median time over the faster of the two inverting-pen
// medians ("vs_qt_plain" the same for the plain pen; below 1 is faster); Cls
// carries "vs_memset" against a plain memset of the same bytes and
// "vs_pixman" against pixman_fill. Lines also carry "vs_loop": our time over
// a plain-store Bresenham loop drawing the same segments.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/PeerTiming.h"
#include "platform/Canvas.h"

namespace {

using framlet::bench::QtKey;
using framlet::bench::Repeated;
using framlet::bench::Run;
using framlet::bench::RunQt;
using Pen = framlet::bench::QtPen;

// Shared by the whole file, and not just for Qt: the store loop, memset and pixman rows file their
// times here too. Peer rows write and our rows read, so a peer has to run first. If it did not
// run, for instance because a filter left it out, the median is 0 and our row lacks that counter.
framlet::bench::PeerTimes<> qtSeconds;

// Argument 0 of every Qt row: 1 lets Qt use its worker threads.
bool WorkerThreads(const benchmark::State& state) { return state.range(0) != 0; }

void RecordQt(const benchmark::State& state, const std::string& work, Pen pen, double seconds) {
    qtSeconds.record(state, QtKey(work, pen, WorkerThreads(state)), seconds);
}

// The qualified name is needed, since this function hides the shared one inside this namespace. A
// pen that was not timed for `work` simply yields no counter: "grid" has no plain record, so its
// row gets no "vs_qt_plain".
void CompareWithQt(benchmark::State& state, const std::string& work, double ours) {
    framlet::bench::CompareWithQt(qtSeconds, state, work, ours);
}

constexpr int kWidth = 1920, kHeight = 1080;

// One point, in spite of the name. The line rows join neighbouring elements into lines, and the
// grid rows use each element as a dot.
struct Segment {
    int x, y;
};

// A chain of random vertices anywhere on the image: long segments of every slope.
const std::vector<Segment>& ChainVertices() {
    // Built on the first call and shared from then on, so the peers and our row draw identical
    // lines. The fixed seed repeats the same chain in every run of one build; another standard
    // library's distributions may give other points.
    static std::vector<Segment> v = [] {
        std::mt19937 rng(2024);
        std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
        std::vector<Segment> out(1001);
        // A braced list is evaluated from left to right, so x is drawn before y and the sequence
        // is well defined. The 1001 vertices give 1000 lines.
        for (Segment& s : out) s = {x(rng), y(rng)};
        return out;
    }();
    return v;
}

// A freehand stroke: a thousand short steps, as the FreeHand tool draws.
const std::vector<Segment>& StrokeVertices() {
    static std::vector<Segment> v = [] {
        std::mt19937 rng(7);
        std::normal_distribution<double> turn(0, 0.3);
        std::uniform_real_distribution<double> step(2.0, 8.0);
        double x = kWidth / 2.0, y = kHeight / 2.0, heading = 0;
        std::vector<Segment> out;
        for (int i = 0; i <= 1000; ++i) {
            // The turn is added to the previous heading, so the path bends gradually instead of
            // jumping about. Turns have a standard deviation of 0.3 radians and steps are 2 to 8
            // pixels before rounding.
            heading += turn(rng);
            // Clamping keeps the stroke on the image, so it may slide along a border. The upper
            // limit is the last pixel, 1919, and not 1920, so the rounding below cannot step
            // outside.
            x = std::clamp(x + step(rng) * std::cos(heading), 0.0, kWidth - 1.0);
            y = std::clamp(y + step(rng) * std::sin(heading), 0.0, kHeight - 1.0);
            out.push_back({int(std::lround(x)), int(std::lround(y))});
        }
        return out;
    }();
    return v;
}

struct Ellipse {
    int cx, cy, rx, ry;
};

// A hundred ellipses from 5 to 500 pixels across the longer half-axis.
const std::vector<Ellipse>& Ellipses() {
    static std::vector<Ellipse> v = [] {
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), r(5, 500), pick(0, 2);
        std::uniform_real_distribution<double> aspect(0.1, 1.0);
        std::vector<Ellipse> out;
        for (int i = 0; i < 100; ++i) {
            // The ratio sets the shorter half-axis: big 100 with ratio 0.25 gives small 25. The
            // lower bound of 1 matters because BM_CanvasEllipses divides by rx.
            int big = r(rng), small = std::max(1, int(std::lround(big * aspect(rng))));
            // pick gives 0, 1 or 2, so about two ellipses in three are wide and the rest tall.
            // Centres lie anywhere on the image, so large ellipses can cross its edges and
            // clipping is part of the work.
            out.push_back(pick(rng) ? Ellipse{x(rng), y(rng), big, small} : Ellipse{x(rng), y(rng), small, big});
        }
        return out;
    }();
    return v;
}

// The designer's dot grid: a dot every 4 pixels along lines 20 pixels apart.
const std::vector<Segment>& GridPoints() {
    static std::vector<Segment> v = [] {
        std::vector<Segment> out;
        for (int j = 1; 20 * j < kHeight; ++j)
            for (int i = 1; i <= kWidth; i += 4) out.push_back({i, 20 * j});
        // The two sets of dots share no pixel: the rows have x = 1, 5, 9 and so on, while these
        // columns have x = 20, 40, 60, multiples of 4. One pass therefore inverts each dot exactly
        // once. Rows give 53 * 480 dots and columns 95 * 270, together 51,090.
        for (int j = 1; 20 * j < kWidth; ++j)
            for (int i = 1; i <= kHeight; i += 4) out.push_back({20 * j, i});
        return out;
    }();
    return v;
}

// With a black pen the NotXor rule turns a pixel into its complement, so a second pass over the
// same shape restores the first. The picture does not settle as iterations go on, and every pass
// has to read the pixels it changes.
framlet::Canvas InvertingCanvas() {
    framlet::Canvas c(kWidth, kHeight);
    c.BackColor = 0xFFFFFF;
    c.Cls();
    c.ForeColor = 0;
    c.DrawMode = framlet::DrawMode::NotXorPen;
    return c;
}

// The image is declared before the painter so that the painter is destroyed first; a QPainter must
// not outlive the device it is painting on.
struct QtSurface {
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    QPainter painter;
    explicit QtSurface(Pen pen = Pen::Inverting) {
        image.fill(0xFFFFFFFF);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(pen == Pen::Plain ? QPainter::CompositionMode_SourceOver
                                                     : QPainter::RasterOp_NotSourceXorDestination);
        // Width 0 is Qt's cosmetic pen, one pixel wide whatever the transform. With no brush,
        // ellipses are drawn as outlines, not filled.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
    }
};

// ---- line chains ----

void BM_QtLineChain(benchmark::State& state, const std::vector<Segment>* (*vertices)(), const char* name, Pen pen) {
    QtSurface s(pen);
    const auto& v = *vertices();
    std::vector<QLine> lines;
    // The QLine objects are made before timing starts, so the loop measures drawing and not
    // conversion.
    for (size_t i = 1; i < v.size(); ++i) lines.emplace_back(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y);
    // RunQt returns only when the loop has ended, even on a pool thread, so the lambda may hold
    // references to these locals. It also finishes before RecordQt's body starts, which then reads
    // the final iteration count.
    RecordQt(state, name, pen, RunQt(state, WorkerThreads(state), [&] {
                 for (const QLine& l : lines) s.painter.drawLine(l);
                 benchmark::ClobberMemory();
             }));
    state.SetItemsProcessed(state.iterations() * int64_t(lines.size()));
}

void BM_CanvasLineChain(benchmark::State& state, const std::vector<Segment>* (*vertices)(), const char* name) {
    framlet::Canvas c = InvertingCanvas();
    const auto& v = *vertices();
    double ours = Run(state, [&] {
        // LineTo is given just an end point, so each iteration puts the pen back on the first
        // vertex. Without this the next pass would begin with an extra line from the last vertex.
        c.CurrentX = v[0].x;
        c.CurrentY = v[0].y;
        for (size_t i = 1; i < v.size(); ++i) c.LineTo(v[i].x, v[i].y);
        benchmark::DoNotOptimize(c.bits());
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(state.iterations() * int64_t(v.size() - 1));
    CompareWithQt(state, name, ours);
    // The loop's key has no pen or thread part, so it is looked up directly. It must match the key
    // that BM_StoreLoopLineChain records.
    qtSeconds.compare(state, std::string(name) + "/loop", "vs_loop", ours);
}

// The strongest plain peer for lines: a Bresenham loop that only stores the
// pen's colour, end pixel left out as ours, every pixel clipped to the image.
void StoreLine(uint32_t* bits, int x0, int y0, int x1, int y1, uint32_t colour) {
    // dy is kept negative, so one error term serves every slope. From (0,0) to (4,2), dx = 4, dy =
    // -2 and error starts at 2; the loop stores (0,0), (1,1), (2,1) and (3,2), then stops at (4,2)
    // without storing it. A line of zero length stores nothing.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        // A negative coordinate becomes a huge unsigned value, so one comparison per axis checks
        // both borders. Pixels outside are skipped but still stepped through.
        if (unsigned(x0) < unsigned(kWidth) && unsigned(y0) < unsigned(kHeight)) bits[size_t(y0) * kWidth + x0] = colour;
        // Doubled once before both tests, so the x step's change to error cannot affect the y
        // test. When both tests pass, the step is diagonal.
        const int e2 = 2 * error;
        if (e2 >= dy) { error += dy; x0 += sx; }
        if (e2 <= dx) { error += dx; y0 += sy; }
    }
}

void BM_StoreLoopLineChain(benchmark::State& state, const std::vector<Segment>* (*vertices)(), const char* name) {
    std::vector<uint32_t> bits(size_t(kWidth) * kHeight, 0xFFFFFFFFu);
    const auto& v = *vertices();
    qtSeconds.record(state, std::string(name) + "/loop", Run(state, [&] {
                         for (size_t i = 1; i < v.size(); ++i)
                             StoreLine(bits.data(), v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, 0xFF000000u);
                         benchmark::DoNotOptimize(bits.data());
                         benchmark::ClobberMemory();
                     }));
    state.SetItemsProcessed(state.iterations() * int64_t(v.size() - 1));
}

// Registration stores just this function's address, so the vertices are not built until a row that
// needs them runs.
const std::vector<Segment>* Chain() { return &ChainVertices(); }
const std::vector<Segment>* Stroke() { return &StrokeVertices(); }

// ---- ellipses ----

void BM_QtEllipses(benchmark::State& state, Pen pen) {
    QtSurface s(pen);
    RecordQt(state, "ellipses", pen, RunQt(state, WorkerThreads(state), [&] {
                 // The first call to Ellipses() may build the list inside the loop, possibly on a
                 // pool thread; initialisation of a local static is thread-safe. Later calls only
                 // return the reference.
                 for (const Ellipse& e : Ellipses()) s.painter.drawEllipse(QPoint(e.cx, e.cy), e.rx, e.ry);
                 benchmark::ClobberMemory();
             }));
    state.SetItemsProcessed(state.iterations() * int64_t(Ellipses().size()));
}

void BM_CanvasEllipses(benchmark::State& state) {
    framlet::Canvas c = InvertingCanvas();
    double ours = Run(state, [&] {
        for (const Ellipse& e : Ellipses()) {
            // The designer's call: radius on the longer axis, aspect = height / width.
            double radius = std::max(e.rx, e.ry), aspect = double(e.ry) / e.rx;
            // Half-axes 100 and 25 give radius 100 and aspect 0.25; 25 and 100 give radius 100 and
            // aspect 4.
            c.Circle(e.cx, e.cy, radius, aspect);
        }
        benchmark::DoNotOptimize(c.bits());
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(state.iterations() * int64_t(Ellipses().size()));
    CompareWithQt(state, "ellipses", ours);
}

// ---- points ----

// One call per dot, as the designer sets them.
void BM_QtPointGrid(benchmark::State& state) {
    QtSurface s;
    const std::vector<Segment>& points = GridPoints();
    RecordQt(state, "grid", Pen::Inverting, RunQt(state, WorkerThreads(state), [&] {
                 for (const Segment& p : points) s.painter.drawPoint(p.x, p.y);
                 benchmark::ClobberMemory();
             }));
    state.SetItemsProcessed(state.iterations() * int64_t(GridPoints().size()));
}

// Qt's best case: every dot handed over in one call.
void BM_QtPointGridBatched(benchmark::State& state) {
    QtSurface s;
    std::vector<QPoint> points;
    for (const Segment& p : GridPoints()) points.emplace_back(p.x, p.y);
    // A key of its own keeps these times out of the "grid" medians, which stand for one call per
    // dot.
    RecordQt(state, "grid-batched", Pen::Inverting, RunQt(state, WorkerThreads(state), [&] {
                 s.painter.drawPoints(points.data(), int(points.size()));
                 benchmark::ClobberMemory();
             }));
    state.SetItemsProcessed(state.iterations() * int64_t(GridPoints().size()));
}

void BM_CanvasPSetGrid(benchmark::State& state) {
    framlet::Canvas c = InvertingCanvas();
    const std::vector<Segment>& points = GridPoints();
    double ours = Run(state, [&] {
        for (const Segment& p : points) c.PSet(p.x, p.y);
        benchmark::DoNotOptimize(c.bits());
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(state.iterations() * int64_t(GridPoints().size()));
    CompareWithQt(state, "grid", ours);
    const std::string batched = "grid-batched";
    // Called directly because CompareWithQt would write its result to "vs_qt" and replace the
    // ratio set just above.
    qtSeconds.compareFastest(state, {QtKey(batched, Pen::Inverting, false), QtKey(batched, Pen::Inverting, true)},
                             "vs_qt_batched", ours);
}

// ---- clearing ----

void BM_Memset(benchmark::State& state) {
    // The vector zeroes its elements when constructed, so its pages have been touched before
    // timing begins. One iteration then writes 1920 * 1080 * 4 = 8,294,400 bytes.
    std::vector<uint32_t> bits(size_t(kWidth) * kHeight);
    qtSeconds.record(state, "memset", Run(state, [&] {
        std::memset(bits.data(), 0xFF, bits.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(bits.data());
        benchmark::ClobberMemory();
    }));
    state.SetBytesProcessed(state.iterations() * int64_t(bits.size() * sizeof(uint32_t)));
}

void BM_PixmanFill(benchmark::State& state) {
    std::vector<uint32_t> bits(size_t(kWidth) * kHeight);
    qtSeconds.record(state, "pixman", Run(state, [&] {
        // pixman counts the stride in 32-bit words, not bytes, hence kWidth. The colour's four
        // bytes differ, so unlike the memset row this fill has to repeat a whole 32-bit pattern.
        pixman_fill(bits.data(), kWidth, 32, 0, 0, kWidth, kHeight, 0xFF8040C0u);
        benchmark::DoNotOptimize(bits.data());
        benchmark::ClobberMemory();
    }));
    state.SetBytesProcessed(state.iterations() * int64_t(bits.size() * sizeof(uint32_t)));
}

void BM_QImageFill(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // Recorded without RecordQt, because this row is registered through Timed and has no thread
    // argument to read.
    qtSeconds.record(state, "fill", Run(state, [&] {
        image.fill(0xFF8040C0u);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }));
    state.SetBytesProcessed(state.iterations() * int64_t(image.sizeInBytes()));
}

void BM_CanvasCls(benchmark::State& state) {
    framlet::Canvas c(kWidth, kHeight);
    c.BackColor = framlet::RGB(0xC0, 0x40, 0x80);
    double ours = Run(state, [&] {
        c.Cls();
        benchmark::DoNotOptimize(c.bits());
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 4);
    qtSeconds.compare(state, "memset", "vs_memset", ours);
    qtSeconds.compare(state, "fill", "vs_qt", ours);
    qtSeconds.compare(state, "pixman", "vs_pixman", ours);
}

// ---- text ----

const char* const kGuide = "单击左键添加顶点，双击结束；右键删除最后一个顶点。";

// Qt draws text only with a GUI application; the offscreen platform needs no display.
QGuiApplication& TextApplication() {
    // QGuiApplication keeps references to argc and argv, so they must live as long as the
    // application; hence the statics.
    static int argc = 1;
    static char name[] = "framlet_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        // The platform is chosen while the application is constructed, so the variable has to be
        // set first. The object is never deleted and lasts until the process ends.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

void BM_QtDrawText(benchmark::State& state) {
    // Must come before the font and painter are used, since Qt needs the application for text.
    TextApplication();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    QPainter painter(&image);
    QFont font("AR PL UMing CN");
    font.setPixelSize(19);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString guide = QString::fromUtf8(kGuide);
    int line = 0;
    RecordQt(state, "text", Pen::Plain, RunQt(state, WorkerThreads(state), [&] {
                 // The text cycles through 40 lines, with baselines from y = 30 to 810, so it
                 // stays on the image however many iterations run. The calling thread waits during
                 // a pool run, so `line` has one user at a time.
                 painter.drawText(QPoint(10, 30 + 20 * (line++ % 40)), guide);
                 benchmark::ClobberMemory();
             }));
    state.SetItemsProcessed(state.iterations());
}

void BM_CanvasPrint(benchmark::State& state) {
    framlet::Canvas c(kWidth, kHeight);
    c.Cls();
    c.font.name = "宋体";
    // 14.25 points is 19 pixels at 96 dots per inch (14.25 * 96 / 72), the pixel size set in the
    // Qt row.
    c.font.size = 14.25;
    int line = 0;
    double ours = Run(state, [&] {
        // The position is set anew for each call, so the result does not depend on where Print
        // leaves it.
        c.CurrentX = 10;
        c.CurrentY = 10 + 20 * (line++ % 40);
        c.Print(kGuide);
        benchmark::DoNotOptimize(c.bits());
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(state.iterations());
    // Qt's text is recorded under the plain pen, and CompareWithQt would report that as
    // "vs_qt_plain". The direct call names it "vs_qt".
    qtSeconds.compareFastest(state, {QtKey("text", Pen::Plain, false), QtKey("text", Pen::Plain, true)}, "vs_qt",
                             ours);
}

// Each Qt row on one thread (0), then with Qt's worker threads (1).
void QtPeer(benchmark::internal::Benchmark* b) {
    Repeated(b);
    b->ArgName("worker_threads")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}

// These rows have no argument, so their functions must not call state.range(0).
void Timed(benchmark::internal::Benchmark* b) {
    Repeated(b);
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

// Rows run in the order they are registered, so each group lists its peers before the Canvas row
// that divides by their medians. The second macro argument only names the row; the quoted string
// is the key and must be the same throughout a group.
BENCHMARK_CAPTURE(BM_QtLineChain, chain1000, Chain, "chain", Pen::Inverting)->Apply(QtPeer);
BENCHMARK_CAPTURE(BM_QtLineChain, chain1000_plain, Chain, "chain", Pen::Plain)->Apply(QtPeer);
BENCHMARK_CAPTURE(BM_StoreLoopLineChain, chain1000, Chain, "chain")->Apply(Timed);
BENCHMARK_CAPTURE(BM_CanvasLineChain, chain1000, Chain, "chain")->Apply(Timed);
BENCHMARK_CAPTURE(BM_QtLineChain, stroke1000, Stroke, "stroke", Pen::Inverting)->Apply(QtPeer);
BENCHMARK_CAPTURE(BM_QtLineChain, stroke1000_plain, Stroke, "stroke", Pen::Plain)->Apply(QtPeer);
BENCHMARK_CAPTURE(BM_StoreLoopLineChain, stroke1000, Stroke, "stroke")->Apply(Timed);
BENCHMARK_CAPTURE(BM_CanvasLineChain, stroke1000, Stroke, "stroke")->Apply(Timed);
BENCHMARK_CAPTURE(BM_QtEllipses, inverting, Pen::Inverting)->Apply(QtPeer);
BENCHMARK_CAPTURE(BM_QtEllipses, plain, Pen::Plain)->Apply(QtPeer);
BENCHMARK(BM_CanvasEllipses)->Apply(Timed);
BENCHMARK(BM_QtPointGrid)->Apply(QtPeer);
BENCHMARK(BM_QtPointGridBatched)->Apply(QtPeer);
BENCHMARK(BM_CanvasPSetGrid)->Apply(Timed);
BENCHMARK(BM_Memset)->Apply(Timed);
BENCHMARK(BM_QImageFill)->Apply(Timed);
BENCHMARK(BM_PixmanFill)->Apply(Timed);
// Reads three records, so the memset, QImage and pixman rows all stand above it.
BENCHMARK(BM_CanvasCls)->Apply(Timed);
BENCHMARK(BM_QtDrawText)->Apply(QtPeer);
BENCHMARK(BM_CanvasPrint)->Apply(Timed);
