#include "platform/DialogRow.h"

namespace framlet {

Font dialogFont() { return Font{"宋体", 9.0, false, false, false, 134}; }
Font dialogButtonFont() { return Font{"宋体", 12.0, false, false, false, 134}; }

ControlSpec dialogRow(ControlKind kind, const char* name, const char* container, int left, int top, int width,
                      int height, const char* text, int maxLength) {
    ControlSpec s = controlRow(kind, name, container, left, top, width, height, text);
    s.maxLength = maxLength;
    s.font = dialogFont();
    return s;
}

}  // namespace framlet
