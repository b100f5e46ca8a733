// Correcting a shape after drawing it: vertex editing, taking back an undo,
// snapping to the grid with Shift, and the magnifier. None of it runs
// without its keys or Shift: the tools then see every input as before.
#include <variant>

#include "designer/EditHistory.h"
#include "designer/Form1.h"
#include "designer/GridSnap.h"
#include "designer/Magnifier.h"
#include "designer/VertexEditor.h"
#include "platform/Numeric.h"

namespace framlet {

namespace {

// The readout's texts when V finds nothing to edit.
const char* const kEllipseHasNoVertices = "椭圆无顶点";
const char* const kShapeNotClosed = "图形未闭合";
const char* const kNoEditToUndo = "无可撤销的编辑";

bool noCtrlOrAlt(int shift) { return (shift & (Shift::Ctrl | Shift::Alt)) == 0; }

}  // namespace

void Form1::forwardToTool(void (Tool::*handler)(const PointerInput&), PointerInput e) {
    pointer_ = POINTAPI{nearest(e.x), nearest(e.y)};
    const bool press = handler == &Tool::press, move = handler == &Tool::move;
    // Shift places a point on the grid's nearest crossing while the grid is
    // shown. A FreeHand stroke follows the hand.
    const bool gridShown = Check2->Value() == 1 && !state.Previewing;
    const bool snaps = (e.shift & Shift::ShiftKey) != 0 && gridShown;
    const GridSnap grid(host().screen(), state.CanvasTop);

    if (vertexEditor_->active() && !vertexEditor_->stillOnItsShape()) vertexEditor_->forget();
    if (vertexEditor_->active()) {
        if (press) {
            vertexEditor_->press(e);
        } else if (move) {
            vertexEditor_->move(e, snaps ? grid.nearestDot(e.x, e.y) : pointer_);
        } else {
            vertexEditor_->release(e);
        }
        canvasChanged();
        afterInput();
        return;
    }
    if (snaps && state.DrawTool != ToolId::FreeHand) {
        const POINTAPI dot = grid.nearestDot(e.x, e.y);
        e.x = static_cast<float>(dot.X);
        e.y = static_cast<float>(dot.Y);
    }

    // A right click is the tools' undo: most take back on the release, the
    // Arc tool on the press. The shape as it was before the press is what
    // Redo brings back.
    const bool right = e.button == Button::Right && !move;
    if (press) {
        if (right) history_->hold(EditHistory::capture(state));
        else history_->dropHeld();
    } else if (right && !history_->holding()) {
        history_->hold(EditHistory::capture(state));
    }
    const int32_t count = state.VertexCount;
    const bool closed = state.ShapeClosed;
    (activeTool().*handler)(e);
    const bool changed = state.VertexCount != count || state.ShapeClosed != closed;
    bool undone = false;
    if (right && (!press || state.VertexCount < count)) {
        if (auto held = history_->takeHeld()) undone = history_->afterUndo(std::move(*held), state);
    }
    // New drawing: what was taken back before stays taken back.
    if (changed && !undone) history_->clearRedo();
    canvasChanged();
    afterInput();
}

bool Form1::editingKeyDown(int keyCode, int shift) {
    const bool ctrl = shift == Shift::Ctrl;
    const bool editing = vertexEditor_->active();
    switch (keyCode) {
    case 'V':
        if (!noCtrlOrAlt(shift)) return false;
        ToggleVertexEditing();
        break;
    case 'M':
        if (!noCtrlOrAlt(shift)) return false;
        ToggleMagnifier();
        break;
    case 'Y':
        if (!ctrl) return false;
        Redo();
        break;
    case 'Z':
        if (shift == (Shift::Ctrl | Shift::ShiftKey)) {
            Redo();
        } else if (ctrl && editing) {
            undoVertexEdit();
        } else {
            return false;
        }
        break;
    // While editing, Esc and Enter only end it: no shape is discarded, no
    // preview starts, and none that is not running is ended.
    case Key::Escape:
    case Key::Return:
        if (!editing) return false;
        endVertexEditing();
        break;
    case Key::Delete:
        if (!editing) return false;
        vertexEditor_->removeAtPointer();
        canvasChanged();
        break;
    default:
        return false;
    }
    afterInput();
    return true;
}

bool Form1::editingDoubleClick() {
    if (!vertexEditor_->active()) return false;
    // A right double-click is two right clicks: no vertex goes in.
    if (state.LeftPressed) vertexEditor_->doubleClick();
    canvasChanged();
    afterInput();
    return true;
}

void Form1::ToggleVertexEditing() {
    if (vertexEditor_->active()) {
        endVertexEditing();
        return;
    }
    if (previewRunning()) return;
    if (state.ShapeClosed && state.DrawTool == ToolId::Circle) {
        readoutLabel().setCaption(kEllipseHasNoVertices);
        return;
    }
    if (!VertexEditor::canEdit(state)) {
        readoutLabel().setCaption(kShapeNotClosed);
        return;
    }
    vertexEditor_->begin();
    // The canonical picture with the handles: the hints of closing go.
    Refurbish();
}

void Form1::endVertexEditing() {
    if (!vertexEditor_->active()) return;
    vertexEditor_->end();
    canvasChanged();
}

void Form1::undoVertexEdit() {
    vertexEditor_->finishDrag();
    const std::optional<VertexEdit> edit = history_->takeUndoEdit(state);
    if (!edit) {
        readoutLabel().setCaption(kNoEditToUndo);
        return;
    }
    vertexEditor_->apply(edit->inverse());
    history_->undoneEdit(*edit, state);
    canvasChanged();
}

void Form1::Redo() {
    if (previewRunning()) return;
    vertexEditor_->finishDrag();
    std::optional<EditHistory::Entry> entry = history_->takeRedo(state);
    if (!entry) return;
    if (const VertexEdit* edit = std::get_if<VertexEdit>(&*entry)) {
        vertexEditor_->apply(*edit);
        history_->redoneEdit(*edit, state);
        canvasChanged();
        return;
    }
    const int32_t toolBefore = state.DrawTool;
    restoreTakenBack(state, std::get<TakenBack>(std::move(*entry)));
    restoreButtonsAfterRedo(toolBefore);
    Refurbish();
}

// The buttons of the phase the restored shape is in, as drawing it left them.
void Form1::restoreButtonsAfterRedo(int32_t toolBefore) {
    if (state.DrawTool != toolBefore && state.DrawTool >= ToolId::Line && state.DrawTool <= ToolId::Arc)
        pressToolButton(state.DrawTool);
    if (state.ShapeClosed) {
        enableOK(false);
        enableOutputs(true);
        enableToolButtons(false);
        enableCancel(true);
    } else {
        enableOutputs(false);
        enableToolButtons(true);
        enableOK(state.VertexCount >= 3 && state.DrawTool != ToolId::Circle);
        enableCancel(state.VertexCount > 0 || (state.DrawTool == ToolId::Circle && state.AnchorX != kNoCentre));
    }
    // An arc taken back before its direction was chosen asks for it again.
    showArcButtons(state.DrawTool == ToolId::Arc && state.ArcState == 3 && state.ArcDirection == 0);
}

void Form1::ToggleMagnifier() {
    if (!magnifier_) magnifier_ = std::make_unique<Magnifier>(host());
    magnifier_->toggle();
}

void Form1::drawEditingMarks(Canvas& c) {
    if (!vertexEditor_->active()) return;
    // Discarded, reopened or taken back meanwhile: editing has ended.
    if (!vertexEditor_->stillOnItsShape()) {
        vertexEditor_->forget();
        return;
    }
    vertexEditor_->drawHandles(c);
}

// The magnifier follows every input and redraw; it is hidden during a
// preview and while the designer is not on screen (the help window's time).
void Form1::afterInput() {
    if (!magnifier_) return;
    magnifier_->update(canvas(), pointer_, Visible() && !previewRunning());
}

}  // namespace framlet
