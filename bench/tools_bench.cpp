// The cost of one mouse move for the drawing tools that add a vertex per
// move, on a shape that already has 1,000 and 1,000,000 vertices: a FreeHand
// drag and the steps of an automatic clockwise arc. The designer runs as the
// program runs it (1920 x 1080 headless screen) and is driven through its
// mouse events only. An iteration is 1,000 moves, so the time shown in
// microseconds is nanoseconds per move. The 1,000,000 row carries "vs_1000",
// its time over the 1,000 row's median: adding a vertex should cost the same
// however long the chain is. "vertices" is the count the chain ended with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/PeerTiming.h"
#include "bench/PointerLoop.h"
#include "bench/ScalingRows.h"
#include "designer/Form1.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace framlet;
using framlet::bench::Run;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kMovesPerIteration = 1000;
constexpr int kLeft = 1;  // the button set of a move with the left button held
constexpr float kCentreX = kWidth / 2.0f, kCentreY = kHeight / 2.0f;

// Whole-pixel points round a circle of radius 100 about the screen centre,
// 1 to 3 pixels apart: a drag that goes round and round and stays on screen.
const std::vector<std::pair<float, float>>& Loop() {
    static const std::vector<std::pair<float, float>> loop = framlet::bench::PointerLoop(kCentreX, kCentreY, 100, 314);
    return loop;
}

framlet::bench::ScalingComparison scaling;

// The designer started as the program starts it, with a FreeHand stroke of
// `vertices` moves along the loop and the left button still held.
struct Designer {
    HeadlessHost host{kWidth, kHeight};
    Form1 form{host};
    size_t next = 0;  // the loop point of the next move

    explicit Designer(int vertices) {
        form.Show();
        host.advance(1);
        form.FreeDraw();
        form.dispatchMouseDown(kLeft, 0, Loop()[0].first, Loop()[0].second);
        for (int i = 0; i < vertices; ++i) move();
    }

    // A move with the left button held, flushed as the host flushes each event.
    void move() {
        const auto [x, y] = Loop()[next];
        next = next + 1 == Loop().size() ? 0 : next + 1;
        form.dispatchMouseMove(kLeft, 0, x, y);
        benchmark::DoNotOptimize(form.canvas().takeDirty());
    }

    void moves() {
        for (int i = 0; i < kMovesPerIteration; ++i) move();
    }

    void report(benchmark::State& state) {
        state.SetItemsProcessed(state.iterations() * kMovesPerIteration);
        state.counters["vertices"] = form.state.VertexCount;
    }
};

void BM_ToolFreeHandMove(benchmark::State& state) {
    Designer d(static_cast<int>(state.range(0)));
    const double seconds = Run(state, [&] { d.moves(); });
    d.report(state);
    scaling.add(state, "freehand", seconds);
}

void BM_ToolArcStep(benchmark::State& state) {
    Designer d(static_cast<int>(state.range(0)));
    const auto [x, y] = Loop()[d.next];
    d.form.dispatchMouseUp(kLeft, 0, x, y);
    d.form.ArcDraw();
    // Centre, then the start point 200 pixels right of it; its release shows
    // the direction buttons. Clockwise, automatic sides, no radius step: the
    // arc turns on without end, one step per move wherever the pointer is.
    d.form.dispatchMouseDown(kLeft, 0, kCentreX, kCentreY);
    d.form.dispatchMouseUp(kLeft, 0, kCentreX, kCentreY);
    d.form.dispatchMouseDown(kLeft, 0, kCentreX + 200, kCentreY);
    d.form.dispatchMouseUp(kLeft, 0, kCentreX + 200, kCentreY);
    d.form.Command1->press();
    const double seconds = Run(state, [&] { d.moves(); });
    d.report(state);
    scaling.add(state, "arc", seconds);
}

}  // namespace

// The 1,000 rows run first: the 1,000,000 rows compare with them. Each
// repetition starts a fresh designer and adds 40,000 vertices to its chain.
BENCHMARK(BM_ToolFreeHandMove)->Apply(framlet::bench::ThousandAndMillion);
BENCHMARK(BM_ToolArcStep)->Apply(framlet::bench::ThousandAndMillion);
