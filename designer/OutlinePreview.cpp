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

// Drawn in the inverting pen whatever the canvas is set to, and the pen and
// its settings are put back: the designer's next figure starts where it would
// have. Bridges run both ways and so cancel out on the screen.
void OutlinePreview::draw() {
    Canvas& c = *canvas_;
    const int mode = c.DrawMode, style = c.DrawStyle;
    const Color fore = c.ForeColor;
    const double penX = c.CurrentX, penY = c.CurrentY;
    c.DrawMode = DrawMode::NotXorPen;
    c.DrawStyle = DrawStyle::Solid;
    c.ForeColor = 0;
    c.CurrentX = outline_.front().X;
    c.CurrentY = outline_.front().Y;
    c.PolylineTo(outline_.data() + 1, outline_.size() - 1);
    c.LineTo(outline_.front().X, outline_.front().Y);
    c.DrawMode = mode;
    c.DrawStyle = style;
    c.ForeColor = fore;
    c.CurrentX = penX;
    c.CurrentY = penY;
}

}  // namespace framlet
