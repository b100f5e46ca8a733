// The trace dialog's preview following its threshold slider on a 1920 x 1080
// screen (headless host) with a 1920 x 1080 picture whose alpha is a field of
// blobs: one step of the slider, as the gathering timer traces it (the mask,
// the outline, the old preview erased and the new one drawn), beside the
// designer's full redraw of the same canvas (Refurbish), which every click of
// an offset's arrow costs already: "vs_refurbish" is our median over its.
// "vertices" is the size of the outline the step draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/PeerTiming.h"
#include "designer/Form1.h"
#include "designer/TraceDialog.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/ScrollBar.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace framlet;
using framlet::bench::Repeated;
using framlet::bench::Run;

framlet::bench::PeerTimes<> peerSeconds;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kGatherMs = 15;

// Blobs a few dozen pixels across, their alpha rising to their middles: each
// threshold cuts them at another size.
std::vector<uint32_t> BlobPixels() {
    std::vector<uint32_t> px(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double v = std::sin(x / 23.0) * std::cos(y / 17.0) + 0.3 * std::sin((x + 2 * y) / 41.0);
            const int alpha = static_cast<int>(std::lround(127.5 + 127.5 * std::clamp(v / 1.3, -1.0, 1.0)));
            px[static_cast<size_t>(y) * kWidth + x] = (static_cast<uint32_t>(alpha) << 24) | 0x204080u;
        }
    return px;
}

// The designer as the program starts it, the picture loaded at offset 0.
struct Designer {
    HeadlessHost host{kWidth, kHeight};
    Form1 form{host};
    Designer() {
        form.Show();
        host.advance(1);
        form.Picture1->setPicture(Picture(kWidth, kHeight, BlobPixels()));
        form.Text1->setText("0");
        form.Text2->setText("0");
        form.state.PictureFile = "blobs.png";
        form.Check1->setValue(1);
    }
};

void BM_RefurbishBlobs(benchmark::State& state) {
    Designer d;
    const double seconds = Run(state, [&] { d.form.Refurbish(); });
    peerSeconds.record(state, "refurbish", seconds);
}

void BM_TraceSliderStep(benchmark::State& state) {
    Designer d;
    double seconds = 0;
    size_t vertices = 0;
    d.host.onModal = [&](Form& form) {
        auto& dialog = static_cast<TraceDialog&>(form);
        int step = 0;
        seconds = Run(state, [&] {
            dialog.HScroll1->setValue(++step % 2 ? 100 : 156);
            d.host.advance(kGatherMs);
            d.form.canvas().takeDirty();
        });
        vertices = dialog.previewOutline().size();
        dialog.Command2->press();
    };
    d.form.dispatchKeyDown('T', 0);
    state.counters["vertices"] = static_cast<double>(vertices);
    peerSeconds.compare(state, "refurbish", "vs_refurbish", seconds);
}

}  // namespace

BENCHMARK(BM_RefurbishBlobs)->Apply(Repeated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceSliderStep)->Apply(Repeated)->Unit(benchmark::kMillisecond);
