// Peak memory of Copy and Build on a closed 1,000,000-vertex shape, the real
// designer on the headless host. Each measurement runs in a child process of
// its own, which resets the kernel's peak-resident mark just before the
// output starts; the counters are megabytes above the resident size at that
// moment, beside the budget of the text's size plus twice the shape's.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "designer/Form1.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/PeakMemory.h"

namespace {

using namespace framlet;

constexpr int kVertices = 1000000;

struct Measured {
    double peakMb = -1;  // above the resident size when the output started
    double textMb = 0;
};

// Runs the output in a child and reports what it measured through a pipe.
template <class Output>
Measured measureInChild(Output output) {
    return testing::MeasureInChild<Measured>([&] {
        HeadlessHost host(1920, 1080);
        Form1 form(host);
        form.Show();
        host.advance(1);
        std::mt19937 rng(1);
        std::uniform_int_distribution<int> step(-3, 3);
        DesignerState& s = form.state;
        s.DrawTool = ToolId::FreeHand;
        s.Vertices.resize(kVertices + 1);
        int x = 960, y = 540;
        for (int i = 0; i < kVertices; ++i) {
            x = std::clamp(x + step(rng), 40, 1880);
            y = std::clamp(y + step(rng), 70, 1040);
            s.Vertices[static_cast<size_t>(i)] = {x, y};
        }
        s.VertexCount = kVertices;
        s.ShapeClosed = true;
        Measured m;
        if (testing::ResetPeak()) {
            const long before = testing::StatusKb("VmRSS");
            m.textMb = output(form, host) / 1e6;
            m.peakMb = (testing::StatusKb("VmHWM") - before) / 1000.0;
        }
        return m;
    });
}

void report(benchmark::State& state, const Measured& m, double textMb) {
    const double shapeMb = kVertices * sizeof(POINTAPI) / 1e6;
    state.counters["peak_MB"] = m.peakMb;
    state.counters["text_MB"] = textMb;
    state.counters["budget_MB"] = textMb + 2 * shapeMb;
    state.counters["vs_budget"] = m.peakMb / (textMb + 2 * shapeMb);
    if (m.peakMb < 0) state.SkipWithError("could not measure the peak (no /proc/self/clear_refs)");
}

void BM_CopyPeakMemory(benchmark::State& state) {
    Measured m;
    for (auto _ : state) {
        m = measureInChild([](Form1& form, HeadlessHost& host) {
            form.CopyInClipBoard();
            return static_cast<double>(host.clipboardText.size());
        });
    }
    report(state, m, m.textMb);
}

void BM_BuildPeakMemory(benchmark::State& state) {
    char dir[] = "/tmp/framlet-memory-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(dir) + "/shape.frm";
    Measured m;
    for (auto _ : state) {
        m = measureInChild([&](Form1& form, HeadlessHost& host) {
            host.saveAnswers.push_back({true, path, 0});
            form.BuildCode();
            std::ifstream file(path, std::ios::binary | std::ios::ate);
            return static_cast<double>(file.tellg());
        });
    }
    std::remove(path.c_str());
    rmdir(dir);
    report(state, m, m.textMb);
}

}  // namespace

BENCHMARK(BM_CopyPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
