// Polygon regions over a 1920 x 1080 screen, side by side with Qt's
// QRegion(QPolygon, Qt::OddEvenFill) and with cairo's non-antialiased
// even-odd fill into an A8 mask (only the polygon's box cleared), on the same points. Each of our rows carries
// "vs_qt" and "vs_cairo": our median time per region over the peer's (below 1
// is faster).
// The two follow different pixel rules for the same outline: ours takes the
// pixels whose centres are inside and leaves the right and bottom boundary
// out; Qt's polygon region keeps the pixels a slanted edge passes through. So
// their spans differ along the outline: the rows compare work, not results.
#include <benchmark/benchmark.h>

#include <QPolygon>
#include <QRegion>

#include <cairo.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/PeerTiming.h"
#include "platform/Region.h"

using framlet::POINTAPI;

namespace {

using framlet::bench::Repeated;
using framlet::bench::Run;

constexpr int kWidth = 1920, kHeight = 1080;

// Vertices at sorted random angles and random radii round the screen centre.
std::vector<POINTAPI> StarShaped(int count) {
    std::mt19937 rng(1234 + count);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI), radius(0.1, 1.0);
    std::vector<double> angles(count);
    for (double& a : angles) a = angle(rng);
    std::sort(angles.begin(), angles.end());
    std::vector<POINTAPI> p;
    for (double a : angles) {
        const double r = radius(rng);
        p.push_back({int32_t(std::lround(kWidth / 2 + r * (kWidth / 2 - 1) * std::cos(a))),
                     int32_t(std::lround(kHeight / 2 + r * (kHeight / 2 - 1) * std::sin(a)))});
    }
    return p;
}

// A freehand stroke: short steps whose heading drifts, kept on screen; it
// crosses itself often, as a long freehand outline does.
std::vector<POINTAPI> Freehand(int count) {
    std::mt19937 rng(99 + count);
    std::normal_distribution<double> turn(0, 0.3);
    std::uniform_real_distribution<double> step(1.0, 6.0);
    double x = kWidth / 2, y = kHeight / 2, heading = 0;
    std::vector<POINTAPI> p;
    for (int i = 0; i < count; ++i) {
        heading += turn(rng);
        x += step(rng) * std::cos(heading);
        y += step(rng) * std::sin(heading);
        if (x < 0 || x >= kWidth) { heading = M_PI - heading; x = std::clamp(x, 0.0, kWidth - 1.0); }
        if (y < 0 || y >= kHeight) { heading = -heading; y = std::clamp(y, 0.0, kHeight - 1.0); }
        p.push_back({int32_t(std::lround(x)), int32_t(std::lround(y))});
    }
    return p;
}

const std::vector<POINTAPI>& Points(bool freehand, int count) {
    static std::map<std::pair<bool, int>, std::vector<POINTAPI>> cache;
    auto& p = cache[{freehand, count}];
    if (p.empty()) p = freehand ? Freehand(count) : StarShaped(count);
    return p;
}

// Qt's time per region for each case and repetition, recorded by the Qt row that runs first.
framlet::bench::PeerTimes<std::pair<bool, int>> qtSeconds;

void BM_QRegionPolygon(benchmark::State& state, bool freehand) {
    const auto& p = Points(freehand, int(state.range(0)));
    QPolygon polygon;
    for (const POINTAPI& v : p) polygon << QPoint(v.X, v.Y);
    qtSeconds.record(state, {freehand, int(state.range(0))}, Run(state, [&] {
                         QRegion r(polygon, Qt::OddEvenFill);
                         benchmark::DoNotOptimize(r.rectCount());
                     }));
}

// cairo's fastest fair form of the same work: the even-odd polygon filled
// without antialiasing into an 8-bit mask of the screen, whose box round the
// polygon is cleared each time (a region's spans are the mask's rows).
framlet::bench::PeerTimes<std::pair<bool, int>> cairoSeconds;

void BM_CairoPolygonMask(benchmark::State& state, bool freehand) {
    const auto& p = Points(freehand, int(state.range(0)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    int left = kWidth, top = kHeight, right = 0, bottom = 0;
    for (const POINTAPI& v : p) {
        left = std::min(left, v.X), top = std::min(top, v.Y);
        right = std::max(right, v.X + 1), bottom = std::max(bottom, v.Y + 1);
    }
    cairoSeconds.record(state, {freehand, int(state.range(0))}, Run(state, [&] {
                            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                            cairo_rectangle(cr, left, top, right - left, bottom - top);
                            cairo_fill(cr);
                            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                            cairo_new_path(cr);
                            cairo_move_to(cr, p[0].X, p[0].Y);
                            for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].X, p[i].Y);
                            cairo_close_path(cr);
                            cairo_fill(cr);
                            cairo_surface_flush(surface);
                            benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
                        }));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_RegionPolygon(benchmark::State& state, bool freehand) {
    const auto& p = Points(freehand, int(state.range(0)));
    const double ours = Run(state, [&] {
        framlet::Region r = framlet::Region::Polygon(p.data(), int(p.size()), framlet::FillMode::Alternate);
        benchmark::DoNotOptimize(r.spans().size());
    });
    qtSeconds.compare(state, {freehand, int(state.range(0))}, "vs_qt", ours);
    cairoSeconds.compare(state, {freehand, int(state.range(0))}, "vs_cairo", ours);
}

void Sizes(benchmark::internal::Benchmark* b) {
    Repeated(b);
    b->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK_CAPTURE(BM_QRegionPolygon, star, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CairoPolygonMask, star, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RegionPolygon, star, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_QRegionPolygon, freehand, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CairoPolygonMask, freehand, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RegionPolygon, freehand, true)->Apply(Sizes);
