// The two text generators on large polygons, and writing the form file, beside
// Qt doing the same work.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <QTextStream>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/PeerTiming.h"
#include "state/DesignerState.h"
#include "output/vb/ClipboardCodeGenerator.h"
#include "output/vb/FormFileGenerator.h"
#include "output/shared/ShapeSnapshot.h"
#include "platform/CodePage.h"
#include "platform/TextFile.h"

using namespace framlet;

namespace {

// A seeded polygon over a 1920 x 1080 canvas, built once per size.
const std::vector<POINTAPI>& polygonOf(int64_t n) {
    static std::map<int64_t, std::vector<POINTAPI>> cache;
    auto [it, added] = cache.try_emplace(n);
    if (added) {
        std::mt19937 rng(static_cast<uint32_t>(n));
        std::uniform_int_distribution<int32_t> x(0, 1919), y(29, 1079);
        it->second.resize(static_cast<size_t>(n));
        for (auto& p : it->second) p = {x(rng), y(rng)};
    }
    return it->second;
}

ShapeSnapshot snapshotOf(int64_t n) {
    ShapeSnapshot s;
    s.DrawTool = ToolId::FreeHand;
    s.Vertices = polygonOf(n);
    s.CanvasTop = 29;
    s.OffsetXText = "10";
    s.OffsetYText = "10";
    s.PicturePath = "C:\\pic\\face.bmp";
    return s;
}

// Each run into a fresh text, as Copy does. Beyond the allocator's reuse of
// freed blocks (a few MB) this includes the kernel's first touch of new pages.
void BM_FormFile(benchmark::State& state) {
    ShapeSnapshot s = snapshotOf(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        GeneratedText file = generateFormFile(s);
        bytes = file.text().size();
        benchmark::DoNotOptimize(file.text().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.SetComplexityN(state.range(0));
}

// Into one reused text: the generator's own work at every size alike.
void BM_FormFileReused(benchmark::State& state) {
    ShapeSnapshot s = snapshotOf(state.range(0));
    GeneratedText file;
    for (auto _ : state) {
        generateFormFile(s, file);
        benchmark::DoNotOptimize(file.text().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(file.text().size()) * state.iterations());
    state.SetComplexityN(state.range(0));
}

// Drained in pieces of whole lines, as a Build writes a large shape: the
// text never lives in memory as a whole.
void BM_FormFileDrained(benchmark::State& state) {
    ShapeSnapshot s = snapshotOf(state.range(0));
    size_t bytes = 0;
    GeneratedText file([&](std::string_view piece) {
        bytes += piece.size();
        benchmark::DoNotOptimize(piece.data());
    });
    for (auto _ : state) generateFormFile(s, file);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetComplexityN(state.range(0));
}

void BM_ClipboardCode(benchmark::State& state) {
    ShapeSnapshot s = snapshotOf(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        GeneratedText code = generateClipboardCode(s);
        bytes = code.text().size();
        benchmark::DoNotOptimize(code.text().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.SetComplexityN(state.range(0));
}

void BM_ClipboardCodeReused(benchmark::State& state) {
    ShapeSnapshot s = snapshotOf(state.range(0));
    GeneratedText code;
    for (auto _ : state) {
        generateClipboardCode(s, code);
        benchmark::DoNotOptimize(code.text().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(code.text().size()) * state.iterations());
    state.SetComplexityN(state.range(0));
}

// The designer's state holding the polygon, as Copy and Build read it.
DesignerState stateOf(int64_t n) {
    DesignerState state;
    state.DrawTool = ToolId::FreeHand;
    state.Vertices = polygonOf(n);
    state.VertexCount = static_cast<int32_t>(n);
    state.CanvasTop = 29;
    state.ShapeClosed = true;
    return state;
}

// What Copy (CopyInClipBoard) does up to the clipboard: a snapshot of the
// state, the whole text in a text of its own, handed over as one string.
void BM_CopyInClipBoard(benchmark::State& state) {
    const DesignerState designer = stateOf(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        GeneratedText code;
        generateClipboardCode(ShapeSnapshot::of(designer, "C:\\pic\\face.bmp", "10", "10"), code);
        const std::string& text = code.text();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.SetComplexityN(state.range(0));
}

using framlet::bench::BenchFolder;
const std::string kBuildPath = BenchFolder().file("build.frm");
const char* kBuildFile = kBuildPath.c_str();

// What Build (BuildCode) does once the path is chosen: the form file streamed
// into the text-file service, which replaces the file when all is on disk.
void BM_BuildCode(benchmark::State& state) {
    const DesignerState designer = stateOf(state.range(0));
    for (auto _ : state) {
        TextFile file(kBuildFile);
        GeneratedText out([&file](std::string_view lines) { file.writeText(lines); });
        generateFormFile(ShapeSnapshot::of(designer, "C:\\pic\\face.bmp", "10", "10"), out);
        file.commit();
    }
    std::remove(kBuildFile);
    state.SetComplexityN(state.range(0));
}

// The million-vertex file rows: medians of repetitions, wall-clock time.
void OneFile(benchmark::internal::Benchmark* b) {
    framlet::bench::Repeated(b);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Medians of repetitions; a short minimum time each keeps the whole run to a few minutes.
#define GENERATOR_SIZES                                                              \
    RangeMultiplier(10)->Range(1000, 1000000)->Apply(framlet::bench::Repeated)       \
        ->MinTime(0.1)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK(BM_FormFile)->GENERATOR_SIZES;
BENCHMARK(BM_FormFileReused)->GENERATOR_SIZES;
BENCHMARK(BM_FormFileDrained)->GENERATOR_SIZES;
BENCHMARK(BM_ClipboardCode)->GENERATOR_SIZES;
BENCHMARK(BM_ClipboardCodeReused)->GENERATOR_SIZES;
BENCHMARK(BM_CopyInClipBoard)->GENERATOR_SIZES;
BENCHMARK(BM_BuildCode)->GENERATOR_SIZES->UseRealTime();

// Qt building the vertex lines, the bulk of either text, with its text stream.
void BM_VertexLinesQtTextStream(benchmark::State& state) {
    const auto& v = polygonOf(state.range(0));
    for (auto _ : state) {
        QString text;
        QTextStream out(&text);
        int i = 0;
        for (POINTAPI p : v) {
            int x = p.X - 10, y = p.Y - 39;
            out << "    Points(" << i << ").X =" << (x < 0 ? "" : " ") << x << " \r\n";
            out << "    Points(" << i << ").Y =" << (y < 0 ? "" : " ") << y << " \r\n";
            ++i;
        }
        out.flush();
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VertexLinesQtTextStream)->GENERATOR_SIZES;

const std::string kBenchPath = BenchFolder().file("bench.frm");
const char* kBenchFile = kBenchPath.c_str();

const GeneratedText& millionVertexFile() {
    static const GeneratedText file = generateFormFile(snapshotOf(1000000));
    return file;
}

// The same file as code page 936 bytes, for the plain writers.
const std::string& millionVertexFileBytes() {
    static const std::string bytes = EncodeCodePage(millionVertexFile().text());
    return bytes;
}

// Through the text-file service: conversion to code page 936 in pieces, a
// temporary file, fsync, and the rename over the target.
void BM_WriteMillionVertexFile_TextFile(benchmark::State& state) {
    const GeneratedText& file = millionVertexFile();
    for (auto _ : state) TextFile::WriteText(kBenchFile, file.text());
    std::remove(kBenchFile);
    state.SetBytesProcessed(static_cast<int64_t>(millionVertexFileBytes().size()) * state.iterations());
}
BENCHMARK(BM_WriteMillionVertexFile_TextFile)->Apply(OneFile);

// Generating and writing at once: the Build's whole work.
void BM_BuildMillionVertexFile_Drained(benchmark::State& state) {
    ShapeSnapshot s = snapshotOf(1000000);
    for (auto _ : state) {
        TextFile file(kBenchFile);
        GeneratedText out([&](std::string_view piece) { file.writeText(piece); });
        generateFormFile(s, out);
        file.commit();
    }
    std::remove(kBenchFile);
    state.SetBytesProcessed(static_cast<int64_t>(millionVertexFileBytes().size()) * state.iterations());
}
BENCHMARK(BM_BuildMillionVertexFile_Drained)->Apply(OneFile);

// One plain fwrite of the already converted bytes.
void BM_WriteMillionVertexFile_fwrite(benchmark::State& state) {
    const std::string& bytes = millionVertexFileBytes();
    for (auto _ : state) {
        FILE* f = std::fopen(kBenchFile, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::remove(kBenchFile);
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(BM_WriteMillionVertexFile_fwrite)->Apply(OneFile);

// The same fwrite, made as durable as the service makes its file.
void BM_WriteMillionVertexFile_fwriteFsync(benchmark::State& state) {
    const std::string& bytes = millionVertexFileBytes();
    for (auto _ : state) {
        FILE* f = std::fopen(kBenchFile, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
    }
    std::remove(kBenchFile);
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(BM_WriteMillionVertexFile_fwriteFsync)->Apply(OneFile);

// Qt converting the generated UTF-8 text to GBK and writing it.
void BM_WriteMillionVertexFile_Qt(benchmark::State& state) {
    const GeneratedText& file = millionVertexFile();
    for (auto _ : state) {
        QStringEncoder toGbk("GBK");
        QByteArray b = toGbk(QString::fromUtf8(file.text().data(), static_cast<qsizetype>(file.text().size())));
        QFile f(kBenchFile);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
        f.close();
    }
    std::remove(kBenchFile);
    state.SetBytesProcessed(static_cast<int64_t>(millionVertexFileBytes().size()) * state.iterations());
}
BENCHMARK(BM_WriteMillionVertexFile_Qt)->Apply(OneFile);

}  // namespace
