// The cost of one pointer move while a vertex is dragged in vertex editing,
// on a closed shape of 1,000 and of 1,000,000 vertices. The shape is the
// same ring in both (its vertices closer together in the larger one); the
// vertex dragged is the last, and the pointer runs round a small loop near
// the centre, so that each move draws the same two long edges in both rows.
// The designer runs as the program runs it (1920 x 1080 headless screen),
// driven through its mouse events and flushed after each. An iteration is
// 1,000 moves: the time in microseconds is nanoseconds per move. The
// 1,000,000 row carries "vs_1000", its time over the 1,000 row's median: a
// drag should cost the two edges, not the shape.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/PeerTiming.h"
#include "bench/PointerLoop.h"
#include "bench/ScalingRows.h"
#include "designer/Form1.h"
#include "designer/VertexEditor.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace framlet;
using framlet::bench::Run;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kMovesPerIteration = 1000;
constexpr double kCentreX = kWidth / 2.0, kCentreY = kHeight / 2.0;

// Whole pixels round a circle of radius 60 about the screen's centre.
const std::vector<std::pair<float, float>>& Loop() {
    static const std::vector<std::pair<float, float>> loop = framlet::bench::PointerLoop(kCentreX, kCentreY, 60, 188);
    return loop;
}

framlet::bench::ScalingComparison scaling;

struct Designer {
    HeadlessHost host{kWidth, kHeight};
    Form1 form{host};
    size_t next = 0;

    // A ring of `vertices` whole-pixel points of radius 400, closed as the
    // Line tool closes a shape; the last vertex is then dragged to the loop.
    explicit Designer(int vertices) {
        form.Show();
        host.advance(1);
        DesignerState& s = form.state;
        const double pi = 3.14159265358979323846;
        s.Vertices.resize(static_cast<size_t>(vertices));
        for (int i = 0; i < vertices; ++i) {
            const double a = 2 * pi * i / vertices;
            s.Vertices[static_cast<size_t>(i)] = {static_cast<int32_t>(std::lround(kCentreX + 400 * std::cos(a))),
                                                   static_cast<int32_t>(std::lround(kCentreY + 400 * std::sin(a)))};
        }
        // The dragged vertex starts on its own, away from the ring.
        s.Vertices.back() = {static_cast<int32_t>(Loop()[0].first), static_cast<int32_t>(Loop()[0].second)};
        s.VertexCount = vertices;
        s.ShapeClosed = true;
        form.dispatchKeyDown('V', 0);
        const auto [x, y] = Loop()[0];
        form.dispatchMouseMove(0, 0, x, y);
        form.dispatchMouseDown(Button::Left, 0, x, y);
        benchmark::DoNotOptimize(form.canvas().takeDirty());
    }

    void moves() {
        for (int i = 0; i < kMovesPerIteration; ++i) {
            next = next + 1 == Loop().size() ? 0 : next + 1;
            const auto [x, y] = Loop()[next];
            form.dispatchMouseMove(Button::Left, 0, x, y);
            benchmark::DoNotOptimize(form.canvas().takeDirty());
        }
    }
};

void BM_VertexDrag(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Designer d(n);
    if (!d.form.vertexEditor().active()) {
        state.SkipWithError("vertex editing did not start");
        return;
    }
    const double seconds = Run(state, [&] { d.moves(); });
    state.SetItemsProcessed(state.iterations() * kMovesPerIteration);
    state.counters["vertices"] = d.form.state.VertexCount;
    scaling.add(state, "drag", seconds);
    // The drag moved only its vertex.
    const POINTAPI last = d.form.state.lastVertex();
    const auto [x, y] = Loop()[d.next];
    if (last.X != static_cast<int32_t>(x) || last.Y != static_cast<int32_t>(y)) state.SkipWithError("the vertex did not follow");
}

}  // namespace

// The 1,000 row runs first: the 1,000,000 row compares with it.
BENCHMARK(BM_VertexDrag)->Apply(framlet::bench::ThousandAndMillion);
