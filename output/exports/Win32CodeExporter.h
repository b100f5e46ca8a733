#pragma once
// The outline as Win32 C: the POINT array and a function that makes the
// region (CreatePolygonRgn with ALTERNATE, or CreateEllipticRgn) and gives
// it to the window with SetWindowRgn; with the picture's path as a wide
// string and a function that loads it.
#include "output/exports/ExportOutline.h"
#include "output/vb/GeneratedText.h"

namespace framlet {

// C99, plain ASCII (strings are escaped), CR LF after each line; one vertex
// to a line. Throws RuntimeError Overflow for a coordinate beyond
// +/-kRegionLimit.
void generateWin32Code(const ExportOutline& outline, GeneratedText& out);

}  // namespace framlet
