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

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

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

#include "platform/Picture.h"

namespace {

using namespace framlet;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 16384;

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear);
}

// The bench's private folder, removed at exit (the measuring processes
// leave through _exit and remove nothing).
struct Folder {
    Folder() {
        char dir[] = "/tmp/framlet-picture-bench-XXXXXX";
        if (mkdtemp(dir)) path = dir;
    }
    ~Folder() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    std::string path;
};

const std::string& folder() {
    static const Folder made;
    return made.path;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = folder() + "/" + name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

const std::string& rleBitmap() {
    static const std::string path = [] {
        auto put16 = [](std::string& s, uint32_t v) { s += char(v & 0xFF), s += char(v >> 8 & 0xFF); };
        auto put32 = [&](std::string& s, uint32_t v) { put16(s, v & 0xFFFF), put16(s, v >> 16); };
        std::string stream;
        for (int i = 0; i < 8; ++i) stream += std::string("\xFF\x01", 2);
        stream += std::string("\x00\x01", 2);
        std::string info;
        for (uint32_t v : {40u, uint32_t(kSide), uint32_t(kSide)}) put32(info, v);
        put16(info, 1);
        put16(info, 8);
        for (uint32_t v : {1u, uint32_t(stream.size()), 2835u, 2835u, 2u, 0u}) put32(info, v);
        const std::string palette = std::string("\x00\xA0\x00\x00\xFF\x00\xFF\x00", 8);
        std::string file = "BM";
        put32(file, uint32_t(14 + info.size() + palette.size() + stream.size()));
        put32(file, 0);
        put32(file, uint32_t(14 + info.size() + palette.size()));
        return writeFile("huge-rle.bmp", file + info + palette + stream);
    }();
    return path;
}

const std::string& progressiveJpeg() {
    static const std::string path = [] {
        QImage image(kSide, kSide, QImage::Format_RGB32);
        for (int y = 0; y < kSide; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < kSide; ++x) row[x] = qRgb(0, 160 + (y >> 10), (x >> 8) & 0x3F);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(75);
        writer.setProgressiveScanWrite(true);
        writer.write(image);
        return writeFile("huge-progressive.jpg", bytes.toStdString());
    }();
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
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Measured m;
        if (resetPeak()) {
            const long before = statusKb("VmRSS");
            load(m);
            m.peakMb = (statusKb("VmHWM") - before) / 1024.0;
            rusage children{};
            getrusage(RUSAGE_CHILDREN, &children);
            // The decoder's resident size counts what it shares with us at the fork.
            m.childMb = children.ru_maxrss > 0 ? (children.ru_maxrss - before) / 1024.0 : 0;
        }
        (void)!write(fds[1], &m, sizeof m);
        _exit(0);
    }
    close(fds[1]);
    Measured m;
    if (read(fds[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) m = {};
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return m;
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
