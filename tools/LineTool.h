#pragma once
// The Line tool: vertices clicked one after another, a rubber band drawn with
// the inverting pen from the last vertex to the pointer, undo with the right
// button, and closing by a long horizontal drag.
#include "tools/PointerInput.h"
#include "tools/ToolContext.h"

namespace framlet {

class LineTool {
public:
    explicit LineTool(ToolContext& designer) : designer_(designer) {}

    // Selects the tool (toolbar button "Line", key L).
    void LineDraw();

    // Canvas events while the tool is selected; pixels.
    void press(const PointerInput& e);
    void move(const PointerInput& e);
    void release(const PointerInput& e);
    // A pointer event of either toolbar; x in twips of the toolbar.
    void toolbarMove(const PointerInput& e);

private:
    void appendVertex(const PointerInput& e);
    void takeBackVertex();

    ToolContext& designer_;
};

}  // namespace framlet
