// Loading a picture of 16384 x 16384 pixels (1 GiB at 4 bytes a pixel): a
// run-length bitmap of 80 bytes and a progressive JPEG of under 2 MB. Each
// load runs in a measuring process of its own, which resets the kernel's
// peak-resident mark just before it. Counters: the measuring process's peak
// above its resident size before the load (peak_MB, and vs_picture against
// the picture's 1024 MiB), the decoder child's own peak (child_MB), and how
// long the calling thread was held outside the wait that a host serves
// (held_ms, the designer's longest silence) against the whole load.
// Peer: the same file read in the process by Qt's reader and copied into the
// picture's words, as pictures were loaded before they moved to the child.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "platform/Picture.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureFiles.h"

namespace {

using namespace framlet;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 16384;

const std::string& rleBitmap() {
    static const std::string path = bench::BenchFolder().write("huge-rle.bmp", testing::HugeRleBitmap(kSide));
    return path;
}

const std::string& progressiveJpeg() {
    static const std::string path =
        bench::BenchFolder().write("huge-progressive.jpg", testing::HugeProgressiveJpeg(kSide));
    return path;
}

struct Measured {
    double peakMb = -1;
    double childMb = 0;
    double totalMs = 0;
    double heldMs = 0;
    double fileMb = 0;
    bool loaded = false;
};

template <class Load>
Measured measureInChild(Load load) {
    return testing::MeasureInChild<Measured>([&] {
        Measured m;
        if (testing::ResetPeak()) {
            const long before = testing::StatusKb("VmRSS");
            load(m);
            m.peakMb = (testing::StatusKb("VmHWM") - before) / 1024.0;
            rusage children{};
            getrusage(RUSAGE_CHILDREN, &children);
            // The decoder's resident size counts what it shares with us at the fork.
            m.childMb = children.ru_maxrss > 0 ? (children.ru_maxrss - before) / 1024.0 : 0;
        }
        return m;
    });
}

void report(benchmark::State& state, const Measured& m, const std::string& path) {
    const double pictureMb = double(kSide) * kSide * 4 / (1 << 20);
    state.counters["file_KB"] = double(std::filesystem::file_size(path)) / 1024;
    state.counters["peak_MB"] = m.peakMb;
    state.counters["vs_picture"] = m.peakMb / pictureMb;
    state.counters["child_MB"] = m.childMb;
    state.counters["total_ms"] = m.totalMs;
    state.counters["held_ms"] = m.heldMs;
    if (!m.loaded) state.SkipWithError("the picture did not load");
    if (m.peakMb < 0) state.SkipWithError("could not measure the peak (no /proc/self/clear_refs)");
}

// LoadPicture as the designer calls it: the wait goes to the host, which
// serves the windows meanwhile; the rest holds the window's thread.
void BM_PictureLoad(benchmark::State& state, const std::string& (*file)()) {
    const std::string& path = file();
    Measured m;
    for (auto _ : state) {
        m = measureInChild([&](Measured& out) {
            Clock::duration waited{};
            const auto start = Clock::now();
            const Picture picture = LoadPicture(path, [&](const std::function<void()>& wait) {
                const auto begin = Clock::now();
                wait();
                waited += Clock::now() - begin;
            });
            const auto total = Clock::now() - start;
            out.loaded = picture.width() == kSide && picture.height() == kSide;
            out.totalMs = std::chrono::duration<double, std::milli>(total).count();
            out.heldMs = std::chrono::duration<double, std::milli>(total - waited).count();
        });
    }
    report(state, m, path);
}

// The peer: Qt's reader in the calling thread, its image then converted into
// the picture's words a band at a time; the whole load holds the thread.
void BM_PictureLoadQtInProcess(benchmark::State& state, const std::string& (*file)()) {
    const std::string& path = file();
    Measured m;
    for (auto _ : state) {
        m = measureInChild([&](Measured& out) {
            const auto start = Clock::now();
            QImageReader::setAllocationLimit(2048);
            QImageReader reader(QString::fromStdString(path));
            QImage image = reader.read();
            std::vector<uint32_t> pixels(size_t(image.width()) * size_t(image.height()));
            const int w = image.width(), band = std::max(1, (1 << 20) / std::max(1, w));
            for (int y = 0; y < image.height(); y += band) {
                const int n = std::min(band, image.height() - y);
                const QImage part = image.copy(0, y, w, n).convertToFormat(QImage::Format_ARGB32);
                for (int r = 0; r < n; ++r)
                    std::memcpy(pixels.data() + size_t(y + r) * size_t(w), part.constScanLine(r), size_t(w) * 4);
            }
            out.loaded = image.width() == kSide && image.height() == kSide;
            image = QImage();
            const auto total = Clock::now() - start;
            out.totalMs = out.heldMs = std::chrono::duration<double, std::milli>(total).count();
        });
    }
    report(state, m, path);
}

}  // namespace

BENCHMARK_CAPTURE(BM_PictureLoad, RleBitmap16384, rleBitmap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureLoadQtInProcess, RleBitmap16384, rleBitmap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureLoad, ProgressiveJpeg16384, progressiveJpeg)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureLoadQtInProcess, ProgressiveJpeg16384, progressiveJpeg)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
