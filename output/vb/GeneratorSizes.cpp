#include "output/vb/GeneratorSizes.h"

#include "state/DesignerState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace framlet {

namespace {

// Far more than the fixed lines of either text, the longest being the form
// file's header and declarations (about 1.4 KB).
constexpr size_t kFixedLinesBytes = 4096;
// A quote or a control character of the path takes up to this many.
constexpr size_t kEscapedCharBytes = 16;
// "    Points(", ").X =" and CR LF, without the index and the number.
constexpr size_t kVertexLineFixedBytes = std::string_view("    Points(").size() + std::string_view(").X =").size() + 2;
// Beyond this a double is written in the exponent form, whose length does
// not grow with the magnitude.
constexpr double kPlainLimit = 1e15;

// The digits of all indices 0 .. count-1 together.
size_t indexDigits(size_t count) {
    size_t total = 0;
    size_t width = 1;
    for (size_t from = 0, to = 10; from < count; from = to, to *= 10, ++width)
        total += (std::min(count, to) - from) * width;
    return total;
}

// The wider of two numbers; the widest number of an axis is at one of its ends.
template <class Coordinate>
size_t widerNumber(Coordinate a, Coordinate b, NumberForm form) {
    char buf[kMaxNumberChars];
    return std::max(writeNumber(buf, a, form) - buf, writeNumber(buf, b, form) - buf);
}

size_t widerNumber(double a, double b, NumberForm form) {
    if (std::max(std::fabs(a), std::fabs(b)) >= kPlainLimit) return kMaxNumberChars;
    char buf[kMaxNumberChars];
    return std::max(writeNumber(buf, a, form) - buf, writeNumber(buf, b, form) - buf);
}

}  // namespace

size_t fixedLinesBytes(const ShapeSnapshot& shape) {
    return kFixedLinesBytes + shape.PicturePath.size() * kEscapedCharBytes;
}

size_t vertexLinesBytes(const ShapeSnapshot& shape, const OutlineCoordinates& coordinates, NumberForm form) {
    const auto& vertices = shape.Vertices;
    if (vertices.empty()) return 0;
    int32_t minX = vertices[0].X, maxX = minX, minY = vertices[0].Y, maxY = minY;
    for (POINTAPI p : vertices) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    // Shifting keeps the order, so the ends of an axis stay its ends.
    size_t numbers;
    if (coordinates.wholeOffsets())
        numbers = widerNumber(coordinates.wholeVertexX({minX, minY}), coordinates.wholeVertexX({maxX, maxY}), form) +
                  widerNumber(coordinates.wholeVertexY({minX, minY}), coordinates.wholeVertexY({maxX, maxY}), form);
    else
        numbers = widerNumber(coordinates.vertexX({minX, minY}), coordinates.vertexX({maxX, maxY}), form) +
                  widerNumber(coordinates.vertexY({minX, minY}), coordinates.vertexY({maxX, maxY}), form);
    return vertices.size() * (2 * kVertexLineFixedBytes + numbers) + 2 * indexDigits(vertices.size());
}

size_t reservedBytes(const ShapeSnapshot& shape, const OutlineCoordinates& coordinates, NumberForm form,
                     bool drains) {
    const bool ellipse = shape.DrawTool == ToolId::Circle;
    return fixedLinesBytes(shape) + (ellipse || drains ? 0 : vertexLinesBytes(shape, coordinates, form));
}

}  // namespace framlet
