/*
 * Writes one CSS rule for the outline, from the top down into the buffer of out: a comment, the
 * element's size, its background, and last the clip-path. The size covers both the outline and the
 * picture, because clip-path can only show what the element paints. A polygon takes its vertices
 * one by one, an ellipse is worked out from its box, and flush comes once the rule is closed.
 */
#include "output/exports/CssExporter.h"

#include <algorithm>

#include "output/exports/ExportText.h"
#include "output/vb/NumberForms.h"
#include "output/shared/OutlineSummary.h"

namespace framlet {

namespace {

// CSS lets a zero length stand without a unit; other lengths need one.
void pixels(std::string& b, double v) {
    appendNumber(b, v, NumberForm::Trimmed);
    if (v != 0) b += "px";
}

}  // namespace

void generateCss(const ExportOutline& outline, GeneratedText& out) {
    out.clear();
    // A starting size only. The path is allowed four bytes for each of its own, since escaping can
    // lengthen it.
    out.reserve(1024 + outline.picturePath().size() * 4 + (outline.isEllipse() ? 0 : outline.vertexCount() * 24));
    std::string& b = out.buffer();
    b += "/* ";
    appendOutlineSummary(b, outline);
    out.endLine();
    b += "   Pixels from the top-left corner of the background picture";
    if (outline.hasPicture()) {
        b += ", ";
        appendCssCommentText(b, outline.picturePath());
    }
    b += ". */";
    out.endLine();

    b += '.';
    b += kCssWindowClass;
    b += " {";
    out.endLine();
    // The element spans the window from its origin to the outline's far
    // corner (and the picture's), so that nothing of the outline is cut off.
    const ExportOutline::Bounds bounds = outline.bounds();
    // An outline wholly left of or above the origin gives a size of 0, not a negative one, which
    // CSS would reject.
    double right = std::max(bounds.right, 0.0), bottom = std::max(bounds.bottom, 0.0);
    if (outline.hasPicture()) {
        right = std::max(right, double(outline.pictureSize().Width));
        bottom = std::max(bottom, double(outline.pictureSize().Height));
    }
    b += "  width: ";
    pixels(b, right);
    b += ';';
    out.endLine();
    b += "  height: ";
    pixels(b, bottom);
    b += ';';
    out.endLine();
    const std::string colour = outline.colourHex();
    if (!colour.empty()) {
        b += "  background-color: " + colour + ';';
        out.endLine();
    }
    if (outline.hasPicture()) {
        b += "  background-image: url(\"";
        appendCssString(b, fileUri(outline.picturePath()));
        b += "\");";
        out.endLine();
        out.addLine("  background-repeat: no-repeat;");
        out.addLine("  background-position: 0 0;");
    }

    if (outline.isEllipse()) {
        const OutlineCoordinates::Box box = outline.ellipseBox();
        // CSS wants radii and a centre: a box from 10 to 50 across gives radius 20 and centre 30.
        b += "  clip-path: ellipse(";
        pixels(b, (box.X2 - box.X1) / 2);
        b += ' ';
        pixels(b, (box.Y2 - box.Y1) / 2);
        b += " at ";
        pixels(b, (box.X1 + box.X2) / 2);
        b += ' ';
        pixels(b, (box.Y1 + box.Y2) / 2);
        b += ");";
        out.endLine();
    } else {
        b += "  clip-path: polygon(evenodd,";
        // polygon() needs a point; a lone one clips everything away, as an
        // outline without vertices does.
        const size_t count = outline.vertexCount();
        // Runs once even without vertices, writing the point "0 0". The comma goes in before the
        // next point, so the last one has none after it.
        for (size_t i = 0; i < std::max<size_t>(count, 1); ++i) {
            if (i > 0) out.buffer() += ',';
            out.endLine();
            out.buffer() += "    ";
            pixels(out.buffer(), count > 0 ? outline.x(i) : 0.0);
            out.buffer() += ' ';
            pixels(out.buffer(), count > 0 ? outline.y(i) : 0.0);
        }
        out.buffer() += ");";
        out.endLine();
    }
    out.addLine("}");
    out.flush();
}

}  // namespace framlet
