/*
 * Writes a shape as bare statements into a GeneratedText. The Circle tool selects the ellipse text
 * and any other tool the polygon text; both take their numbers from one OutlineCoordinates built
 * from the snapshot.
 */
#include "output/vb/ClipboardCodeGenerator.h"

#include "state/DesignerState.h"
#include "output/vb/GeneratorSizes.h"
#include "output/vb/LineTemplates.h"
#include "output/shared/OutlineCoordinates.h"

namespace framlet {

namespace {

// The polygon text carries no colour, chosen or not.
void appendPolygon(GeneratedText& out, const ShapeSnapshot& shape, const OutlineCoordinates& coordinates) {
    out.addLine("");
    out.addLine(lines::kAlternateConst);
    out.addLine("");
    out.addLine(lines::kPointsComment);
    // The array declaration and the region call below take the same count as the vertex lines
    // between them; a different count in one would make the statements disagree.
    lines::appendPointsDeclaration(out, shape.VertexCount());
    out.addLine("");
    if (!shape.PicturePath.empty()) lines::appendPictureBlock(out, shape.PicturePath);
    out.addLine(lines::kVerticesComment);
    // Signed form: unlike the file, no blank ends a vertex line.
    lines::appendVertexLines(out, shape, coordinates, NumberForm::Signed);
    out.addLine("");
    out.addLine(lines::kRegionComment);
    lines::appendPolygonRegionCall(out, shape.VertexCount());
}

void appendEllipse(GeneratedText& out, const ShapeSnapshot& shape, const OutlineCoordinates& coordinates) {
    out.addLine("");
    out.addLine("");
    out.addLine("");
    // readClipboardCode marks the colour as stated for an ellipse only, so this condition and that
    // reader must change together.
    if (shape.ColorChosen) lines::appendColourBlock(out, shape);
    if (!shape.PicturePath.empty()) lines::appendPictureBlock(out, shape.PicturePath);
    lines::appendEllipseRegionCall(out, coordinates.ellipseBox(), NumberForm::Trimmed);
}

}  // namespace

void generateClipboardCode(const ShapeSnapshot& shape, GeneratedText& out) {
    OutlineCoordinates coordinates(shape);
    bool ellipse = shape.DrawTool == ToolId::Circle;
    out.clear();
    out.reserve(reservedBytes(shape, coordinates, NumberForm::Signed, out.drains()));
    if (ellipse) appendEllipse(out, shape, coordinates);
    else appendPolygon(out, shape, coordinates);
    // Flushing comes last, so that a draining out passes on its final lines too.
    out.flush();
}

GeneratedText generateClipboardCode(const ShapeSnapshot& shape) {
    GeneratedText out;
    generateClipboardCode(shape, out);
    return out;
}

}  // namespace framlet
