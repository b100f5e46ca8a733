#pragma once
// The designer's drawing tools, one object each, found by their DrawTool
// value. A new tool is one class and one line in the registry's constructor.
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/ArcTool.h"
#include "tools/Tool.h"

namespace framlet {

class ToolRegistry {
public:
    explicit ToolRegistry(ToolContext& designer);
    ~ToolRegistry();

    // The tool with this DrawTool value. Before start-up has chosen one
    // (DrawTool 0) a placeholder answers: it draws the chain and ignores input.
    Tool& byId(int32_t id);
    // The Arc tool, whose buttons and options the designer wires to it.
    ArcTool& arc() { return *arc_; }

private:
    std::vector<std::unique_ptr<Tool>> tools_;
    std::unique_ptr<Tool> none_;
    ArcTool* arc_ = nullptr;
};

}  // namespace framlet
