#include "output/exports/Win32CodeExporter.h"

#include <algorithm>

#include "output/exports/COutlineNumbers.h"
#include "output/exports/ExportText.h"
#include "output/vb/NumberForms.h"
#include "output/shared/OutlineSummary.h"
#include "platform/Region.h"

namespace framlet {

void generateWin32Code(const ExportOutline& outline, GeneratedText& out) {
    out.clear();
    out.reserve(2048 + outline.picturePath().size() * 12 + (outline.isEllipse() ? 0 : outline.vertexCount() * 20));
    std::string& b = out.buffer();
    b += "/* ";
    appendOutlineSummary(b, outline);
    out.endLine();
    out.addLine("   Pixels from the top-left corner of the background picture; the window shows");
    out.addLine("   the picture at its origin. FramletApplyWindowShape(window) clips the window. */");
    out.addLine("#include <windows.h>");
    out.addLine("");

    const size_t count = outline.vertexCount();
    if (!outline.isEllipse()) {
        b += "#define FRAMLET_VERTEX_COUNT ";
        appendNumber(b, int64_t(count), NumberForm::Trimmed);
        out.endLine();
        out.addLine("");
        out.addLine("static const POINT framletOutline[] = {");
        if (count == 0) out.addLine("    {0, 0} /* no vertex; an array cannot be empty */");
        appendCVertexRows(out, outline, /*commaAfterLast=*/false);
        out.addLine("};");
        out.addLine("");
    }
    if (outline.hasPicture()) {
        out.addLine("/* The background picture. */");
        b += "static const WCHAR framletPicturePath[] = L\"";
        appendCWideString(b, outline.picturePath());
        b += "\";";
        out.endLine();
        out.addLine("");
        out.addLine("/* The picture as a bitmap, for the window to draw at its origin; NULL when it");
        out.addLine("   cannot be loaded. */");
        out.addLine("HBITMAP FramletLoadPicture(void)");
        out.addLine("{");
        out.addLine("    return (HBITMAP)LoadImageW(NULL, framletPicturePath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);");
        out.addLine("}");
        out.addLine("");
    }
    if (outline.shape().ColorChosen) {
        const ShapeSnapshot& shape = outline.shape();
        out.addLine("/* The window's background colour. */");
        b += "#define FRAMLET_BACK_COLOR RGB(";
        appendNumber(b, int64_t(std::clamp(shape.BackRed, 0, 255)), NumberForm::Trimmed);
        b += ", ";
        appendNumber(b, int64_t(std::clamp(shape.BackGreen, 0, 255)), NumberForm::Trimmed);
        b += ", ";
        appendNumber(b, int64_t(std::clamp(shape.BackBlue, 0, 255)), NumberForm::Trimmed);
        b += ')';
        out.endLine();
        out.addLine("");
    }
    out.addLine("/* Clips the window to the outline; once given, the region belongs to the");
    out.addLine("   system. FALSE when the region cannot be made or given. */");
    out.addLine("BOOL FramletApplyWindowShape(HWND window)");
    out.addLine("{");
    if (outline.isEllipse()) {
        const OutlineCoordinates::Box box = outline.ellipseBox();
        b += "    HRGN region = CreateEllipticRgn(";
        appendCBoxNumbers(b, box, kRegionLimit);
        b += ");";
        out.endLine();
    } else {
        out.addLine("    HRGN region = CreatePolygonRgn(framletOutline, FRAMLET_VERTEX_COUNT, ALTERNATE);");
    }
    out.addLine("    if (region == NULL) return FALSE;");
    out.addLine("    if (!SetWindowRgn(window, region, TRUE)) {");
    out.addLine("        DeleteObject(region);");
    out.addLine("        return FALSE;");
    out.addLine("    }");
    out.addLine("    return TRUE;");
    out.addLine("}");
    out.flush();
}

}  // namespace framlet
