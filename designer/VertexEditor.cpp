#include "designer/VertexEditor.h"

#include <cmath>
#include <cstdlib>

#include "platform/Numeric.h"

namespace framlet {

namespace {

double distanceToSegment(POINTAPI p, POINTAPI a, POINTAPI b) {
    const double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
    const double px = static_cast<double>(p.X) - a.X, py = static_cast<double>(p.Y) - a.Y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? (px * dx + py * dy) / length2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const double ex = a.X + t * dx - p.X, ey = a.Y + t * dy - p.Y;
    return std::sqrt(ex * ex + ey * ey);
}

POINTAPI pixelOf(const PointerInput& e) { return {nearest(e.x), nearest(e.y)}; }

}  // namespace

bool VertexEditor::canEdit(const DesignerState& s) {
    return s.ShapeClosed && s.DrawTool != ToolId::Circle && s.VertexCount >= 3 &&
           s.Vertices.size() >= static_cast<size_t>(s.VertexCount);
}

void VertexEditor::begin() {
    active_ = true;
    dragging_ = -1;
    remember();
}

void VertexEditor::end() {
    if (!active_) return;
    finishDrag();
    drawHandles(canvas_);
    active_ = false;
}

void VertexEditor::forget() {
    active_ = false;
    dragging_ = -1;
}

bool VertexEditor::stillOnItsShape() const { return canEdit(state_) && ShapeSignature::of(state_) == signature_; }

// An outline of 7 x 7 pixels: four lines, each leaving out its end pixel,
// so that every pixel of the square is flipped once.
void VertexEditor::drawHandle(Canvas& c, POINTAPI p) {
    const int r = kHandleReach;
    c.Line(p.X - r, p.Y - r, p.X + r, p.Y - r);
    c.Line(p.X + r, p.Y - r, p.X + r, p.Y + r);
    c.Line(p.X + r, p.Y + r, p.X - r, p.Y + r);
    c.Line(p.X - r, p.Y + r, p.X - r, p.Y - r);
}

void VertexEditor::drawHandles(Canvas& c) const {
    const size_t n = static_cast<size_t>(state_.VertexCount);
    for (size_t i = 0; i < n; ++i) drawHandle(c, state_.Vertices[i]);
}

// The edge from vertex i to the next, the closing edge after the last, in
// the direction the full redraw draws it: the canvas steps from the start
// point, so the other direction could flip other pixels.
void VertexEditor::edge(int32_t i) const {
    const int32_t n = state_.VertexCount;
    const POINTAPI a = state_.Vertices[static_cast<size_t>(i)];
    const POINTAPI b = state_.Vertices[static_cast<size_t>((i + 1) % n)];
    canvas_.Line(a.X, a.Y, b.X, b.Y);
}

// The full redraw marks vertex 0 with a dot of its own. One pixel as a line
// of one step: the canvas keeps logging it as a flip, as it does the edges.
void VertexEditor::flipPixel(POINTAPI p) const { canvas_.Line(p.X, p.Y, p.X + 1, p.Y); }

void VertexEditor::moveVertex(int32_t i, POINTAPI to) {
    DesignerState& s = state_;
    const int32_t n = s.VertexCount;
    POINTAPI& v = s.Vertices[static_cast<size_t>(i)];
    if (v == to) return;
    const int32_t before = (i + n - 1) % n;
    if (active_) drawHandle(v);
    edge(before);
    edge(i);
    if (i == 0) flipPixel(v);
    v = to;
    edge(before);
    edge(i);
    if (i == 0) flipPixel(v);
    if (active_) drawHandle(v);
}

// A new vertex at index i, between the vertices at i - 1 and i (after the
// last: on the closing edge).
void VertexEditor::insertVertex(int32_t i, POINTAPI p) {
    DesignerState& s = state_;
    const int32_t n = s.VertexCount;
    const POINTAPI a = s.Vertices[static_cast<size_t>((i + n - 1) % n)];
    const POINTAPI b = s.Vertices[static_cast<size_t>(i % n)];
    canvas_.Line(a.X, a.Y, b.X, b.Y);
    if (i == 0) flipPixel(b);
    s.Vertices.insert(s.Vertices.begin() + i, p);
    s.VertexCount = n + 1;
    canvas_.Line(a.X, a.Y, p.X, p.Y);
    canvas_.Line(p.X, p.Y, b.X, b.Y);
    if (i == 0) flipPixel(p);
    if (active_) drawHandle(p);
}

void VertexEditor::removeVertex(int32_t i) {
    DesignerState& s = state_;
    const int32_t n = s.VertexCount;
    const POINTAPI a = s.Vertices[static_cast<size_t>((i + n - 1) % n)];
    const POINTAPI v = s.Vertices[static_cast<size_t>(i)];
    const POINTAPI b = s.Vertices[static_cast<size_t>((i + 1) % n)];
    if (active_) drawHandle(v);
    canvas_.Line(a.X, a.Y, v.X, v.Y);
    canvas_.Line(v.X, v.Y, b.X, b.Y);
    if (i == 0) flipPixel(v);
    s.Vertices.erase(s.Vertices.begin() + i);
    s.VertexCount = n - 1;
    canvas_.Line(a.X, a.Y, b.X, b.Y);
    if (i == 0) flipPixel(b);
}

void VertexEditor::apply(const VertexEdit& e) {
    switch (e.kind) {
    case VertexEdit::Kind::Move: moveVertex(e.index, e.to); break;
    case VertexEdit::Kind::Insert: insertVertex(e.index, e.to); break;
    case VertexEdit::Kind::Remove: removeVertex(e.index); break;
    }
    state_.Exported = false;
    if (active_) remember();
}

void VertexEditor::edited(const VertexEdit& edit) {
    DesignerState& s = state_;
    s.Exported = false;
    // The strokes' and the arc's marks count vertices of the chain as it
    // was drawn; after an edit they would take away the wrong ones.
    s.StrokeStarts.clear();
    s.StrokeCount = 0;
    s.ArcBaseCount = 0;
    s.ArcStepCount = 0;
    s.ArcState = 0;
    history_.edited(edit, s);
    remember();
}

int32_t VertexEditor::handleAt(POINTAPI p) const {
    for (int32_t i = state_.VertexCount - 1; i >= 0; --i) {
        const POINTAPI& v = state_.Vertices[static_cast<size_t>(i)];
        if (std::abs(v.X - p.X) <= kHandleReach && std::abs(v.Y - p.Y) <= kHandleReach) return i;
    }
    return -1;
}

int32_t VertexEditor::edgeNear(POINTAPI p) const {
    const int32_t n = state_.VertexCount;
    int32_t best = -1;
    double bestDistance = kEdgeReach;
    for (int32_t i = 0; i < n; ++i) {
        const double d = distanceToSegment(p, state_.Vertices[static_cast<size_t>(i)],
                                           state_.Vertices[static_cast<size_t>((i + 1) % n)]);
        if (d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void VertexEditor::press(const PointerInput& e) {
    pointer_ = pressedAt_ = pixelOf(e);
    if (e.button == Button::Left) {
        finishDrag();
        dragging_ = handleAt(pressedAt_);
        if (dragging_ >= 0) dragFrom_ = state_.Vertices[static_cast<size_t>(dragging_)];
    } else if (e.button == Button::Right) {
        removeAtPointer();
    }
}

void VertexEditor::move(const PointerInput& e, POINTAPI at) {
    pointer_ = pixelOf(e);
    if (dragging_ < 0) return;
    // The button was let go where the release did not reach us.
    if ((e.button & Button::Left) == 0) {
        finishDrag();
        return;
    }
    moveVertex(dragging_, at);
    remember();
}

void VertexEditor::release(const PointerInput& e) {
    pointer_ = pixelOf(e);
    if (e.button == Button::Left) finishDrag();
}

void VertexEditor::finishDrag() {
    if (dragging_ < 0) return;
    const int32_t i = dragging_;
    dragging_ = -1;
    const POINTAPI to = state_.Vertices[static_cast<size_t>(i)];
    if (to == dragFrom_) return;
    edited(VertexEdit{VertexEdit::Kind::Move, i, dragFrom_, to});
}

void VertexEditor::doubleClick() {
    // The double-click's first press found no handle to drag, or it did:
    // a double-click on a handle puts nothing in.
    if (handleAt(pressedAt_) >= 0) return;
    const int32_t i = edgeNear(pressedAt_);
    if (i < 0) return;
    const VertexEdit e{VertexEdit::Kind::Insert, i + 1, pressedAt_, pressedAt_};
    insertVertex(e.index, e.to);
    edited(e);
}

bool VertexEditor::removeAtPointer() {
    finishDrag();
    if (state_.VertexCount <= 3) return false;
    const int32_t i = handleAt(pointer_);
    if (i < 0) return false;
    const VertexEdit e{VertexEdit::Kind::Remove, i, state_.Vertices[static_cast<size_t>(i)], {}};
    removeVertex(i);
    edited(e);
    return true;
}

}  // namespace framlet
