#pragma once
// The Line tool: vertices clicked one after another, a rubber band drawn with
// the inverting pen from the last vertex to the pointer, undo with the right
// button, and closing by a long horizontal drag.
#include "tools/ChainTool.h"

namespace framlet {

class LineTool : public ChainTool {
public:
    using ChainTool::ChainTool;

    int32_t id() const override { return ToolId::Line; }
    // LineDraw: the toolbar button "Line", key L.
    void select() override;
    void press(const PointerInput& e) override;
    void move(const PointerInput& e) override;
    void release(const PointerInput& e) override;
    void toolbarMove(const PointerInput& e) override;
    void doubleClick() override { designer().DrawOK(); }
    void redrawMarks(Canvas& canvas) override;
    void beforeClose() override;

private:
    void addClickedVertex(const PointerInput& e);
    void takeBackVertex();
};

}  // namespace framlet
