#pragma once
// Rows that show whether a cost grows with the shape: each runs on 1,000 and
// on 1,000,000 vertices, and the larger carries "vs_1000", its time over the
// median of the smaller's repetitions.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/PeerTiming.h"

namespace framlet::bench {

// For ->Apply(): the 1,000 row runs first, so that the 1,000,000 row finds
// its median. A fixed iteration count means no trial runs to leave out.
inline void ThousandAndMillion(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(1000000)->Iterations(40)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(
        benchmark::kMicrosecond);
}

class ScalingComparison {
public:
    // Records a 1,000 repetition of `row`, or compares a 1,000,000 one with them.
    void add(benchmark::State& state, const std::string& row, double seconds) {
        if (state.range(0) == 1000) small_.record(row, seconds);
        else small_.compare(state, row, "vs_1000", seconds);
    }

private:
    PeerTimes<> small_;
};

}  // namespace framlet::bench
