/*
 * Appends one sentence about the outline to the caller's string; what is already in the string
 * stays, and only a polygon gets a count.
 */
#include "output/shared/OutlineSummary.h"

#include "output/vb/NumberForms.h"

namespace framlet {

void appendOutlineSummary(std::string& b, const ExportOutline& outline) {
    b += "Window outline drawn with Framlet: ";
    if (outline.isEllipse()) {
        b += "an ellipse.";
    } else {
        appendNumber(b, int64_t(outline.vertexCount()), NumberForm::Trimmed);
        b += " vertices, filled even-odd.";
    }
}

}  // namespace framlet
