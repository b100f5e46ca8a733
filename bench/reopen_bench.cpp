// Reading a shape back: the form file's bytes (code page 936) and the
// clipboard code, up to a million vertices, beside writing the same text and
// beside Qt only decoding the bytes and splitting them into lines.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/PeerTiming.h"
#include "state/DesignerState.h"
#include "output/vb/ClipboardCodeGenerator.h"
#include "output/vb/ClipboardCodeReader.h"
#include "output/vb/FormFileGenerator.h"
#include "output/vb/FormFileReader.h"
#include "output/shared/ShapeSnapshot.h"
#include "platform/CodePage.h"

using namespace framlet;

namespace {

// A seeded polygon over a 1920 x 1080 canvas with a Chinese picture name,
// and its two texts, built once per size outside the timed loops.
struct Texts {
    std::vector<POINTAPI> vertices;
    std::string formFile;       // code page 936 bytes, as Build writes them
    std::string clipboardCode;  // UTF-8, as Copy puts it on the clipboard
};

ShapeSnapshot snapshotOf(const std::vector<POINTAPI>& vertices) {
    ShapeSnapshot s;
    s.DrawTool = ToolId::FreeHand;
    s.Vertices = vertices;
    s.CanvasTop = 29;
    s.OffsetXText = "10";
    s.OffsetYText = "10";
    s.ColorChosen = true;
    s.BackRed = 180;
    s.PicturePath = "/home/用户/图片/背景.bmp";
    return s;
}

const Texts& textsOf(int64_t n) {
    static std::map<int64_t, Texts> cache;
    auto [it, added] = cache.try_emplace(n);
    if (added) {
        Texts& t = it->second;
        std::mt19937 rng(static_cast<uint32_t>(n));
        std::uniform_int_distribution<int32_t> x(0, 1919), y(29, 1079);
        t.vertices.resize(static_cast<size_t>(n));
        for (auto& p : t.vertices) p = {x(rng), y(rng)};
        const ShapeSnapshot s = snapshotOf(t.vertices);
        t.formFile = EncodeCodePage(generateFormFile(s).text());
        t.clipboardCode = generateClipboardCode(s).text();
    }
    return it->second;
}

void BM_ReadFormFile(benchmark::State& state) {
    const std::string& bytes = textsOf(state.range(0)).formFile;
    for (auto _ : state) {
        ReopenedShape shape = readFormFile(bytes);
        benchmark::DoNotOptimize(shape.points.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
    state.SetComplexityN(state.range(0));
}

void BM_ReadClipboardCode(benchmark::State& state) {
    const std::string& text = textsOf(state.range(0)).clipboardCode;
    for (auto _ : state) {
        ReopenedShape shape = readClipboardCode(text);
        benchmark::DoNotOptimize(shape.points.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
    state.SetComplexityN(state.range(0));
}

// The peer: Qt turning the same bytes into text lines, which is only the
// first step of reading them.
void BM_ReadFormFile_QtDecodeAndSplit(benchmark::State& state) {
    const std::string& bytes = textsOf(state.range(0)).formFile;
    for (auto _ : state) {
        QStringDecoder fromGbk("GBK");
        const QString text = fromGbk(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(lines.constData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
    state.SetComplexityN(state.range(0));
}

#define READER_SIZES                                                             \
    RangeMultiplier(10)->Range(1000, 1000000)->Apply(framlet::bench::Repeated)   \
        ->MinTime(0.1)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK(BM_ReadFormFile)->READER_SIZES;
BENCHMARK(BM_ReadClipboardCode)->READER_SIZES;
BENCHMARK(BM_ReadFormFile_QtDecodeAndSplit)->READER_SIZES;

}  // namespace
