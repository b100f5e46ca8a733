#pragma once
// The outline as Qt C++: the vertex table (or the ellipse's box), a function
// that builds the window's QRegion and one that applies it with setMask,
// with the window's colour and picture as its background.
//
// QRegion's own polygon and ellipse constructors follow X11's pixel rule,
// which also takes in pixels an edge merely passes through; the generated
// function takes the pixels whose centres lie inside (even-odd), leaving the
// right and bottom boundary out, so that the window gets exactly the pixels
// the designer's preview showed.
#include "output/exports/ExportOutline.h"
#include "output/vb/GeneratedText.h"

namespace framlet {

// UTF-8 but plain ASCII (strings are escaped), CR LF after each line; one
// vertex to a line. Throws RuntimeError Overflow for a coordinate beyond
// +/-kRegionLimit (+/-2^14 for the ellipse box).
void generateQtCode(const ExportOutline& outline, GeneratedText& out);

}  // namespace framlet
