#pragma once
// The designer window's controls and toolbar buttons as designed.
#include <vector>

#include "platform/ControlTable.h"

namespace framlet::Form1Layout {

// The face colour of the toolbar and of the boxes it hosts.
constexpr Color kButtonFace = RGB(240, 240, 240);
// The system colour "application workspace", the canvas's design fore colour.
constexpr Color kApplicationWorkspace = RGB(171, 171, 171);

const std::vector<ControlSpec>& controls();
const std::vector<ToolbarButtonSpec>& toolbar1Buttons();
const std::vector<ToolbarButtonSpec>& toolbar2Buttons();

}  // namespace framlet::Form1Layout
