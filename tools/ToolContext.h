#pragma once
// What a drawing tool may reach of the designer window: the shape record, the
// canvas, the screen size, and a few verbs on the window's buttons and
// procedures. Tools keep no other link to the window and never see a widget.
#include <cstdint>
#include <string>

#include "platform/Canvas.h"
#include "platform/Host.h"
#include "state/DesignerState.h"

namespace framlet {

class ToolContext {
public:
    virtual ~ToolContext() = default;
    virtual DesignerState& designerState() = 0;
    virtual Canvas& drawingSurface() = 0;
    virtual ScreenMetrics screenMetrics() const = 0;

    // The tool buttons: this tool's shown pressed and the others released;
    // or this one only released.
    virtual void pressToolButton(int32_t toolId) = 0;
    virtual void releaseToolButton(int32_t toolId) = 0;
    // The four tool buttons, the three output buttons (preview, copy,
    // build), and OK (close the shape) and Cancel (discard it).
    virtual void enableToolButtons(bool enabled) = 0;
    virtual void enableOutputs(bool enabled) = 0;
    virtual void enableOK(bool enabled) = 0;
    virtual void enableCancel(bool enabled) = 0;

    // A modal question in the program's style; returns a MsgBoxResult.
    virtual int ask(const std::string& question, int style) = 0;

    // The Arc tool's three buttons on the canvas: 1 clockwise, 2
    // counter-clockwise, 3 more settings. Positions in canvas pixels.
    virtual void moveArcButton(int which, double left, double top) = 0;
    virtual void showArcButtons(bool visible) = 0;
    // The arc options dialog, modal; its OK comes back through the Arc tool.
    virtual void showArcOptions() = 0;

    // Ends an arc under way, keeping its last point (the Line and FreeHand
    // selectors call this).
    virtual void endArc() = 0;

    virtual void DrawOK() = 0;
    virtual void Refurbish() = 0;
};

}  // namespace framlet
