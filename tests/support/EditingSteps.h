#pragma once
// Vertex editing and redo in the headless designer: the full redraw that
// the canvas must equal (with the handles while editing), and gestures.
#include <vector>

#include "designer/EditHistory.h"
#include "designer/VertexEditor.h"
#include "support/DesignerHarness.h"

namespace framlet::testing {

inline std::vector<POINTAPI> outlineOf(const DesignerState& s) {
    return {s.Vertices.begin(), s.Vertices.begin() + s.VertexCount};
}

// What a full redraw of the designer's state draws, on a second designer;
// while the first is editing, the second edits too and draws the handles.
inline Image redrawOf(DesignerHarness& d) {
    const ScreenMetrics screen = d.host.screen();
    DesignerHarness mirror(screen.widthPixels(), screen.heightPixels());
    mirror.form.state = d.form.state;
    mirror.form.Check2->setValue(d.form.Check2->Value());
    if (d.form.vertexEditor().active()) mirror.form.vertexEditor().begin();
    mirror.form.Refurbish();
    return mirror.pixels();
}

inline ::testing::AssertionResult showsItsFullRedraw(DesignerHarness& d, const std::string& name) {
    return sameImage(d.pixels(), redrawOf(d), d.canvas().width(), d.canvas().height(), name);
}

// A drag of the handle at `from` to `to`, through one move between.
inline void dragVertex(DesignerHarness& d, POINTAPI from, POINTAPI to, int shift = 0) {
    d.form.dispatchMouseMove(0, shift, static_cast<float>(from.X), static_cast<float>(from.Y));
    d.form.dispatchMouseDown(Button::Left, shift, static_cast<float>(from.X), static_cast<float>(from.Y));
    const float midX = (from.X + to.X) / 2.0f, midY = (from.Y + to.Y) / 2.0f;
    d.form.dispatchMouseMove(Button::Left, shift, midX, midY);
    d.form.dispatchMouseMove(Button::Left, shift, static_cast<float>(to.X), static_cast<float>(to.Y));
    d.form.dispatchMouseUp(Button::Left, shift, static_cast<float>(to.X), static_cast<float>(to.Y));
}

inline void redo(DesignerHarness& d) { d.key('Y', Shift::Ctrl); }

}  // namespace framlet::testing
