/*
 * Writes a complete form: a fixed header, the declarations, and a Form_Load holding the shape's
 * statements. Each body function opens that procedure after its declarations, and generateFormFile
 * closes it, so the two halves must stay paired. FormFileReader reads the result back and depends
 * on this order.
 */
#include "output/vb/FormFileGenerator.h"

#include "state/DesignerState.h"
#include "output/vb/GeneratorSizes.h"
#include "output/vb/LineTemplates.h"
#include "output/shared/OutlineCoordinates.h"

namespace framlet {

namespace {

void appendPolygonBody(GeneratedText& out, const ShapeSnapshot& shape,
                       const OutlineCoordinates& coordinates) {
    out.addLine(lines::kDeclarePolygonRgn);
    for (std::string_view line : lines::kPointType) out.addLine(line);
    out.addLine("");
    out.addLine(lines::kAlternateConst);
    out.addLine("");
    out.addLine(lines::kPointsComment);
    lines::appendPointsDeclaration(out, shape.VertexCount());
    out.addLine("");
    out.addLine(lines::kFormLoadComment);
    // From here on the lines belong to the procedure; readForm takes the lines above it as
    // declarations only.
    out.addLine(lines::kFormLoad);
    out.addLine("");
    out.addLine("");
    // readForm treats a polygon's colour as stated even when no block is present, so leaving it
    // out means that none was chosen.
    if (shape.ColorChosen) lines::appendColourBlock(out, shape);
    if (!shape.PicturePath.empty()) lines::appendPictureBlock(out, shape.PicturePath);
    out.addLine(lines::kVerticesComment);
    lines::appendVertexLines(out, shape, coordinates, NumberForm::Print);
    out.addLine("");
    out.addLine(lines::kRegionComment);
    lines::appendPolygonRegionCall(out, shape.VertexCount());
}

// The ellipse file never sets a colour, chosen or not.
void appendEllipseBody(GeneratedText& out, const ShapeSnapshot& shape,
                       const OutlineCoordinates& coordinates) {
    // An ellipse needs neither the point type nor the array, as its bounding box goes straight
    // into the region call.
    out.addLine(lines::kDeclareEllipticRgn);
    out.addLine("");
    out.addLine(lines::kFormLoadComment);
    out.addLine(lines::kFormLoad);
    out.addLine("");
    out.addLine("");
    if (!shape.PicturePath.empty()) lines::appendPictureBlock(out, shape.PicturePath);
    lines::appendEllipseRegionCall(out, coordinates.ellipseBox(), NumberForm::Print);
}

}  // namespace

void generateFormFile(const ShapeSnapshot& shape, GeneratedText& out) {
    OutlineCoordinates coordinates(shape);
    bool ellipse = shape.DrawTool == ToolId::Circle;
    out.clear();
    // The reservation uses the same number form as the bodies, so the estimate fits what they
    // write.
    out.reserve(reservedBytes(shape, coordinates, NumberForm::Print, out.drains()));
    for (std::string_view line : lines::kFormHeader) out.addLine(line);
    if (ellipse) appendEllipseBody(out, shape, coordinates);
    else appendPolygonBody(out, shape, coordinates);
    out.addLine("");
    // Ends the Form_Load that either body opened; readForm rejects a form without this line.
    out.addLine(lines::kEndSub);
    out.flush();
}

GeneratedText generateFormFile(const ShapeSnapshot& shape) {
    GeneratedText out;
    generateFormFile(shape, out);
    return out;
}

}  // namespace framlet
