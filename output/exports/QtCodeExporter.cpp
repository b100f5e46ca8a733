#include "output/exports/QtCodeExporter.h"

#include "output/exports/COutlineNumbers.h"
#include "output/exports/ExportText.h"
#include "output/vb/NumberForms.h"
#include "output/shared/OutlineSummary.h"

namespace framlet {

namespace {

// The scan that fills the vertex table's outline, as the preview does: row y
// is sampled on the line y + 0.5, and an edge's crossing pixel is the first
// whose centre lies at or right of it, ceil(x - 0.5), found exactly in
// doubled units. Edges enter in order of their first row, so the work grows
// with the vertices plus the spans, not with their product.
const char* const kPolygonRegion[] = {
    "QRegion framletWindowRegion()",
    "{",
    "    struct Edge {",
    "        long long x, y, dx, dy;  // upper end, and the way to the lower one",
    "    };",
    "    std::vector<Edge> edges;",
    "    for (int i = 0; i < framletVertexCount; ++i) {",
    "        const int* a = framletOutline[i];",
    "        const int* b = framletOutline[i + 1 < framletVertexCount ? i + 1 : 0];",
    "        if (a[1] == b[1]) continue;",
    "        if (a[1] > b[1]) std::swap(a, b);",
    "        edges.push_back({a[0], a[1], (long long)b[0] - a[0], (long long)b[1] - a[1]});",
    "    }",
    "    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y < r.y; });",
    "    std::vector<QRect> rects;",
    "    std::vector<const Edge*> active;",
    "    std::vector<long long> crossings;",
    "    size_t next = 0;",
    "    for (long long y = edges.empty() ? 0 : edges.front().y; next < edges.size() || !active.empty(); ++y) {",
    "        if (active.empty()) y = std::max(y, edges[next].y);",
    "        while (next < edges.size() && edges[next].y == y) active.push_back(&edges[next++]);",
    "        crossings.clear();",
    "        for (const Edge* e : active) {",
    "            const long long v = (2 * (y - e->y) + 1) * e->dx - e->dy, d = 2 * e->dy;",
    "            crossings.push_back(e->x + (v > 0 ? (v + d - 1) / d : -(-v / d)));",
    "        }",
    "        active.erase(std::remove_if(active.begin(), active.end(),",
    "                                    [y](const Edge* e) { return e->y + e->dy == y + 1; }),",
    "                     active.end());",
    "        std::sort(crossings.begin(), crossings.end());",
    "        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {",
    "            const int x0 = int(crossings[i]), x1 = int(crossings[i + 1]);",
    "            if (x0 == x1) continue;",
    "            if (!rects.empty() && rects.back().y() == y && rects.back().x() + rects.back().width() == x0)",
    "                rects.back().setWidth(x1 - rects.back().x());",
    "            else",
    "                rects.push_back(QRect(x0, int(y), x1 - x0, 1));",
    "        }",
    "    }",
    "    QRegion region;",
    "    region.setRects(rects.data(), int(rects.size()));",
    "    return region;",
    "}",
};

// The pixels whose centres lie strictly inside the ellipse inscribed in the
// box, row by row, with the preview's exact test in doubled units. The box is
// kept within +/-kEllipseLimit, so the products stay below 2^62 and the test
// needs no wider type than long long, on any compiler.
constexpr int32_t kEllipseLimit = 1 << 14;
const char* const kEllipseRegion[] = {
    "QRegion framletWindowRegion()",
    "{",
    "    const long long l = std::min(framletEllipseBox[0], framletEllipseBox[2]);",
    "    const long long r = std::max(framletEllipseBox[0], framletEllipseBox[2]);",
    "    const long long t = std::min(framletEllipseBox[1], framletEllipseBox[3]);",
    "    const long long b = std::max(framletEllipseBox[1], framletEllipseBox[3]);",
    "    const long long w = r - l, h = b - t;",
    "    std::vector<QRect> rects;",
    "    for (long long y = t; w > 0 && y < b; ++y) {",
    "        // Doubled coordinates about the centre: inside when X^2 h^2 < w^2 (h^2 - Y^2).",
    "        const long long Y = 2 * y + 1 - (t + b), rhs = w * w * (h * h - Y * Y);",
    "        const auto inside = [&](long long X) { return X * X * h * h < rhs; };",
    "        long long X = (w + 1) & 1;  // X has the parity of w + 1",
    "        if (!inside(X)) continue;",
    "        long long step = 2;",
    "        while (inside(X + step)) step *= 2;",
    "        for (; step >= 2; step /= 2)",
    "            if (inside(X + step)) X += step;",
    "        rects.push_back(QRect(int((l + r - 1 - X) / 2), int(y), int(X + 1), 1));",
    "    }",
    "    QRegion region;",
    "    region.setRects(rects.data(), int(rects.size()));",
    "    return region;",
    "}",
};

void addLines(GeneratedText& out, const char* const* lines, size_t count) {
    for (size_t i = 0; i < count; ++i) out.addLine(lines[i]);
}

}  // namespace

void generateQtCode(const ExportOutline& outline, GeneratedText& out) {
    out.clear();
    out.reserve(4096 + outline.picturePath().size() * 8 + (outline.isEllipse() ? 0 : outline.vertexCount() * 20));
    std::string& b = out.buffer();
    b += "// ";
    appendOutlineSummary(b, outline);
    out.endLine();
    out.addLine("// Pixels from the top-left corner of the background picture; the window shows");
    out.addLine("// the picture at its origin. framletApplyWindowShape(window) clips the window.");
    out.addLine("#include <QColor>");
    out.addLine("#include <QPalette>");
    out.addLine("#include <QPixmap>");
    out.addLine("#include <QRect>");
    out.addLine("#include <QRegion>");
    out.addLine("#include <QString>");
    out.addLine("#include <QWidget>");
    out.addLine("");
    out.addLine("#include <algorithm>");
    out.addLine("#include <utility>");
    out.addLine("#include <vector>");
    out.addLine("");
    out.addLine("namespace {");
    out.addLine("");

    if (outline.isEllipse()) {
        const OutlineCoordinates::Box box = outline.ellipseBox();
        out.addLine("// Left, top, right, bottom; right and bottom lie outside.");
        b += "const long long framletEllipseBox[4] = {";
        appendCBoxNumbers(b, box, kEllipseLimit);
        b += "};";
        out.endLine();
    } else {
        const size_t count = outline.vertexCount();
        b += "const int framletVertexCount = ";
        appendNumber(b, int64_t(count), NumberForm::Trimmed);
        b += ';';
        out.endLine();
        b += "const int framletOutline[][2] = {";
        out.endLine();
        if (count == 0) out.addLine("    {0, 0},  // no vertex; an array cannot be empty");
        appendCVertexRows(out, outline, /*commaAfterLast=*/true);
        out.addLine("};");
    }
    if (outline.hasPicture()) {
        out.addLine("");
        out.addLine("// The background picture, as UTF-8.");
        b += "const char framletPicturePath[] = \"";
        appendCNarrowString(b, outline.picturePath());
        b += "\";";
        out.endLine();
    }
    out.addLine("");
    out.addLine("}  // namespace");
    out.addLine("");
    out.addLine("// The window's pixels: those whose centres lie inside the outline.");
    if (outline.isEllipse()) {
        addLines(out, kEllipseRegion, std::size(kEllipseRegion));
    } else {
        addLines(out, kPolygonRegion, std::size(kPolygonRegion));
    }
    out.addLine("");
    out.addLine("void framletApplyWindowShape(QWidget* window)");
    out.addLine("{");
    const std::string colour = outline.colourHex();
    if (!colour.empty() || outline.hasPicture()) {
        out.addLine("    QPalette palette = window->palette();");
        if (!colour.empty()) {
            b += "    palette.setColor(window->backgroundRole(), QColor(\"" + colour + "\"));";
            out.endLine();
        }
        if (outline.hasPicture()) {
            out.addLine("    const QPixmap picture(QString::fromUtf8(framletPicturePath));");
            out.addLine("    if (!picture.isNull()) palette.setBrush(window->backgroundRole(), picture);");
        }
        out.addLine("    window->setPalette(palette);");
        out.addLine("    window->setAutoFillBackground(true);");
    }
    out.addLine("    window->setMask(framletWindowRegion());");
    out.addLine("}");
    out.flush();
}

}  // namespace framlet
