#pragma once
// Rows of the small option dialogs: every control in the plain 9-point face,
// the buttons that carry the dialog's answer in the larger one.
#include "platform/ControlTable.h"
#include "platform/Font.h"

namespace framlet {

Font dialogFont();
Font dialogButtonFont();

// A row in the dialog face; maxLength limits a text box's text.
ControlSpec dialogRow(ControlKind kind, const char* name, const char* container, int left, int top, int width,
                      int height, const char* text = "", int maxLength = 0);

}  // namespace framlet
