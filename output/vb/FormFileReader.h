#pragma once
// The shape a Visual Basic form file holds in its Form_Load: the file that
// BuildCode writes, or any form whose Form_Load has the same statements.
#include <string_view>

#include "output/vb/ReopenedShape.h"

namespace framlet {

// bytes: the file as read, with any line ends: UTF-8 when it starts with a
// byte-order mark or is well-formed UTF-8 with characters beyond ASCII,
// code page 936 otherwise. Throws ShapeTextError saying what is
// missing or cannot be read. Linear in the size of the file.
ReopenedShape readFormFile(std::string_view bytes);

// The same for the form's text already in UTF-8 (a form pasted as text).
ReopenedShape readFormText(std::string_view utf8);

// Whether the line is the first line of the Form_Load procedure.
bool isFormLoadLine(std::string_view line);

}  // namespace framlet
