// The designer's full redraw on a 1920 x 1080 screen (headless host) with the
// dot grid and a 800 x 600 background picture, for open Line-tool shapes of
// 10, 10,000 and 1,000,000 vertices, side by side with QPainter on a QImage
// (Format_RGB32, aliased, 0-width pen) drawing the same picture, grid dots and
// polyline, with the inverting pen (RasterOp_NotSourceXorDestination, our
// pixel rule) and with the plain pen (CompositionMode_SourceOver), each on one
// thread and with Qt's worker threads. Rows of ours carry "vs_qt" and
// "vs_qt_plain": our median time over the faster configuration's median. Qt's
// redraws of a million vertices, 15 to 25 s each, run only with FRAMLET_BENCH_SLOW=1.
//
// Then the freehand redraw beside a tight inverting-pen loop ("vs_loop"), and
// rubber-band moves on the headless host (erase and redraw, then a stand-in
// for the host's repaint of what changed): "vs_10" compares 1,000,000
// vertices with 10, and "repaint_px" is the canvas area repainted per move,
// for a 20-pixel band and one from corner to corner of the screen. The
// windowed band rows, with the real repaint, are in preview_bench.cpp.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/PeerTiming.h"
#include "designer/Form1.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace framlet;
using framlet::bench::QtKey;
using framlet::bench::Repeated;
using framlet::bench::Run;
using framlet::bench::RunQt;
using Pen = framlet::bench::QtPen;

// Qt's redraws, the tight loop, and our own moves that others compare with.
framlet::bench::PeerTimes<> peerSeconds;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kPictureWidth = 800, kPictureHeight = 600;
constexpr int kPictureX = 10, kPictureY = 29 + 10;  // the design offsets from CanvasTop

std::vector<uint32_t> PicturePixels() {
    std::mt19937 rng(5);
    std::vector<uint32_t> px(static_cast<size_t>(kPictureWidth) * kPictureHeight);
    for (uint32_t& p : px) p = 0xFF000000u | (rng() & 0xFFFFFF);
    return px;
}

// The last vertex is the band's anchor, the same for every size.
std::vector<POINTAPI> ShapeVertices(int n, POINTAPI anchor = {kWidth / 2, 300}) {
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(40, kHeight - 1);
    std::vector<POINTAPI> v(static_cast<size_t>(n));
    for (POINTAPI& p : v) p = {x(rng), y(rng)};
    v.back() = anchor;
    return v;
}

// The designer started as the program starts it, with a picture, the grid
// and an open shape whose band is on screen.
struct Designer {
    HeadlessHost host{kWidth, kHeight};
    Form1 form{host};
    explicit Designer(int vertices, POINTAPI anchor = {kWidth / 2, 300}) {
        form.Show();
        host.advance(1);
        form.Picture1->setPicture(Picture(kPictureWidth, kPictureHeight, PicturePixels()));
        form.LoadDialog->FileName = "bench.bmp";
        form.Check2->setValue(1);
        DesignerState& s = form.state;
        s.Vertices = ShapeVertices(vertices, anchor);
        s.VertexCount = vertices;
        s.AnchorX = s.Vertices.back().X;
        s.AnchorY = s.Vertices.back().Y;
        s.RubberBandOn = true;
        s.RubberBandErased = false;
        s.PointerX = kWidth / 2;
        s.PointerY = kHeight / 2;
        form.Refurbish();
        form.canvas().takeDirty();
    }
};

// The grid dots exactly as the designer places them on this screen.
std::vector<QPoint> GridDots() {
    std::vector<QPoint> dots;
    const float rows = static_cast<float>((kHeight * 15 / 10.0 - 29) / 20.0 + 1.0);
    for (float j = 1; j <= rows; j += 1)
        for (float i = 1; i <= kWidth; i += 4) dots.emplace_back(static_cast<int>(i), static_cast<int>(20 * j));
    const float columns = static_cast<float>(kWidth * 15 / 200.0 + 1.0);
    for (float j = 1; j <= columns; j += 1)
        for (float i = 1; i <= kHeight; i += 4) dots.emplace_back(static_cast<int>(20 * j), static_cast<int>(i));
    return dots;
}

// Arguments: the vertex count, and 1 to let Qt use its worker threads.
void BM_QtRedraw(benchmark::State& state, Pen pen) {
    const int n = static_cast<int>(state.range(0));
    const bool workerThreads = state.range(1) != 0;
    const std::vector<uint32_t> px = PicturePixels();
    const QImage picture(reinterpret_cast<const uchar*>(px.data()), kPictureWidth, kPictureHeight,
                         kPictureWidth * 4, QImage::Format_RGB32);
    const std::vector<QPoint> dots = GridDots();
    std::vector<QPoint> chain;
    chain.reserve(static_cast<size_t>(n) + 1);
    for (const POINTAPI& p : ShapeVertices(n)) chain.emplace_back(p.X, p.Y);
    chain.emplace_back(kWidth / 2, kHeight / 2);  // the band

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const double seconds = RunQt(state, workerThreads, [&] {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(image.rect(), Qt::white);
        p.drawImage(kPictureX, kPictureY, picture);
        if (pen == Pen::Inverting) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        p.setPen(QPen(Qt::black, 0));
        p.drawPoints(dots.data(), static_cast<int>(dots.size()));
        p.drawPolyline(chain.data(), static_cast<int>(chain.size()));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    });
    peerSeconds.record(state, QtKey("redraw" + std::to_string(n), pen, workerThreads), seconds);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Refurbish(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Designer d(n);
    const double seconds = Run(state, [&] {
        d.form.Refurbish();
        benchmark::DoNotOptimize(d.form.canvas().bits());
    });
    state.SetItemsProcessed(state.iterations() * n);
    framlet::bench::CompareWithQt(peerSeconds, state, "redraw" + std::to_string(n), seconds);
}

// The band's anchor (the last vertex) and the two pointer positions a move
// goes back and forth between.
struct Band {
    POINTAPI anchor;
    float x[2], y[2];
};
// 20 pixels long, at the screen centre.
constexpr Band kShortBand{
    {kWidth / 2, kHeight / 2}, {kWidth / 2 + 16, kWidth / 2 + 12}, {kHeight / 2 + 12, kHeight / 2 + 16}};
// From the top-left corner of the drawing area to the bottom-right corner of the screen.
constexpr Band kCornerBand{{0, 29}, {kWidth - 1, kWidth - 4}, {kHeight - 1, kHeight - 4}};

// One move, and the host's repaint of what changed: one blit per changed
// rectangle from the canvas to a screen-sized image, as the Qt canvas widget
// paints (on the calling thread, as the program does).
void BM_RubberBandMove(benchmark::State& state, const Band& band, const char* name) {
    const int n = static_cast<int>(state.range(0));
    Designer d(n, band.anchor);
    const Canvas& canvas = d.form.canvas();
    const QImage shown(reinterpret_cast<const uchar*>(canvas.bits()), canvas.width(), canvas.height(),
                       canvas.width() * 4, QImage::Format_RGB32);
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&window);
    int k = 0;
    long long repainted = 0;
    const double seconds = Run(state, [&] {
        d.form.dispatchMouseMove(0, 0, band.x[k], band.y[k]);
        k ^= 1;
        for (const PixelRect& r : d.form.canvas().takeDirtyRects()) {
            const QRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
            painter.drawImage(rect.topLeft(), shown, rect);
            repainted += static_cast<long long>(rect.width()) * rect.height();
        }
        benchmark::DoNotOptimize(window.constBits());
    });
    const std::string key = std::string(name) + std::to_string(n);
    peerSeconds.record(state, key, seconds);
    if (key == "short1000000") peerSeconds.compare(state, "short10", "vs_10", seconds);
    state.counters["repaint_px"] = state.iterations() ? static_cast<double>(repainted) / state.iterations() : 0;
}

// A freehand scribble: a random walk of 1 to 3 pixels a step, kept on screen.
std::vector<POINTAPI> FreehandChain(int n) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> step(-3, 3);
    std::vector<POINTAPI> v(static_cast<size_t>(n));
    int x = kWidth / 2, y = kHeight / 2;
    for (POINTAPI& p : v) {
        int dx = 0, dy = 0;
        while (dx == 0 && dy == 0) {
            dx = step(rng);
            dy = step(rng);
        }
        x = std::clamp(x + dx, 40, kWidth - 40);
        y = std::clamp(y + dy, 70, kHeight - 40);
        p = {x, y};
    }
    return v;
}

// The peer: clear, then a tight Bresenham loop with the inverting pen over
// the same segments, end pixels left out, on the same pixel layout.
void BM_TightChainLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<POINTAPI> chain = FreehandChain(n);
    std::vector<uint32_t> bits(static_cast<size_t>(kWidth) * kHeight);
    const double seconds = Run(state, [&] {
        std::fill(bits.begin(), bits.end(), 0xFFFFFFu);
        for (size_t i = 1; i < chain.size(); ++i) {
            int x0 = chain[i - 1].X, y0 = chain[i - 1].Y;
            const int x1 = chain[i].X, y1 = chain[i].Y;
            const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
            const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
            int err = dx + dy;
            while (x0 != x1 || y0 != y1) {
                uint32_t& p = bits[static_cast<size_t>(y0) * kWidth + x0];
                p ^= 0xFFFFFFu;
                const int e2 = 2 * err;
                if (e2 >= dy) {
                    err += dy;
                    x0 += sx;
                }
                if (e2 <= dx) {
                    err += dx;
                    y0 += sy;
                }
            }
        }
        benchmark::DoNotOptimize(bits.data());
    });
    peerSeconds.record(state, "chain" + std::to_string(n), seconds);
    state.SetItemsProcessed(state.iterations() * n);
}

// Our full redraw of the same chain (no picture, no grid): Cls and the chain.
void BM_RefurbishFreehand(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    HeadlessHost host{kWidth, kHeight};
    Form1 form{host};
    form.Show();
    host.advance(1);
    form.FreeDraw();
    form.state.Vertices = FreehandChain(n);
    form.state.VertexCount = n;
    const double seconds = Run(state, [&] {
        form.Refurbish();
        benchmark::DoNotOptimize(form.canvas().bits());
    });
    state.SetItemsProcessed(state.iterations() * n);
    peerSeconds.compare(state, "chain" + std::to_string(n), "vs_loop", seconds);
}

void Milliseconds(benchmark::internal::Benchmark* b) {
    Repeated(b);
    b->Unit(benchmark::kMillisecond);
}

// Qt's redraws at 10 and 10,000 vertices, each on one thread (0) and with its worker threads (1).
void QtRedrawCases(benchmark::internal::Benchmark* b) {
    Milliseconds(b);
    b->ArgNames({"", "worker_threads"})->Args({10, 0})->Args({10, 1})->Args({10000, 0})->Args({10000, 1});
}

// Three single redraws each: a million vertices take Qt 15 to 25 s a redraw.
// With worker threads the inverting pen is several times slower still (over
// a minute), so only its one-thread configuration runs; the plain pen runs both.
void QtRedrawMillion(benchmark::internal::Benchmark* b, bool alsoWorkerThreads) {
    b->ArgNames({"", "worker_threads"})->Args({1000000, 0});
    if (alsoWorkerThreads) b->Args({1000000, 1});
    b->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

bool RegisterQtRedraws() {
    for (const auto& [name, pen] :
         {std::pair{"BM_QtRedraw/inverting", Pen::Inverting}, {"BM_QtRedraw/plain", Pen::Plain}}) {
        benchmark::RegisterBenchmark(name, BM_QtRedraw, pen)->Apply(QtRedrawCases);
        if (framlet::bench::SlowRowsWanted())
            QtRedrawMillion(benchmark::RegisterBenchmark(name, BM_QtRedraw, pen), pen == Pen::Plain);
    }
    return true;
}

}  // namespace

BENCHMARK(BM_TightChainLoop)->Arg(1000000)->Apply(Milliseconds);
BENCHMARK(BM_RefurbishFreehand)->Arg(1000000)->Apply(Milliseconds);
// Registered here, so that they run before the rows of ours that divide by them.
[[maybe_unused]] const bool qtRedrawsRegistered = RegisterQtRedraws();
BENCHMARK(BM_Refurbish)->Arg(10)->Arg(10000)->Arg(1000000)->Apply(Milliseconds);
BENCHMARK_CAPTURE(BM_RubberBandMove, short, kShortBand, "short")
    ->Arg(10)
    ->Arg(1000000)
    ->Apply(Repeated)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RubberBandMove, corner, kCornerBand, "corner")
    ->Arg(10)
    ->Apply(Repeated)
    ->Unit(benchmark::kMicrosecond);
