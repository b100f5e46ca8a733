#include "output/vb/LineTemplates.h"

#include <cstring>
#include <utility>

#include "output/vb/VbStringLiteral.h"

namespace framlet::lines {

void appendPointsDeclaration(GeneratedText& out, int32_t vertexCount) {
    std::string& b = out.buffer();
    b.append("Dim Points(");
    appendNumber(b, vertexCount, NumberForm::Trimmed);
    b.append(") As POINTAPI");
    out.endLine();
}

namespace {

constexpr std::string_view kVertexIndent = "    Points(";

// The vertex index in trimmed form, counted up in place: converting every
// index anew would make the digits of a million indices most of the work.
class IndexDigits {
public:
    std::string_view digits() const { return {digits_ + start_, sizeof digits_ - start_}; }
    void next() {
        for (size_t i = sizeof digits_; i-- > start_;) {
            if (digits_[i] != '9') {
                ++digits_[i];
                return;
            }
            digits_[i] = '0';
        }
        digits_[--start_] = '1';
    }

private:
    char digits_[20] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                        '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
    size_t start_ = sizeof digits_ - 1;
};

// The pair of lines of one vertex, composed on the stack and appended at once:
// this runs for every vertex, a million times for a large freehand shape.
template <class Coordinate>
void appendVertexPair(std::string& b, std::string_view index, Coordinate x, Coordinate y, NumberForm form) {
    char lines[2 * (kVertexIndent.size() + 20 + 5 + kMaxNumberChars + 2)];
    char* p = lines;
    for (auto [axis, value] : {std::pair{'X', x}, std::pair{'Y', y}}) {
        std::memcpy(p, kVertexIndent.data(), kVertexIndent.size());
        p += kVertexIndent.size();
        std::memcpy(p, index.data(), index.size());
        p += index.size();
        std::memcpy(p, ").X =", 5);
        p[2] = axis;
        p = writeNumber(p + 5, value, form);
        *p++ = '\r';
        *p++ = '\n';
    }
    b.append(lines, p);
}

}  // namespace

void appendVertexLines(GeneratedText& out, const ShapeSnapshot& shape,
                       const OutlineCoordinates& coordinates, NumberForm form) {
    std::string& b = out.buffer();
    IndexDigits index;
    for (POINTAPI p : shape.Vertices) {
        if (coordinates.wholeOffsets())
            appendVertexPair(b, index.digits(), coordinates.wholeVertexX(p), coordinates.wholeVertexY(p), form);
        else
            appendVertexPair(b, index.digits(), coordinates.vertexX(p), coordinates.vertexY(p), form);
        out.countLines(2);
        index.next();
    }
}

void appendPolygonRegionCall(GeneratedText& out, int32_t vertexCount) {
    std::string& b = out.buffer();
    b.append("    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0),");
    appendNumber(b, vertexCount, NumberForm::Signed);
    b.append(", ALTERNATE), True");
    out.endLine();
}

void appendColourLine(GeneratedText& out, const ShapeSnapshot& shape) {
    std::string& b = out.buffer();
    b.append("Me.BackColor = RGB(");
    appendNumber(b, shape.BackRed, NumberForm::Trimmed);
    b += ',';
    appendNumber(b, shape.BackGreen, NumberForm::Trimmed);
    b += ',';
    appendNumber(b, shape.BackBlue, NumberForm::Trimmed);
    b += ')';
    out.endLine();
}

void appendColourBlock(GeneratedText& out, const ShapeSnapshot& shape) {
    out.addLine(kColourComment);
    appendColourLine(out, shape);
    out.addLine("");
}

void appendPictureLine(GeneratedText& out, std::string_view path) {
    std::string& b = out.buffer();
    b.append("    Me.Picture = LoadPicture(");
    appendVbStringLiteral(b, path);
    b.append(")    '装入窗体的背景图片");
    out.endLine();
}

void appendPictureBlock(GeneratedText& out, std::string_view path) {
    appendPictureLine(out, path);
    out.addLine(kPictureHint);
    out.addLine("");
}

void appendEllipseRegionCall(GeneratedText& out, const OutlineCoordinates::Box& box, NumberForm form) {
    std::string& b = out.buffer();
    b.append("SetWindowRgn Me.hWnd, CreateEllipticRgn(");
    appendNumber(b, box.X1, form);
    b += ',';
    appendNumber(b, box.Y1, form);
    b += ',';
    appendNumber(b, box.X2, form);
    b += ',';
    appendNumber(b, box.Y2, form);
    b.append("), True");
    out.endLine();
}

}  // namespace framlet::lines
