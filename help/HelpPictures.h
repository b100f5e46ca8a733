#pragma once
// The help window's own pictures, drawn in the program's colours.
#include "platform/Control.h"
#include "platform/Picture.h"

namespace framlet::HelpPictures {

constexpr int kShapedWindowWidth = 71;
constexpr int kShapedWindowHeight = 42;

// Image1: a window cut to an outline with an arrow, as the designer makes them.
Picture shapedWindow();
// The window's icon, a question mark on a shaped window, size × size pixels
// (32 for the window manager, 16 for our own title bar).
Picture windowIcon(int size = 32);
// The cross on the title bar's close box.
Picture closeCross();
// The pointer over the author link: a pointing hand, hot spot at the fingertip.
MousePointer linkPointer();

}  // namespace framlet::HelpPictures
