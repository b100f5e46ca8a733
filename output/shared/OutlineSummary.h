#pragma once
// The sentence every exported file opens with, inside its own comment
// syntax, so that all of them name the outline alike.
#include <string>

#include "output/exports/ExportOutline.h"

namespace framlet {

// "Window outline drawn with Framlet: an ellipse." or "...: 5 vertices,
// filled even-odd."
void appendOutlineSummary(std::string& b, const ExportOutline& outline);

}  // namespace framlet
