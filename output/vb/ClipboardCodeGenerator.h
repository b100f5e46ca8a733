#pragma once
// The clipboard code: the statements that give a form of the user's own the
// traced shape, without the form file's header, declarations or procedure frame
// (the user's project has those).
#include "output/vb/GeneratedText.h"
#include "output/shared/ShapeSnapshot.h"

namespace framlet {

// The text starts with an empty line (polygon) or three (ellipse) and has CR LF
// after every line, the last included. Its text() goes to the clipboard as is.
// A colour is written only for an ellipse, a picture for both.
GeneratedText generateClipboardCode(const ShapeSnapshot& shape);
// The same into out, which may reuse its buffer or drain the lines as they come.
void generateClipboardCode(const ShapeSnapshot& shape, GeneratedText& out);

}  // namespace framlet
