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
        const float x = toSingle(Val(Text2->Text()));
        const float y = toSingle(state.CanvasTop + Val(Text1->Text()));
        c.PaintPicture(Picture1->picture(), x, y);
    }
    if (Check2->Value() == 1 && !state.Previewing) drawGrid();

    if (state.DrawTool != Tool::Circle) {
        if (state.ArcCenterX != kNoCentre) drawCentreCross(state.ArcCenterX, state.ArcCenterY);
        const auto& v = state.Vertices;
        if (state.VertexCount != 0) c.PSet(v[0].X, v[0].Y);
        for (int32_t i = 0; i < state.VertexCount; ++i) c.LineTo(v[static_cast<size_t>(i)].X, v[static_cast<size_t>(i)].Y);
        if (state.ShapeClosed) {
            c.LineTo(v[0].X, v[0].Y);
        } else if (state.DrawTool == Tool::Line && state.VertexCount != 0 && !state.RubberBandErased) {
            // The rubber band, only while it is recorded as on screen: the
            // next move erases exactly what is recorded, so a band drawn here
            // in any other state would stay behind.
            c.LineTo(state.PointerX, state.PointerY);
        }
    } else if (state.ShapeClosed) {
        drawCentreCross(state.AnchorX, state.AnchorY);
        const int32_t dx = state.AnchorX - state.PointerX;
        const int32_t dy = state.AnchorY - state.PointerY;
        const double halfX = std::fabs(static_cast<double>(dx));
        const double halfY = std::fabs(static_cast<double>(dy));
        state.Radius = halfX > halfY ? halfX : halfY;
        if (dx != 0) {
            const float aspect = static_cast<float>(std::fabs(static_cast<double>(dy) / dx));
            c.Circle(state.AnchorX, state.AnchorY, state.Radius, aspect);
        }
    }
    canvasChanged();
}

void Form1::drawCentreCross(int32_t x, int32_t y) {
    // Reaches 3 pixels left and up, 4 right and down (the end pixel is left out).
    canvas().Line(x - 3, y, x + 4, y);
    canvas().Line(x, y - 3, x, y + 4);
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
