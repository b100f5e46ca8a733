/*
 * Keeps two stacks of changes to a DesignerState: vertex edits that can be undone, and edits or
 * removed vertices that can be redone. Each entry carries the signature of the shape it was left
 * with and is handed out only while the current shape has the same one; otherwise its whole stack
 * is cleared. The take methods only pop an entry: the caller changes the shape, then reports an
 * edit through undoneEdit or redoneEdit, which puts it on the other stack.
 */
#include "designer/EditHistory.h"

#include <algorithm>
#include <utility>

// GCC 12 takes the inactive alternative of a std::variant moved while the
// redo list grows for uninitialised (a known false alarm of its flow analysis).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace framlet {

namespace {

// Vertices looked at by a signature: evenly spread, the last few always.
constexpr size_t kSamples = 64;

// The running hash is shifted into itself, so the same vertices in another order normally give
// another result.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Y passes through uint32_t first, because a negative Y widened directly would fill the upper half
// with ones and lose X. X = 2, Y = -1 gives 0x00000002FFFFFFFF.
uint64_t pointBits(const POINTAPI& p) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(p.X)) << 32) | static_cast<uint32_t>(p.Y);
}

// The vertex an edit expects where it applies: a move or a removal finds
// `from` at its index, the inverse of an insertion finds `to` there.
bool applies(const VertexEdit& e, const DesignerState& s) {
    const int32_t n = s.VertexCount;
    if (e.index < 0) return false;
    switch (e.kind) {
    case VertexEdit::Kind::Move:
        return e.index < n && s.Vertices[static_cast<size_t>(e.index)] == e.from;
    case VertexEdit::Kind::Remove:
        // Three vertices always stay.
        return n > 3 && e.index < n && s.Vertices[static_cast<size_t>(e.index)] == e.from;
    case VertexEdit::Kind::Insert:
        // An index equal to n appends behind the last vertex.
        return e.index <= n;
    }
    return false;
}

}  // namespace

ShapeSignature ShapeSignature::of(const DesignerState& s) {
    ShapeSignature g;
    g.vertexCount = s.VertexCount;
    g.stored = s.Vertices.size();
    g.closed = s.ShapeClosed;
    g.drawTool = s.DrawTool;
    g.arcState = s.ArcState;
    g.arcCentreX = s.ArcCenterX;
    const size_t n = s.Vertices.size();
    uint64_t h = 0;
    // Up to 127 stored vertices the step is 1 and all are hashed. 1000 vertices give a step of 15,
    // the last sample being vertex 990.
    const size_t step = std::max<size_t>(1, n / kSamples);
    for (size_t i = 0; i < n; i += step) h = mix(h, pointBits(s.Vertices[i]));
    for (size_t i = n > 4 ? n - 4 : 0; i < n; ++i) h = mix(h, pointBits(s.Vertices[i]));
    g.sample = h;
    return g;
}

VertexEdit VertexEdit::inverse() const {
    switch (kind) {
    case Kind::Move: return {Kind::Move, index, to, from};
    // The vertex goes into both points, because applies() looks for it in `from` once the
    // insertion has become a removal.
    case Kind::Insert: return {Kind::Remove, index, to, to};
    case Kind::Remove: return {Kind::Insert, index, from, from};
    }
    return *this;
}

EditHistory::Capture EditHistory::capture(const DesignerState& s) { return {s, ShapeSignature::of(s)}; }

bool EditHistory::afterUndo(Capture&& c, const DesignerState& now) {
    DesignerState& before = c.before;
    // A closed shape that is open again counts as removed even when its vertex count is unchanged.
    const bool removed = now.VertexCount < before.VertexCount || (before.ShapeClosed && !now.ShapeClosed);
    if (!removed) return false;
    // Redo continues from the shape this undo started with, or not at all.
    if (!redo_.empty() && !(redo_.back().after == c.signature)) redo_.clear();
    TakenBack taken;
    // An undo keeps the vertices before the new count as they were.
    taken.keep = std::clamp<int32_t>(now.VertexCount, 0, static_cast<int32_t>(before.Vertices.size()));
    if (taken.keep == 0) {
        taken.tail = std::move(before.Vertices);
    } else {
        // Ten vertices and a spare slot, undone to seven vertices, give keep = 7 and a tail of
        // four points.
        taken.tail.assign(before.Vertices.begin() + taken.keep, before.Vertices.end());
        // The swap frees the memory, which clear() would hold on to for as long as the entry
        // lives.
        std::vector<POINTAPI>().swap(before.Vertices);
    }
    // Must follow the lines that take the tail, since it moves the rest of `before` away.
    taken.fields = std::move(before);
    redo_.push_back({Entry(std::move(taken)), ShapeSignature::of(now)});
    return true;
}

void EditHistory::edited(const VertexEdit& edit, const DesignerState& now) {
    redo_.clear();
    undo_.push_back({edit, ShapeSignature::of(now)});
}

std::optional<VertexEdit> EditHistory::takeUndoEdit(const DesignerState& now) {
    if (undo_.empty()) return std::nullopt;
    const ShapeSignature g = ShapeSignature::of(now);
    // The signature may have skipped the edited vertex, so applies() compares that one exactly. On
    // a mismatch the older edits go too: they lead up to a shape that is no longer there.
    if (!(undo_.back().after == g) || !applies(undo_.back().edit.inverse(), now)) {
        undo_.clear();
        return std::nullopt;
    }
    VertexEdit e = undo_.back().edit;
    undo_.pop_back();
    return e;
}

// Leaves the earlier redo entries in place, unlike edited(), so several undos in a row can be
// redone one by one.
void EditHistory::undoneEdit(const VertexEdit& edit, const DesignerState& now) {
    redo_.push_back({Entry(edit), ShapeSignature::of(now)});
}

void EditHistory::dropStale(const DesignerState& now) {
    if (redo_.empty()) return;
    if (!(redo_.back().after == ShapeSignature::of(now))) {
        redo_.clear();
        return;
    }
    if (const auto* edit = std::get_if<VertexEdit>(&redo_.back().entry); edit && !applies(*edit, now)) redo_.clear();
}

std::optional<EditHistory::Entry> EditHistory::takeRedo(const DesignerState& now) {
    dropStale(now);
    if (redo_.empty()) return std::nullopt;
    Entry e = std::move(redo_.back().entry);
    redo_.pop_back();
    return e;
}

// Does not clear the redo list as edited() does, or only one step could ever be redone.
void EditHistory::redoneEdit(const VertexEdit& edit, const DesignerState& now) {
    undo_.push_back({edit, ShapeSignature::of(now)});
}

size_t EditHistory::heldVertices() const {
    size_t n = 0;
    for (const Redo& r : redo_)
        if (const auto* t = std::get_if<TakenBack>(&r.entry)) n += t->tail.size();
    return n;
}

// Relies on s still holding the first `keep` vertices unchanged, which takeRedo's signature check
// stands for. The resize cuts off what the undo left behind them, such as a spare slot, before the
// tail is appended: 7 kept and 4 in the tail give 11 stored again.
void restoreTakenBack(DesignerState& s, TakenBack&& taken) {
    const DesignerState& f = taken.fields;
    s.Vertices.resize(static_cast<size_t>(taken.keep));
    s.Vertices.insert(s.Vertices.end(), taken.tail.begin(), taken.tail.end());
    // The vertex array keeps at least one slot, even for an empty shape.
    if (s.Vertices.empty()) s.Vertices.resize(1);
    s.VertexCount = f.VertexCount;
    s.StrokeStarts = f.StrokeStarts;
    s.StrokeCount = f.StrokeCount;
    s.ArcStepCount = f.ArcStepCount;
    s.ArcBaseCount = f.ArcBaseCount;
    s.ArcState = f.ArcState;
    s.ArcCenterX = f.ArcCenterX;
    s.ArcCenterY = f.ArcCenterY;
    s.Radius = f.Radius;
    s.ArcX = f.ArcX;
    s.ArcY = f.ArcY;
    s.ArcAngle = f.ArcAngle;
    s.ArcDirection = f.ArcDirection;
    s.AnchorX = f.AnchorX;
    s.AnchorY = f.AnchorY;
    s.RubberBandOn = f.RubberBandOn;
    s.RubberBandErased = f.RubberBandErased;
    s.PointerX = f.PointerX;
    s.PointerY = f.PointerY;
    s.ShapeClosed = f.ShapeClosed;
    s.DrawTool = f.DrawTool;
}

}  // namespace framlet
