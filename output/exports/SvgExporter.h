#pragma once
// The outline as an SVG drawing: one even-odd path (or an ellipse) filled
// with the window's colour, and the background picture clipped to it, in the
// form file's coordinates, so the drawing's origin is the window's.
#include "output/exports/ExportOutline.h"
#include "output/vb/GeneratedText.h"

namespace framlet {

// UTF-8, CR LF after each line; the vertices one to a line, so a drained
// text holds a piece at a time however large the shape.
void generateSvg(const ExportOutline& outline, GeneratedText& out);

}  // namespace framlet
