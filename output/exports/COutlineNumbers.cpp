/*
 * Writes vertices and ellipse boxes as C integers, passing each number through
 * ExportOutline::whole, which rounds it and checks its limit before it is appended.
 */
#include "output/exports/COutlineNumbers.h"

#include "output/vb/NumberForms.h"
#include "platform/Region.h"

namespace framlet {

namespace {

void whole(std::string& b, double v, int32_t limit) {
    appendNumber(b, int64_t(ExportOutline::whole(v, limit)), NumberForm::Trimmed);
}

}  // namespace

// The vertices (0, 0) and (10, 5) give "{0, 0}," and "{10, 5}". An Overflow leaves the row begun
// so far in out.
void appendCVertexRows(GeneratedText& out, const ExportOutline& outline, bool commaAfterLast) {
    const size_t count = outline.vertexCount();
    for (size_t i = 0; i < count; ++i) {
        std::string& v = out.buffer();
        v += "    {";
        whole(v, outline.x(i), kRegionLimit);
        v += ", ";
        whole(v, outline.y(i), kRegionLimit);
        v += commaAfterLast || i + 1 < count ? "}," : "}";
        out.endLine();
    }
}

void appendCBoxNumbers(std::string& b, const OutlineCoordinates::Box& box, int32_t limit) {
    whole(b, box.X1, limit);
    b += ", ";
    whole(b, box.Y1, limit);
    b += ", ";
    whole(b, box.X2, limit);
    b += ", ";
    whole(b, box.Y2, limit);
}

}  // namespace framlet
