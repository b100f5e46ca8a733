#pragma once
// What an undo took away, kept so that Redo can bring it back, and the
// vertex edits that an undo in vertex editing takes back.
//
// The tools' own undos (a right click, Cancel) are not done here: the
// designer copies the shape before it hands such an input on, and keeps what
// the undo removed. The vertices an undo removes are the tail of the chain
// and the spare slot behind it; only that tail is kept, so taking back a
// million-vertex stroke holds one copy of the stroke.
//
// Entries record the shape they apply to. Any other change of the shape
// (new drawing, a reopened file) makes them stale: a stale entry is dropped
// instead of being applied to a shape it was not made for.
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "state/DesignerState.h"

namespace framlet {

// Enough of the shape to tell it from another: the counts, the tool and the
// arc's phase, and a sample of vertices spread over the chain. Not the
// pointer's fields: the band follows every move.
struct ShapeSignature {
    int32_t vertexCount = 0;
    size_t stored = 0;
    bool closed = false;
    int32_t drawTool = 0;
    int32_t arcState = 0, arcCentreX = 0;
    uint64_t sample = 0;

    static ShapeSignature of(const DesignerState& s);
    friend bool operator==(const ShapeSignature&, const ShapeSignature&) = default;
};

// One change made in vertex editing. Move: the vertex at index went from
// `from` to `to`. Insert: `to` was put in at index. Remove: `from`, which
// lay at index, was taken out.
struct VertexEdit {
    enum class Kind { Move, Insert, Remove };
    Kind kind = Kind::Move;
    int32_t index = 0;
    POINTAPI from, to;
    // The same change the other way round.
    VertexEdit inverse() const;
};

// A shape as it was before an undo removed part of it: its fields, and the
// vertices from `keep` on (the part the undo took away).
struct TakenBack {
    DesignerState fields;  // without Vertices, which `keep` and `tail` give
    int32_t keep = 0;
    std::vector<POINTAPI> tail;
};

class EditHistory {
public:
    // Taken before an input that may undo something: the shape as it was.
    struct Capture {
        DesignerState before;
        ShapeSignature signature;
    };
    static Capture capture(const DesignerState& s);
    // After that input: when it removed vertices (or discarded a shape),
    // what it removed can be redone. True when an entry was made.
    bool afterUndo(Capture&& capture, const DesignerState& now);
    // A capture kept from a right press until its release, which is where
    // most tools take back what they drew.
    void hold(Capture&& capture) { held_ = std::move(capture); }
    std::optional<Capture> takeHeld() { return std::exchange(held_, std::nullopt); }
    void dropHeld() { held_.reset(); }
    bool holding() const { return held_.has_value(); }

    // A vertex edit was made; `now` is the shape after it. Clears Redo.
    void edited(const VertexEdit& edit, const DesignerState& now);
    // The last edit, if it still applies to `now`, taken off the undo list.
    std::optional<VertexEdit> takeUndoEdit(const DesignerState& now);
    // An edit taken back by takeUndoEdit and undone: Redo can make it again.
    void undoneEdit(const VertexEdit& edit, const DesignerState& now);

    // What Redo would bring back, if it still applies to `now`; taken off
    // the list. A vertex edit, or a shape to restore.
    using Entry = std::variant<VertexEdit, TakenBack>;
    std::optional<Entry> takeRedo(const DesignerState& now);
    // A redone edit can be undone again.
    void redoneEdit(const VertexEdit& edit, const DesignerState& now);

    void clearRedo() { redo_.clear(); }
    void clearUndo() { undo_.clear(); }
    bool canRedo() const { return !redo_.empty(); }
    size_t undoEdits() const { return undo_.size(); }
    // Vertices held for Redo, over all its entries.
    size_t heldVertices() const;

private:
    struct Undo {
        VertexEdit edit;
        ShapeSignature after;
    };
    struct Redo {
        Entry entry;
        ShapeSignature after;
    };
    // Entries made for another shape than `now` go.
    void dropStale(const DesignerState& now);

    std::vector<Undo> undo_;
    std::vector<Redo> redo_;
    std::optional<Capture> held_;
};

// Around a procedure that may discard the shape (Cancel, the Circle tool's
// confirmed discard): what it discarded can be redone.
class TakeBackScope {
public:
    TakeBackScope(EditHistory& history, const DesignerState& state)
        : history_(history), state_(state), capture_(EditHistory::capture(state)) {}
    ~TakeBackScope() { history_.afterUndo(std::move(capture_), state_); }
    TakeBackScope(const TakeBackScope&) = delete;
    TakeBackScope& operator=(const TakeBackScope&) = delete;

private:
    EditHistory& history_;
    const DesignerState& state_;
    EditHistory::Capture capture_;
};

// A shape restored by Redo: the taken-back fields and vertices go into s.
// Options that an undo does not touch (the arc options, the colours,
// Exported) stay as they are.
void restoreTakenBack(DesignerState& s, TakenBack&& taken);

}  // namespace framlet
