#pragma once
// Vertex editing of a closed polygon: a small square handle on every vertex,
// drawn with the inverting pen so that drawing it again removes it. A handle
// dragged with the left button moves its vertex and the two edges at it; a
// double-click on an edge puts a vertex in there; Delete or a right click on
// a handle takes its vertex out while at least three remain. Where handles
// overlap, the vertex placed last (the highest index) is the one taken.
//
// Every change is made on the canvas where it happens: the two or three
// edges it touches are drawn again, never the shape, so a drag costs the
// same at a million vertices as at ten. The canvas then holds what a full
// redraw with the handles would draw.
#include <cstdint>
#include <optional>

#include "designer/EditHistory.h"
#include "platform/Canvas.h"
#include "state/DesignerState.h"
#include "tools/PointerInput.h"

namespace framlet {

class VertexEditor {
public:
    VertexEditor(DesignerState& state, Canvas& canvas, EditHistory& history)
        : state_(state), canvas_(canvas), history_(history) {}

    // A closed polygon of three or more vertices: an ellipse has none to edit.
    static bool canEdit(const DesignerState& s);
    // Half the side of a handle, in pixels: a handle covers 7 x 7.
    static constexpr int kHandleReach = 3;
    // How near an edge a double-click must be to put a vertex in.
    static constexpr double kEdgeReach = 3.0;

    bool active() const { return active_; }
    // Editing starts; the caller redraws the canvas, which draws the handles.
    void begin();
    // Editing ends: a drag under way is finished and the handles go.
    void end();
    // The shape was changed by something else (discarded, reopened):
    // editing ends without drawing, since the canvas is being redrawn.
    void forget();
    // False once the shape is no longer the one being edited.
    bool stillOnItsShape() const;

    // The handles of every vertex, for the full redraw.
    void drawHandles(Canvas& canvas) const;

    // Pointer input while editing (canvas pixels). A dragged vertex goes to
    // `at`: the pointer, or the grid dot it snaps to.
    void press(const PointerInput& e);
    void move(const PointerInput& e, POINTAPI at);
    void release(const PointerInput& e);
    void doubleClick();
    // Delete: the vertex under the pointer goes, while at least three remain.
    bool removeAtPointer();
    // A drag under way is finished as if released.
    void finishDrag();

    // The vertex whose handle lies under (x, y): the highest index, or -1.
    int32_t handleAt(POINTAPI p) const;
    // The edge (from vertex i to the next) within reach of p, nearest
    // first, the later edge on a tie; -1 when none is.
    int32_t edgeNear(POINTAPI p) const;

    // Makes an edit on the shape and the canvas, with handles while editing.
    // Used by the gestures, by undo (with the inverse) and by redo.
    void apply(const VertexEdit& edit);

private:
    void moveVertex(int32_t i, POINTAPI to);
    void insertVertex(int32_t i, POINTAPI p);
    void removeVertex(int32_t i);
    void drawHandle(POINTAPI p) const { drawHandle(canvas_, p); }
    static void drawHandle(Canvas& canvas, POINTAPI p);
    void edge(int32_t i) const;
    void flipPixel(POINTAPI p) const;
    // An edit made: the work is no longer as exported, and the arc's and
    // strokes' indices no longer fit the chain.
    void edited(const VertexEdit& edit);
    void remember() { signature_ = ShapeSignature::of(state_); }

    DesignerState& state_;
    Canvas& canvas_;
    EditHistory& history_;
    bool active_ = false;
    ShapeSignature signature_;
    int32_t dragging_ = -1;
    POINTAPI dragFrom_;
    POINTAPI pointer_;      // the pointer's last canvas pixel
    POINTAPI pressedAt_;    // where the last press was
};

}  // namespace framlet
