// Mouse input on the canvas and the toolbars, handed to the current tool.
#include "designer/Form1.h"
#include "platform/Numeric.h"

namespace framlet {

void Form1::Form_MouseDown(int button, int shift, float x, float y) {
    // Shared by every tool; the middle button leaves the flag alone.
    if (button == Button::Left) state.LeftPressed = true;
    else if (button == Button::Right) state.LeftPressed = false;
    forwardToTool(&Tool::press, PointerInput{button, shift, x, y});
}

void Form1::Form_MouseMove(int button, int shift, float x, float y) {
    // The readout runs first, for every tool and also on a closed shape.
    const float readoutY = y - static_cast<float>(state.CanvasTop) - 6.0f;
    readoutLabel().setCaption(std::to_string(state.VertexCount) + ":" + singleToString(x) + ":" +
                              singleToString(readoutY));
    forwardToTool(&Tool::move, PointerInput{button, shift, x, y});
}

void Form1::Form_MouseUp(int button, int shift, float x, float y) {
    forwardToTool(&Tool::release, PointerInput{button, shift, x, y});
}

// Over either toolbar the Line tool's band runs along the top of the canvas.
void Form1::Toolbar1_MouseMove(int button, int shift, float x, float y) {
    activeTool().toolbarMove(PointerInput{button, shift, x, y});
    canvasChanged();
}

}  // namespace framlet
