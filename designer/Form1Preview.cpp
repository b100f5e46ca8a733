// The preview: the designer window itself clipped to the shape, with the
// restore window's taskbar button as the way back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "designer/Form1.h"
#include "output/preview/RestoreWindow.h"
#include "platform/Host.h"
#include "platform/Region.h"

namespace framlet {

namespace {

int32_t toInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The shape's coordinates are client pixels; the window is borderless, so
// they are also the window coordinates a region is given in. Nothing checks
// the shape: whatever region the fields give is applied, however small.
void Form1::RightOK() {
    Region region;
    if (state.DrawTool == ToolId::Circle) {
        // The ellipse about the anchor whose box passes through the second point.
        const int64_t dx = std::llabs(int64_t{state.AnchorX} - state.PointerX);
        const int64_t dy = std::llabs(int64_t{state.AnchorY} - state.PointerY);
        region = Region::Ellipse(toInt32(state.AnchorX - dx), toInt32(state.AnchorY - dy), toInt32(state.AnchorX + dx),
                                 toInt32(state.AnchorY + dy));
    } else {
        // The vertex chain alone, not the pending arc point kept behind it.
        const auto stored = static_cast<int64_t>(state.Vertices.size());
        const int count = static_cast<int>(std::clamp<int64_t>(state.VertexCount, 0, stored));
        region = Region::Polygon(state.Vertices.data(), count, FillMode::Alternate);
    }
    SetWindowRgn(std::move(region));
}

void Form1::PreviewForm() {
    endVertexEditing();
    if (!restoreWindow_) {
        restoreWindow_ = std::make_unique<RestoreWindow>(
            host(), RestoreWindow::Designer{[this] { Show(); }, [this] { ReturnForm(); }});
        Form2 = restoreWindow_.get();
    }
    // A restore window unloaded by an earlier preview loads afresh here.
    Form2->Show();
    Show();
    RightOK();
    Refurbish();
}

// Form2 calls this on a restore; on Esc the key handler has unloaded Form2.
void Form1::ReturnForm() {
    const ScreenMetrics screen = host().screen();
    SetWindowRgn(Region::Rect(0, 0, screen.widthPixels(), screen.heightPixels()));
    state.Previewing = false;
    Refurbish();
}

}  // namespace framlet
