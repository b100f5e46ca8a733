// Tracing masks, side by side with potrace's polygon mode (no curves, no
// speckles dropped: -a 0 -t 0) on the same bitmap in potrace's own packed
// form, built outside the timed loop as ours is. "vs_potrace" is our median
// over potrace's. The exact trace of a screen-sized mask is also compared with
// one pass that reads every byte of the mask ("vs_read"): the bound set by
// memory bandwidth. A mask of more than 200,000 boundary corners has its
// rings fitted on up to four threads (potrace has one): read the wall-clock
// column, which is what "vs_potrace" compares.
#include <benchmark/benchmark.h>

#include <potracelib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/BusyMask.h"
#include "bench/PeerTiming.h"
#include "tracer/Tracer.h"

namespace {

using framlet::bench::Repeated;
using framlet::bench::Run;

// cell: the noise's feature size in pixels; 16 makes a busy mask of
// thousands of pieces, 270 a few large blobs, like a window's artwork.
const framlet::tracer::Mask& MaskOf(int width, int height, int cell) {
    static std::map<std::tuple<int, int, int>, framlet::tracer::Mask> cache;
    auto& m = cache[{width, height, cell}];
    if (m.inside.empty()) m = framlet::bench::BusyMask(width, height, cell);
    return m;
}

using Case = std::tuple<int, int, int>;
Case CaseOf(const benchmark::State& state) { return {int(state.range(0)), int(state.range(1)), int(state.range(2))}; }

// potrace's bitmap: rows of machine words, the leftmost pixel in the top bit.
struct PotraceBitmap {
    std::vector<potrace_word> words;
    potrace_bitmap_t bitmap{};
    explicit PotraceBitmap(const framlet::tracer::Mask& mask) {
        constexpr int bits = int(sizeof(potrace_word) * CHAR_BIT);
        const int dy = (mask.width + bits - 1) / bits;
        words.assign(static_cast<size_t>(dy) * mask.height, 0);
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                if (mask.at(x, y))
                    words[static_cast<size_t>(y) * dy + x / bits] |= potrace_word(1) << (bits - 1 - x % bits);
        bitmap = {mask.width, mask.height, dy, words.data()};
    }
};

size_t PotraceVertices(const potrace_state_t* st) {
    size_t n = 0;
    for (const potrace_path_t* p = st->plist; p; p = p->next) n += static_cast<size_t>(p->curve.n);
    return n;
}

framlet::bench::PeerTimes<Case> potraceSeconds;
framlet::bench::PeerTimes<Case> readSeconds;

void BM_Potrace(benchmark::State& state) {
    const auto& mask = MaskOf(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    const PotraceBitmap bm(mask);
    potrace_param_t* param = potrace_param_default();
    param->turdsize = 0;
    param->alphamax = 0;
    param->opticurve = 0;
    size_t vertices = 0;
    potraceSeconds.record(state, CaseOf(state), Run(state, [&] {
                              potrace_state_t* st = potrace_trace(param, &bm.bitmap);
                              vertices = PotraceVertices(st);
                              potrace_state_free(st);
                          }));
    potrace_param_free(param);
    state.counters["vertices"] = double(vertices);
}

void BM_ReadMask(benchmark::State& state) {
    const auto& mask = MaskOf(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    readSeconds.record(state, CaseOf(state), Run(state, [&] {
                           benchmark::DoNotOptimize(std::count(mask.inside.begin(), mask.inside.end(), uint8_t(0)));
                       }));
}

void BM_Trace(benchmark::State& state) {
    const auto& mask = MaskOf(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    const int tolerance = int(state.range(3));
    framlet::tracer::TracedOutline outline;
    const double ours = Run(state, [&] {
        outline = framlet::tracer::TraceOutline(mask, tolerance);
        benchmark::DoNotOptimize(outline.vertices.data());
    });
    potraceSeconds.compare(state, CaseOf(state), "vs_potrace", ours);
    readSeconds.compare(state, CaseOf(state), "vs_read", ours);
    state.counters["vertices"] = double(outline.vertices.size());
    state.counters["parts"] = outline.parts;
}

}  // namespace

// A busy mask of 12 megapixels and one of a full-HD screen; a screen-sized
// mask of a few large blobs, as a window's artwork is.
BENCHMARK(BM_Potrace)
    ->Args({4000, 3000, 16})
    ->Args({1920, 1080, 16})
    ->Args({1920, 1080, 270})
    ->Apply(Repeated)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMask)->Args({1920, 1080, 16})->Args({1920, 1080, 270})->Apply(Repeated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trace)
    ->Args({4000, 3000, 16, 1})
    ->Args({1920, 1080, 16, 1})
    ->Args({1920, 1080, 16, 0})
    ->Args({1920, 1080, 270, 1})
    ->Args({1920, 1080, 270, 0})
    ->Apply(Repeated)
    ->Unit(benchmark::kMillisecond);
