#pragma once
// The outline as a CSS rule: an element at the window's origin, clipped with
// clip-path: polygon(evenodd, ...) or ellipse(...) in pixels of the form
// file's coordinates, with the window's colour and picture as its background.
#include "output/exports/ExportOutline.h"
#include "output/vb/GeneratedText.h"

namespace framlet {

// The class the rule styles.
inline constexpr const char* kCssWindowClass = "framlet-window";

// UTF-8, CR LF after each line; one vertex to a line.
void generateCss(const ExportOutline& outline, GeneratedText& out);

}  // namespace framlet
