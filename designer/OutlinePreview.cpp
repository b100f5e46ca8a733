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

// A line sets its pixels from its start, halves rounded onwards: one that is
// neither straight nor diagonal may step differently the other way.
bool stepsByDirection(POINTAPI a, POINTAPI b) {
    const long long dx = std::llabs(static_cast<long long>(b.X) - a.X), dy = std::llabs(static_cast<long long>(b.Y) - a.Y);
    return dx != 0 && dy != 0 && dx != dy;
}

}  // namespace

// Drawn in the inverting pen whatever the canvas is set to, and the pen and
// its settings are put back: the designer's next figure starts where it would
// have. Bridges run out and back along one line, often as part of a longer
// side, and must cancel out on the screen; so a segment that would step
// differently backwards is drawn from its lower end, as every segment along
// its line then is, with its two end pixels flipped to leave out its end
// rather than its start. (The feet of a bridge, passed twice, stay as they
// were: a pixel each.)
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
    const auto flip = [&](POINTAPI v) { c.Line(v.X, v.Y, v.X + 1.0, v.Y); };
    // The other segments in runs, at the polyline's speed.
    size_t runStart = 0, runLength = 0;
    const auto drawRun = [&] {
        if (runLength == 0) return;
        c.CurrentX = p[runStart].X;
        c.CurrentY = p[runStart].Y;
        c.PolylineTo(p.data() + runStart + 1, runLength);
        runLength = 0;
    };
    for (size_t i = 0; i < n; ++i) {
        const POINTAPI a = p[i], b = p[(i + 1) % n];
        if (!(before(b, a) && stepsByDirection(a, b))) {
            if (i + 1 < n) {
                if (runLength == 0) runStart = i;
                ++runLength;
            } else {
                drawRun();
                c.Line(a.X, a.Y, b.X, b.Y);
            }
            continue;
        }
        drawRun();
        c.Line(b.X, b.Y, a.X, a.Y);
        flip(a);
        flip(b);
    }
    drawRun();
    c.DrawMode = mode;
    c.DrawStyle = style;
    c.ForeColor = fore;
    c.CurrentX = penX;
    c.CurrentY = penY;
}

}  // namespace framlet
