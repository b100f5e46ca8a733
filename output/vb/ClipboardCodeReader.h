#pragma once
// The shape that the clipboard code of CopyInClipBoard describes: the block
// of statements (or a whole form's text, copied from a form file).
#include <string_view>

#include "output/vb/ReopenedShape.h"

namespace framlet {

// utf8: the clipboard's text, with any line ends. Throws ShapeTextError
// saying what is missing or cannot be read. Linear in the size of the text.
ReopenedShape readClipboardCode(std::string_view utf8);

}  // namespace framlet
