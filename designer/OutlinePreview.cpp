#include "designer/OutlinePreview.h"

#include <utility>

namespace framlet {

void OutlinePreview::show(Canvas& canvas, std::vector<POINTAPI> outline) {
    erase();
    if (outline.empty()) return;
    canvas_ = &canvas;
    outline_ = std::move(outline);
    draw();
}

void OutlinePreview::erase() {
    if (!canvas_) return;
    draw();
    canvas_ = nullptr;
    outline_.clear();
}

namespace {

bool before(POINTAPI a, POINTAPI b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); }

}  // namespace

// Drawn in the inverting pen whatever the canvas is set to, and the pen and
// its settings are put back: the designer's next figure starts where it would
// have. Bridges run out and back along one line, often as part of a longer
// side, and must cancel out on the screen; but a line sets its pixels from its
// start, halves rounded onwards, so the way back may step differently. Every
// segment is therefore drawn from its lower end, where all segments along one
// line step alike.
void OutlinePreview::draw() {
    Canvas& c = *canvas_;
    const int mode = c.DrawMode, style = c.DrawStyle;
    const Color fore = c.ForeColor;
    const double penX = c.CurrentX, penY = c.CurrentY;
    c.DrawMode = DrawMode::NotXorPen;
    c.DrawStyle = DrawStyle::Solid;
    c.ForeColor = 0;
    const std::vector<POINTAPI>& p = outline_;
    const size_t n = p.size();
    std::vector<Color> cornerWas(n);
    for (size_t i = 0; i < n; ++i) cornerWas[i] = c.Point(p[i].X, p[i].Y);
    // Segments that already run from their lower end go in runs, at the
    // polyline's speed.
    size_t runStart = 0, runLength = 0;
    const auto drawRun = [&] {
        if (runLength == 0) return;
        c.CurrentX = p[runStart].X;
        c.CurrentY = p[runStart].Y;
        c.PolylineTo(p.data() + runStart + 1, runLength);
        runLength = 0;
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!before(p[i + 1], p[i])) {
            if (runLength == 0) runStart = i;
            ++runLength;
            continue;
        }
        drawRun();
        c.Line(p[i + 1].X, p[i + 1].Y, p[i].X, p[i].Y);
    }
    drawRun();
    if (before(p[0], p[n - 1])) c.Line(p[n - 1].X, p[n - 1].Y, p[0].X, p[0].Y);
    else c.Line(p[0].X, p[0].Y, p[n - 1].X, p[n - 1].Y);
    // Each corner lies on the outline, yet some are set an even number of
    // times: where a line leaves out its end pixel, and at the feet of a
    // bridge, which the path passes twice. Those are flipped once more; the
    // count does not depend on what the canvas shows, so erasing flips the
    // same ones.
    for (size_t i = 0; i < n; ++i)
        if (c.Point(p[i].X, p[i].Y) == cornerWas[i]) c.Line(p[i].X, p[i].Y, p[i].X + 1, p[i].Y);
    c.DrawMode = mode;
    c.DrawStyle = style;
    c.ForeColor = fore;
    c.CurrentX = penX;
    c.CurrentY = penY;
}

}  // namespace framlet
