// The recovery file of a million-vertex freehand walk. The window's thread
// only looks at the work every half second (compares it with the last look,
// and copies it when it changed); the text and its safe write run in the
// background. "vs_plain" is the background write's median over the median of
// a plain crash-safe write of the same bytes (formatted into one buffer,
// written, synced, renamed): what our text and TextFile add.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/BenchFolder.h"
#include "bench/PeerTiming.h"
#include "platform/TextFile.h"
#include "platform/headless/HeadlessHost.h"
#include "recovery/RecoveryFormat.h"
#include "recovery/RecoveryKeeper.h"

namespace {

constexpr size_t kVertices = 1000000;

const framlet::RecoveryWork& Walk() {
    static const framlet::RecoveryWork work = [] {
        framlet::RecoveryWork w;
        w.fields.DrawTool = 2;
        std::mt19937 rng(7);
        int x = 960, y = 540;
        w.vertices.reserve(kVertices);
        for (size_t i = 0; i < kVertices; ++i) {
            x = std::clamp(x + static_cast<int>(rng() % 7) - 3, 0, 1919);
            y = std::clamp(y + static_cast<int>(rng() % 7) - 3, 29, 1079);
            w.vertices.push_back({x, y});
        }
        return w;
    }();
    return work;
}

framlet::RecoveryView ViewOf(const framlet::RecoveryWork& w) { return {w.fields, w.vertices, w.strokeStarts}; }

framlet::bench::PeerTimes<> plainSeconds;

void BM_RecoveryPlainWrite(benchmark::State& state) {
    const std::string path = framlet::bench::BenchFolder().file("plain.recovery");
    const std::string temporary = path + ".tmp";
    plainSeconds.record(state, "plain", framlet::bench::Run(state, [&] {
                            std::string text;
                            text.reserve(kVertices * 12);
                            char digits[16];
                            for (const framlet::POINTAPI& p : Walk().vertices) {
                                text.append(digits, std::to_chars(digits, digits + 16, p.X).ptr);
                                text += ' ';
                                text.append(digits, std::to_chars(digits, digits + 16, p.Y).ptr);
                                text += '\n';
                            }
                            const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                            for (size_t done = 0; done < text.size();) {
                                const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
                                if (n <= 0) break;
                                done += static_cast<size_t>(n);
                            }
                            ::fdatasync(fd);
                            ::close(fd);
                            std::rename(temporary.c_str(), path.c_str());
                        }));
}

// What the background job does: the text, into TextFile's safe write.
void BM_RecoveryBackgroundWrite(benchmark::State& state) {
    const std::string path = framlet::bench::BenchFolder().file("work.recovery");
    const double seconds = framlet::bench::Run(state, [&] {
        framlet::TextFile file(path, 65001);
        framlet::writeRecoveryText(Walk(), [&file](std::string_view piece) { file.writeText(piece); });
        file.commit();
    });
    plainSeconds.compare(state, "plain", "vs_plain", seconds);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

// The window's thread at a look when nothing changed: one comparison.
void BM_RecoveryLookUnchanged(benchmark::State& state) {
    framlet::HeadlessHost host;
    framlet::RecoveryKeeper keeper(host, framlet::bench::BenchFolder().file("look.recovery"));
    host.holdBackground = true;
    const framlet::RecoveryView view = ViewOf(Walk());
    keeper.look(view);
    for (auto _ : state) keeper.look(view);
    host.heldJobs.clear();
}

// The window's thread at a look after a change: the comparison and a copy.
void BM_RecoveryLookChanged(benchmark::State& state) {
    framlet::HeadlessHost host;
    framlet::RecoveryKeeper keeper(host, framlet::bench::BenchFolder().file("look.recovery"));
    host.holdBackground = true;
    framlet::RecoveryWork a = Walk(), b = Walk();
    b.vertices.back().X += 1;
    const framlet::RecoveryView views[2] = {ViewOf(a), ViewOf(b)};
    size_t i = 0;
    for (auto _ : state) {
        keeper.look(views[i++ & 1]);
        host.heldJobs.clear();  // the jobs would run on the worker; only the look is timed
    }
}

}  // namespace

BENCHMARK(BM_RecoveryPlainWrite)->Apply(framlet::bench::Repeated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecoveryBackgroundWrite)->Apply(framlet::bench::Repeated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecoveryLookUnchanged)->Apply(framlet::bench::Repeated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecoveryLookChanged)->Apply(framlet::bench::Repeated)->Unit(benchmark::kMillisecond)->UseRealTime();
