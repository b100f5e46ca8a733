// The designer's full redraw on a 1920 x 1080 screen (headless host) with the
// dot grid and a 800 x 600 background picture, for open Line-tool shapes of
// 10, 10,000 and 1,000,000 vertices, side by side with QPainter on a QImage
// (Format_RGB32, aliased, RasterOp_NotSourceXorDestination) drawing the same
// picture, grid dots and polyline. Rows of ours carry "vs_qt" (our time over
// Qt's). Then one rubber-band move (erase and redraw) on shapes of 10 and
// 1,000,000 vertices, with "vs_10" (time over the 10-vertex move) and
// "repaint_px" (the canvas area the host is told to repaint per move).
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
using framlet::bench::Run;

// Qt's redraws, and our own move on the smallest shape.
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

std::vector<POINTAPI> ShapeVertices(int n) {
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(40, kHeight - 1);
    std::vector<POINTAPI> v(static_cast<size_t>(n));
    for (POINTAPI& p : v) p = {x(rng), y(rng)};
    v.back() = {kWidth / 2, 300};  // the band's anchor, the same for every size
    return v;
}

// The designer started as the program starts it, with a picture, the grid
// and an open shape whose band is on screen.
struct Designer {
    HeadlessHost host{kWidth, kHeight};
    Form1 form{host};
    explicit Designer(int vertices) {
        form.Show();
        host.advance(1);
        form.Picture1->setPicture(Picture(kPictureWidth, kPictureHeight, PicturePixels()));
        form.LoadDialog->FileName = "bench.bmp";
        form.Check2->setValue(1);
        DesignerState& s = form.state;
        s.Vertices = ShapeVertices(vertices);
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

void BM_QtRedraw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<uint32_t> px = PicturePixels();
    const QImage picture(reinterpret_cast<const uchar*>(px.data()), kPictureWidth, kPictureHeight,
                         kPictureWidth * 4, QImage::Format_RGB32);
    std::vector<QPoint> chain;
    chain.reserve(static_cast<size_t>(n) + 1);
    for (const POINTAPI& p : ShapeVertices(n)) chain.emplace_back(p.X, p.Y);
    chain.emplace_back(kWidth / 2, kHeight / 2);  // the band

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const double seconds = Run(state, [&] {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(image.rect(), Qt::white);
        p.drawImage(kPictureX, kPictureY, picture);
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        p.setPen(QPen(Qt::black, 0));
        const std::vector<QPoint> dots = GridDots();
        p.drawPoints(dots.data(), static_cast<int>(dots.size()));
        p.drawPolyline(chain.data(), static_cast<int>(chain.size()));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    });
    peerSeconds["redraw" + std::to_string(n)] = seconds;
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
    peerSeconds.compare(state, "redraw" + std::to_string(n), "vs_qt", seconds);
}

void BM_RubberBandMove(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Designer d(n);
    // Back and forth between two pointer positions, 300 pixels apart.
    const float xs[2] = {kWidth / 2.0f - 150, kWidth / 2.0f + 150};
    int k = 0;
    long long repainted = 0;
    const double seconds = Run(state, [&] {
        d.form.dispatchMouseMove(0, 0, xs[k], kHeight / 2.0f);
        k ^= 1;
        for (const PixelRect& r : d.form.canvas().takeDirtyRects())
            repainted += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    });
    if (n == 10) peerSeconds["move10"] = seconds;
    peerSeconds.compare(state, "move10", "vs_10", seconds);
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
    peerSeconds["chain" + std::to_string(n)] = seconds;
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

}  // namespace

BENCHMARK(BM_TightChainLoop)->Arg(1000000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefurbishFreehand)->Arg(1000000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtRedraw)->Arg(10)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refurbish)->Arg(10)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RubberBandMove)->Arg(10)->Arg(1000000)->Unit(benchmark::kMicrosecond);
