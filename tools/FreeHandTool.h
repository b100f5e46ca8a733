#pragma once
// The FreeHand tool: while the left button alone is held, every reported move
// adds one vertex and the segment to it. Strokes continue the shape's one
// chain; a right click takes back the last stroke.
#include "tools/ChainTool.h"

namespace framlet {

class FreeHandTool : public ChainTool {
public:
    using ChainTool::ChainTool;

    int32_t id() const override { return ToolId::FreeHand; }
    // FreeDraw: the toolbar button "FreeHand", key F.
    void select() override;
    void press(const PointerInput& e) override;
    void move(const PointerInput& e) override;
    void release(const PointerInput& e) override;
    void doubleClick() override { designer().DrawOK(); }

private:
    void takeBackStroke();
};

}  // namespace framlet
