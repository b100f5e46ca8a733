#pragma once
// The outline's numbers as the Qt and the Win32 code write them: C integers,
// rounded as the form file's numbers are (ExportOutline::whole).
#include <cstdint>
#include <string>

#include "output/exports/ExportOutline.h"
#include "output/vb/GeneratedText.h"

namespace framlet {

// "    {x, y}," a line for every vertex, for an array of pairs; the last
// line without its comma unless commaAfterLast. Throws RuntimeError
// Overflow beyond +/-kRegionLimit.
void appendCVertexRows(GeneratedText& out, const ExportOutline& outline, bool commaAfterLast);

// "X1, Y1, X2, Y2" of the ellipse's box, each within +/-limit (RuntimeError
// Overflow beyond).
void appendCBoxNumbers(std::string& b, const OutlineCoordinates::Box& box, int32_t limit);

}  // namespace framlet
