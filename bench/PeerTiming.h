#pragma once
// Timing shared by the benchmark rows that compare themselves with a peer
// (Qt, or a plain library call) doing the same work.
//
// Every comparative row runs kRepetitions repetitions (Repeated) and reports
// only their aggregates. The peer's row runs first, and each of its
// repetitions records its seconds per iteration. Each repetition of ours
// sets its ratio counter to its own seconds over the median of the peer's
// recorded repetitions. That median is one number for all of ours, so the
// median of the counter, in our row's "_median" aggregate, is exactly our
// median over the peer's median, however the two rows' noise is spread.
//
// Before its first repetition the library calls a row with growing
// iteration counts until one run is long enough; those trial runs are not
// reported, and a peer's record keeps only the runs of the largest count,
// which are exactly the reported repetitions.
#include <benchmark/benchmark.h>

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace framlet::bench {

constexpr int kRepetitions = 5;

// For ->Apply(): the repetitions of a comparative row, aggregates only.
inline void Repeated(benchmark::internal::Benchmark* b) {
    b->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
}

// Rows that take minutes (the peer at a million vertices) run only when
// FRAMLET_BENCH_SLOW=1, so that a default run ends in a few minutes.
inline bool SlowRowsWanted() {
    const char* slow = std::getenv("FRAMLET_BENCH_SLOW");
    return slow && std::string(slow) == "1";
}

// Seconds per iteration, timed round the whole loop.
template <typename Work>
double Run(benchmark::State& state, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return state.iterations() ? elapsed.count() / state.iterations() : 0;
}

// Qt's raster engine hands every fill of more than about a hundred spans
// (a long line, an ellipse, a batch of points) to the workers of
// QThreadPool::globalInstance() and waits for them, unless the painting
// thread is itself one of that pool's threads; then it fills in place. Qt
// peers are timed both ways: `workerThreads` false runs the whole row on a
// pool thread (Qt on one thread), true on the calling thread (Qt's default).
template <typename Work>
double RunQt(benchmark::State& state, bool workerThreads, Work work) {
    if (workerThreads) return Run(state, work);
    double seconds = 0;
    QSemaphore done;
    QThreadPool::globalInstance()->start([&] {
        seconds = Run(state, work);
        done.release();
    });
    done.acquire();
    return seconds;
}

// Qt's two pens: the inverting one (RasterOp_NotSourceXorDestination), our
// pixel rule, and the plain one (CompositionMode_SourceOver), which only
// overwrites and so is an easier peer.
enum class QtPen { Inverting, Plain };

// A Qt row's case: its work, pen and thread configuration.
inline std::string QtKey(const std::string& work, QtPen pen, bool workerThreads) {
    return work + (pen == QtPen::Plain ? "/plain" : "/inverting") + (workerThreads ? "/threads" : "/one");
}

// The peer rows' seconds per iteration, every repetition, by case.
template <typename Key = std::string>
class PeerTimes {
public:
    // One run of a peer's row; only the runs of the largest iteration count stay.
    void record(const benchmark::State& state, const Key& key, double seconds) {
        Runs& runs = runs_[key];
        const int64_t iterations = static_cast<int64_t>(state.iterations());
        if (iterations < runs.iterations) return;
        if (iterations > runs.iterations) runs = {iterations, {}};
        runs.seconds.push_back(seconds);
    }
    // Every run, for rows that are never called for trial runs (a fixed
    // iteration count, or manual time measured per repetition).
    void record(const Key& key, double seconds) { runs_[key].seconds.push_back(seconds); }

    // The median of the recorded repetitions, or 0 when the peer has not run.
    double median(const Key& key) const {
        const auto found = runs_.find(key);
        if (found == runs_.end() || found->second.seconds.empty()) return 0;
        std::vector<double> s = found->second.seconds;
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }

    // Sets the counter to our time over the peer's median, once the peer's row has run.
    void compare(benchmark::State& state, const Key& key, const char* counter, double ours) const {
        compareFastest(state, {key}, counter, ours);
    }

    // The same against whichever of the peer's configurations has the lowest median.
    void compareFastest(benchmark::State& state, std::initializer_list<Key> keys, const char* counter,
                        double ours) const {
        double fastest = 0;
        for (const Key& key : keys)
            if (const double m = median(key); m > 0 && (fastest == 0 || m < fastest)) fastest = m;
        if (fastest > 0) state.counters[counter] = ours / fastest;
    }

private:
    struct Runs {
        int64_t iterations = 0;
        std::vector<double> seconds;
    };
    std::map<Key, Runs> runs_;
};

// "vs_qt" and "vs_qt_plain": our time over the faster thread configuration
// of each Qt pen that did this work.
inline void CompareWithQt(const PeerTimes<>& qt, benchmark::State& state, const std::string& work, double ours) {
    qt.compareFastest(state, {QtKey(work, QtPen::Inverting, false), QtKey(work, QtPen::Inverting, true)}, "vs_qt",
                      ours);
    qt.compareFastest(state, {QtKey(work, QtPen::Plain, false), QtKey(work, QtPen::Plain, true)}, "vs_qt_plain",
                      ours);
}

}  // namespace framlet::bench
