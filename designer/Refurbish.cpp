// The one full redraw of the canvas: picture, grid, then the shape.
#include <cmath>
#include <limits>

#include "designer/Form1.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

namespace framlet {

namespace {

// The runtime converts to Single here, and a value beyond its range is an
// overflow rather than an infinity.
float toSingle(double v) {
    if (std::fabs(v) > std::numeric_limits<float>::max())
        throw RuntimeError(ErrorNumber::Overflow, "Overflow");
    return static_cast<float>(v);
}

}  // namespace

void Form1::Refurbish() {
    Canvas& c = canvas();
    c.Cls();
    // The picture is shown exactly while the dialog holds its name; Check1
    // clears and restores that name.
    if (!LoadDialog->FileName.empty()) {
        const auto [x, y] = picturePosition();
        c.PaintPicture(Picture1->picture(), x, y);
    }
    if (Check2->Value() == 1 && !state.Previewing) drawGrid();

    // The shape as the current tool shows it.
    activeTool().redrawMarks(c);
    drawEditingMarks(c);
    canvasChanged();
    afterInput();
}

std::pair<float, float> Form1::picturePosition() const {
    return {toSingle(Val(Text2->Text())), toSingle(state.CanvasTop + Val(Text1->Text()))};
}

void Form1::drawGrid() {
    Canvas& c = canvas();
    const ScreenMetrics screen = host().screen();
    const double top = state.CanvasTop;
    c.DrawStyle = DrawStyle::Dot;
    // The bounds are Single values and the rows' bound divides the height by
    // 10, not by the pixel size: rows run on below the screen, off the canvas.
    const float rows = static_cast<float>((screen.heightTwips / 10.0 - top) / 20.0 + 1.0);
    const float rowLength = static_cast<float>(screen.widthTwips / 15.0);
    for (float j = 1; j <= rows; j += 1) {
        for (float i = 1; i <= rowLength; i += 4) c.PSet(i, 20.0 * j);
    }
    const float columns = static_cast<float>(screen.widthTwips / 200.0 + 1.0);
    const float columnLength = static_cast<float>(screen.heightTwips / 15.0);
    for (float j = 1; j <= columns; j += 1) {
        for (float i = 1; i <= columnLength; i += 4) c.PSet(20.0 * j, i);
    }
    c.DrawStyle = DrawStyle::Solid;
}

}  // namespace framlet
