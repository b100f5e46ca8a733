#pragma once
// One drawing tool: the designer keeps one of these active (the one DrawTool
// names) and forwards its canvas events to it without knowing which it is.
#include <cstdint>

#include "platform/Canvas.h"
#include "tools/PointerInput.h"
#include "tools/ToolContext.h"

namespace framlet {

class Tool {
public:
    explicit Tool(ToolContext& designer) : designer_(designer) {}
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    // The DrawTool value of this tool; 0 for the placeholder that stands in
    // before start-up has chosen one.
    virtual int32_t id() const = 0;

    // The toolbar button or letter that selects the tool.
    virtual void select() {}
    // Canvas events (pixels), after the designer's shared bookkeeping.
    virtual void press(const PointerInput&) {}
    virtual void move(const PointerInput&) {}
    virtual void release(const PointerInput&) {}
    // A pointer event of either toolbar (x in twips of the toolbar).
    virtual void toolbarMove(const PointerInput&) {}
    // A left double-click on an open shape.
    virtual void doubleClick() {}
    // The tool's part of the full redraw, drawn over picture and grid.
    virtual void redrawMarks(Canvas& canvas) = 0;
    // The shape is about to be closed (before its closing edge is drawn),
    // or has just been discarded.
    virtual void beforeClose() {}
    virtual void shapeDiscarded() {}

protected:
    ToolContext& designer() const { return designer_; }
    DesignerState& state() const { return designer_.designerState(); }
    Canvas& canvas() const { return designer_.drawingSurface(); }

private:
    ToolContext& designer_;
};

}  // namespace framlet
