#pragma once
// What a drawing tool may reach of the designer window: the shape record, the
// canvas, the main toolbar's buttons, the screen size and the two designer
// procedures a tool calls. Tools keep no other link to the window.
#include "designer/DesignerState.h"
#include "platform/Canvas.h"
#include "platform/Host.h"
#include "platform/controls/Toolbar.h"

namespace framlet {

class ToolContext {
public:
    virtual ~ToolContext() = default;
    virtual DesignerState& designerState() = 0;
    virtual Canvas& drawingSurface() = 0;
    virtual Toolbar& mainToolbar() = 0;
    virtual ScreenMetrics screenMetrics() const = 0;
    virtual void DrawOK() = 0;
    virtual void Refurbish() = 0;
};

}  // namespace framlet
