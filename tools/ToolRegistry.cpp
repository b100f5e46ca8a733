/*
 * Builds one object per drawing tool, all sharing one ToolContext, and finds a tool by asking each
 * for its id.
 */
#include "tools/ToolRegistry.h"

#include "tools/CircleTool.h"
#include "tools/FreeHandTool.h"
#include "tools/LineTool.h"

namespace framlet {

namespace {

class NoTool : public ChainTool {
public:
    using ChainTool::ChainTool;
    int32_t id() const override { return 0; }
};

}  // namespace

ToolRegistry::ToolRegistry(ToolContext& designer) : none_(std::make_unique<NoTool>(designer)) {
    tools_.push_back(std::make_unique<LineTool>(designer));
    tools_.push_back(std::make_unique<FreeHandTool>(designer));
    tools_.push_back(std::make_unique<CircleTool>(designer));
    auto arc = std::make_unique<ArcTool>(designer);
    // Taken before the move empties arc; the tool itself stays put when the vector grows.
    arc_ = arc.get();
    tools_.push_back(std::move(arc));
}

ToolRegistry::~ToolRegistry() = default;

Tool& ToolRegistry::byId(int32_t id) {
    for (const auto& tool : tools_)
        if (tool->id() == id) return *tool;
    // Reached for every unmatched id, not just 0.
    return *none_;
}

}  // namespace framlet
