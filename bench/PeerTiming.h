#pragma once
// Timing shared by the benchmark rows that compare themselves with a peer
// (Qt, or a plain library call) doing the same work: the peer's row runs
// first and records its time per iteration; ours divides its own by it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace framlet::bench {

// Seconds per iteration, timed round the whole loop.
template <typename Work>
double Run(benchmark::State& state, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return state.iterations() ? elapsed.count() / state.iterations() : 0;
}

// The peer rows' seconds per iteration, by case.
template <typename Key = std::string>
class PeerTimes {
public:
    double& operator[](const Key& key) { return seconds_[key]; }
    // Sets the counter to our time over the peer's, once the peer's row has run.
    void compare(benchmark::State& state, const Key& key, const char* counter, double ours) const {
        const auto found = seconds_.find(key);
        if (found != seconds_.end() && found->second > 0) state.counters[counter] = ours / found->second;
    }

private:
    std::map<Key, double> seconds_;
};

}  // namespace framlet::bench
