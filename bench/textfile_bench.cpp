// Writing a form file of a million lines (about 40 MB) through TextFile,
// side by side with one plain fwrite of the same bytes. TextFile converts to
// code page 936, writes a temporary file, syncs it to disk and renames it;
// "vs_fwrite" is its median time over the plain write's median (the target
// is 3 or less). The plain write with a sync shows how much of that is the disk's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/PeerTiming.h"
#include "platform/CodePage.h"
#include "platform/TextFile.h"

namespace {

const std::vector<std::string>& Lines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        v.reserve(1000000);
        v.push_back("''''''''''''''''''''''''''''''''''设置窗体的形状");
        for (int i = 0; v.size() < 1000000; ++i) {
            v.push_back("    Points(" + std::to_string(i) + ").X =" + std::to_string(1000 + i % 900) + "        ");
            v.push_back("    Points(" + std::to_string(i) + ").Y =-" + std::to_string(i % 700) + "        ");
        }
        return v;
    }();
    return lines;
}

const std::string& Utf8Text() {
    static const std::string text = [] {
        std::string t;
        for (const std::string& line : Lines()) t.append(line).append("\r\n");
        return t;
    }();
    return text;
}

// The plain write's seconds, every repetition.
framlet::bench::PeerTimes<> fwriteSeconds;

template <typename Body>
double Run(benchmark::State& state, Body body) {
    const double seconds = framlet::bench::Run(state, body);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Utf8Text().size()));
    return seconds;
}

void BM_PlainFwrite(benchmark::State& state) {
    const std::string bytes = framlet::EncodeCodePage(Utf8Text());
    const std::string path = framlet::bench::BenchFolder().file("plain.frm");
    fwriteSeconds.record(state, "fwrite", Run(state, [&] {
                             FILE* f = std::fopen(path.c_str(), "wb");
                             std::fwrite(bytes.data(), 1, bytes.size(), f);
                             std::fclose(f);
                         }));
}

// The same bytes made durable as TextFile makes them: what the disk itself costs.
void BM_PlainFwriteAndSync(benchmark::State& state) {
    const std::string bytes = framlet::EncodeCodePage(Utf8Text());
    const std::string path = framlet::bench::BenchFolder().file("synced.frm");
    Run(state, [&] {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        fdatasync(fileno(f));
        std::fclose(f);
    });
}

void Compare(benchmark::State& state, double seconds) { fwriteSeconds.compare(state, "fwrite", "vs_fwrite", seconds); }

void BM_TextFileLines(benchmark::State& state) {
    const std::string path = framlet::bench::BenchFolder().file("lines.frm");
    Compare(state, Run(state, [&] {
        framlet::TextFile file(path);
        for (const std::string& line : Lines()) file.writeLine(line);
        file.commit();
    }));
}

void BM_TextFileText(benchmark::State& state) {
    const std::string path = framlet::bench::BenchFolder().file("text.frm");
    Compare(state, Run(state, [&] { framlet::TextFile::WriteText(path, Utf8Text()); }));
}

}  // namespace

BENCHMARK(BM_PlainFwrite)->Apply(framlet::bench::Repeated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainFwriteAndSync)->Apply(framlet::bench::Repeated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextFileLines)->Apply(framlet::bench::Repeated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextFileText)->Apply(framlet::bench::Repeated)->Unit(benchmark::kMillisecond)->UseRealTime();
