#pragma once
// The program's own pictures: the 24 x 23 toolbar images by image key, drawn
// on the image list's mask colour, and the canvas cursor.
#include <string>
#include <vector>

#include "platform/Control.h"
#include "platform/Picture.h"

namespace framlet::ToolbarIcons {

constexpr int kWidth = 24;
constexpr int kHeight = 23;
// Pixels of this colour (0x00RRGGBB as stored, RGB(192, 192, 192)) are transparent.
constexpr uint32_t kMaskPixel = 0xFFC0C0C0u;

// "Open", "Arc", "Color", "Copy", "Line", "Help", "Preview", "FreeHand",
// "Build", "Wrong", "Right", "Circle", "Exit".
const std::vector<std::string>& keys();
// An empty picture for a key that has no image.
Picture icon(const std::string& key);
// The cross-hair pointer over the canvas, hot spot at its centre.
MousePointer canvasCursor();
// The window icon: a shaped window outline.
Picture programIcon(int size = 32);

}  // namespace framlet::ToolbarIcons
