// Tracing the background picture's outline: key T opens the dialog over the
// picture as it lies on the canvas, and its OK makes the outline the shape.
#include <algorithm>
#include <utility>
#include <vector>

#include "designer/Form1.h"
#include "designer/TraceDialog.h"
#include "platform/Host.h"
#include "platform/Numeric.h"
#include "tracer/Tracer.h"

namespace framlet {

namespace {

const char* const kNoPictureMessage = "请先装入图像，再描出轮廓！";
const char* const kTraceQuestion = "是否放弃当前作业而使用描出的轮廓？";

}  // namespace

// A running preview shows the shape's outline as the window itself: the
// preview is ended first, by Esc, as it is for drawing.
void Form1::TracePicture() {
    if (previewRunning()) return;
    const Picture& picture = Picture1->picture();
    if (LoadDialog->FileName.empty() || picture.isEmpty()) {
        host().msgBox(kNoPictureMessage, MsgBoxStyle::Exclamation, "");
        return;
    }
    // The picture where Refurbish paints it, cut to the drawing area below
    // the toolbars: the outline is then in canvas pixels, as a drawn one is.
    const auto [x, y] = picturePosition();
    tracer::Placement placement;
    placement.pictureX = nearest(x);
    placement.pictureY = nearest(y);
    placement.clipLeft = 0;
    placement.clipTop = std::min<int>(state.CanvasTop, canvas().height());
    placement.clipRight = canvas().width();
    placement.clipBottom = canvas().height();
    if (!traceDialog_)
        traceDialog_ = std::make_unique<TraceDialog>(
            host(), [this](std::vector<POINTAPI> vertices) { return takeTracedOutline(std::move(vertices)); });
    traceDialog_->open(picture, placement, *this);
}

// As a reopened polygon is placed: closed, in the Line tool, as if it had
// been clicked out and closed; but nowhere written yet.
bool Form1::takeTracedOutline(std::vector<POINTAPI> vertices) {
    if (hasUnexportedWork() && ask(kTraceQuestion, MsgBoxStyle::YesNo + MsgBoxStyle::Question) != MsgBoxResult::Yes)
        return false;
    if (state.Previewing) {
        state.Previewing = false;
        ReturnForm();
    }
    placeShape(ReopenedShape{}, std::move(vertices), OutlinePlacement::Ellipse{});
    state.Exported = false;
    Refurbish();
    return true;
}

}  // namespace framlet
