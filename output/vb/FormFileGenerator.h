#pragma once
// The Visual Basic 5.0 form file: a borderless, maximised Form1 whose Form_Load
// clips it to the shape with SetWindowRgn, after setting its colour and
// loading its picture where the designer has them.
#include "output/vb/GeneratedText.h"
#include "output/shared/ShapeSnapshot.h"

namespace framlet {

// The file's lines in UTF-8, CR LF after each. Writing converts them to code
// page 936. A polygon gives 44 + 2 x VertexCount lines (+3 with a colour, +3
// with a picture), an ellipse 31 (+3 with a picture). Throws RuntimeError
// (Overflow) only for an offset text whose number cannot be read.
GeneratedText generateFormFile(const ShapeSnapshot& shape);
// The same into out: a reused buffer, or one whose drain takes the lines as
// they come, such as the file being written. An exception from the drain ends
// the generation.
void generateFormFile(const ShapeSnapshot& shape, GeneratedText& out);

}  // namespace framlet
