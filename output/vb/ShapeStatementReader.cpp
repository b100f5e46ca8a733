#include "output/vb/ShapeStatementReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "output/vb/VbStringLiteral.h"
#include "platform/CodePage.h"
#include "platform/text/Excerpt.h"

namespace framlet {

void skipBlanks(std::string_view text, size_t& pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
}

bool consumeWord(std::string_view text, size_t& pos, std::string_view lowerWord) {
    if (text.size() - pos < lowerWord.size()) return false;
    for (size_t i = 0; i < lowerWord.size(); ++i) {
        char c = text[pos + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
        if (c != lowerWord[i]) return false;
    }
    pos += lowerWord.size();
    return true;
}

bool atStatementEnd(std::string_view text, size_t pos) {
    skipBlanks(text, pos);
    return pos == text.size() || text[pos] == '\'';
}

namespace {

// Each vertex takes two lines of at least "Points(0).X=0" and a line end.
constexpr size_t kLeastBytesPerVertex = 20;
constexpr int64_t kLongMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int32_t>::min();

bool consumeChar(std::string_view text, size_t& pos, char c) {
    skipBlanks(text, pos);
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

bool consumeToken(std::string_view text, size_t& pos, std::string_view lowerWord) {
    skipBlanks(text, pos);
    return consumeWord(text, pos, lowerWord);
}

// A whole number within the 32-bit Long range, with an optional sign.
bool readLong(std::string_view text, size_t& pos, int64_t& value, bool allowSign = true) {
    skipBlanks(text, pos);
    bool negative = false;
    if (allowSign && pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const size_t start = pos;
    int64_t v = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        v = v * 10 + (text[pos] - '0');
        if (v > kLongMax + 1) return false;
    }
    if (pos == start) return false;
    v = negative ? -v : v;
    if (v < kLongMin || v > kLongMax) return false;
    value = v;
    return true;
}

// A number as the ellipse call writes it: digits with an optional point and
// fraction, an optional sign and exponent.
bool readNumber(std::string_view text, size_t& pos, double& value) {
    skipBlanks(text, pos);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size() || !((text[pos] >= '0' && text[pos] <= '9') || text[pos] == '.')) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), v);
    if (ec != std::errc() || !std::isfinite(v)) return false;
    pos = static_cast<size_t>(end - text.data());
    value = negative ? -v : v;
    return true;
}

// What the user sees of a line that could not be read: the line as written,
// without its indent, shortened. Only the start of a long line is decoded:
// no character takes more than four bytes.
std::string lineExcerpt(std::string_view line, CodePage* decoder) {
    size_t start = 0;
    skipBlanks(line, start);
    line.remove_prefix(start);
    constexpr size_t kDecoded = (text::kQuotedLineCharacters + 1) * 4;
    const bool cut = line.size() > kDecoded;
    if (cut) line = line.substr(0, kDecoded);
    std::string text = decoder ? decoder->decode(line) : std::string(line);
    if (!cut)
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text::excerpt(text);
}

std::string lineLabel(size_t number) { return "第 " + std::to_string(number) + " 行"; }

}  // namespace

ShapeStatementReader::ShapeStatementReader(CodePage* decoder, size_t textBytes)
    : decoder_(decoder), maxVertices_(textBytes / kLeastBytesPerVertex + 1) {}

void ShapeStatementReader::fail(size_t number, std::string_view line, const std::string& what) const {
    throw ShapeTextError(lineLabel(number) + what + "：\n" + lineExcerpt(line, decoder_));
}

void ShapeStatementReader::readLine(std::string_view line, size_t number) {
    size_t pos = 0;
    skipBlanks(line, pos);
    if (pos == line.size() || line[pos] == '\'') return;
    // The vertex lines come first: they are nearly all of a large text.
    if (size_t at = pos; consumeWord(line, at, "points")) {
        if (size_t open = at; consumeChar(line, open, '(')) {
            readVertex(line, at, number);
            return;
        }
    }
    if (size_t at = pos; consumeWord(line, at, "setwindowrgn") && (at == line.size() || line[at] == ' ' || line[at] == '\t')) {
        readRegion(line, at, number);
        return;
    }
    size_t at = pos;
    if (consumeWord(line, at, "set ")) skipBlanks(line, at);
    consumeWord(line, at, "me.");
    const size_t property = at;
    auto followedByAssignment = [&](size_t p) {
        skipBlanks(line, p);
        return p < line.size() && line[p] == '=';
    };
    if (consumeWord(line, at, "backcolor") && followedByAssignment(at)) {
        readColour(line, at, number);
        return;
    }
    at = property;
    if (consumeWord(line, at, "picture") && followedByAssignment(at)) {
        readPicture(line, at, number);
        return;
    }
    readDeclaration(line, number);
}

void ShapeStatementReader::readDeclaration(std::string_view line, size_t number) {
    size_t pos = 0;
    skipBlanks(line, pos);
    if (!(consumeWord(line, pos, "dim ") || consumeWord(line, pos, "private ") || consumeWord(line, pos, "public ")))
        return;
    size_t at = pos;
    if (!consumeToken(line, at, "points")) return;
    if (size_t open = at; !consumeChar(line, open, '(')) return;
    readDeclarationFrom(line, at, number);
}

void ShapeStatementReader::readDeclarationFrom(std::string_view line, size_t& pos, size_t number) {
    int64_t upper = 0;
    if (!consumeChar(line, pos, '(') || !readLong(line, pos, upper, false) || !consumeChar(line, pos, ')') ||
        !consumeToken(line, pos, "as") || !consumeToken(line, pos, "pointapi") || !atStatementEnd(line, pos))
        fail(number, line, "无法读取 Points 数组的声明");
    if (upperBound_) fail(number, line, "Points 数组声明了两次（另一次在" + lineLabel(declarationLine_) + "）");
    upperBound_ = upper;
    declarationLine_ = number;
}

void ShapeStatementReader::readVertex(std::string_view line, size_t& pos, size_t number) {
    int64_t index = 0, value = 0;
    if (!consumeChar(line, pos, '(') || !readLong(line, pos, index, false) || !consumeChar(line, pos, ')') ||
        !consumeChar(line, pos, '.'))
        fail(number, line, "无法读取顶点坐标");
    skipBlanks(line, pos);
    const char axis = pos < line.size() ? static_cast<char>(line[pos] | 0x20) : '\0';
    if (axis != 'x' && axis != 'y') fail(number, line, "无法读取顶点坐标");
    ++pos;
    if (!consumeChar(line, pos, '=') || !readLong(line, pos, value) || !atStatementEnd(line, pos))
        fail(number, line, "无法读取顶点坐标（坐标应为 32 位整数）");
    if (upperBound_ && index > *upperBound_)
        fail(number, line, "顶点序号 " + std::to_string(index) + " 超出了 Points 数组的声明（上界 " +
                               std::to_string(*upperBound_) + "）");
    // No more vertices than the text has room for: a huge index is no
    // reason to allocate.
    if (static_cast<uint64_t>(index) >= maxVertices_)
        fail(number, line, "顶点序号 " + std::to_string(index) + " 过大");
    const auto i = static_cast<size_t>(index);
    if (i >= points_.size()) {
        points_.resize(i + 1);
        given_.resize(i + 1);
    }
    const uint8_t bit = axis == 'x' ? 1 : 2;
    if (given_[i] & bit)
        fail(number, line, "顶点 " + std::to_string(index) + " 的 " + (axis == 'x' ? "X" : "Y") + " 坐标写了两次");
    given_[i] |= bit;
    (axis == 'x' ? points_[i].X : points_[i].Y) = static_cast<int32_t>(value);
}

void ShapeStatementReader::readRegion(std::string_view line, size_t& pos, size_t number) {
    if (region_ != Region::None)
        fail(number, line, "窗体的形状设置了两次（另一次在" + lineLabel(regionLine_) + "）");
    if (!consumeToken(line, pos, "me.hwnd") || !consumeChar(line, pos, ','))
        fail(number, line, "无法读取 SetWindowRgn 语句");
    auto endOfCall = [&] {
        return consumeChar(line, pos, ')') && consumeChar(line, pos, ',') && consumeToken(line, pos, "true") &&
               atStatementEnd(line, pos);
    };
    if (consumeToken(line, pos, "createpolygonrgn")) {
        int64_t first = -1, count = 0;
        if (!consumeChar(line, pos, '(') || !consumeToken(line, pos, "points") || !consumeChar(line, pos, '(') ||
            !readLong(line, pos, first, false) || first != 0 || !consumeChar(line, pos, ')') ||
            !consumeChar(line, pos, ',') || !readLong(line, pos, count) || !consumeChar(line, pos, ','))
            fail(number, line, "无法读取 CreatePolygonRgn 的参数");
        // The alternate fill is the only one the designer's regions have.
        size_t mode = pos;
        if (!(consumeToken(line, mode, "alternate") || (consumeChar(line, mode, '1'))))
            fail(number, line, "只能读取 ALTERNATE 填充方式的多边形");
        pos = mode;
        if (!endOfCall()) fail(number, line, "无法读取 SetWindowRgn 语句");
        region_ = Region::Polygon;
        polygonCount_ = count;
    } else if (consumeToken(line, pos, "createellipticrgn")) {
        double v[4];
        bool ok = consumeChar(line, pos, '(');
        for (int k = 0; ok && k < 4; ++k) ok = readNumber(line, pos, v[k]) && (k == 3 || consumeChar(line, pos, ','));
        if (!ok || !endOfCall()) fail(number, line, "无法读取 CreateEllipticRgn 的参数");
        // The system orders the corners itself.
        box_ = OutlineCoordinates::Box{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                                       std::max(v[1], v[3])};
        region_ = Region::Ellipse;
    } else {
        fail(number, line, "只能读取 CreatePolygonRgn 或 CreateEllipticRgn 的区域");
    }
    regionLine_ = number;
}

void ShapeStatementReader::readColour(std::string_view line, size_t& pos, size_t number) {
    // A second one would win unseen, as a second region call would.
    if (colourLine_ != 0) fail(number, line, "背景颜色设置了两次（另一次在" + lineLabel(colourLine_) + "）");
    int64_t part[3] = {};
    bool ok = consumeChar(line, pos, '=') && consumeToken(line, pos, "rgb") && consumeChar(line, pos, '(');
    for (int k = 0; ok && k < 3; ++k)
        ok = readLong(line, pos, part[k], false) && part[k] <= 255 && consumeChar(line, pos, k == 2 ? ')' : ',');
    if (!ok || !atStatementEnd(line, pos)) fail(number, line, "无法读取背景颜色（应为 RGB(红,绿,蓝)，各 0 到 255）");
    colour_ = ReopenedShape::Colour{static_cast<int32_t>(part[0]), static_cast<int32_t>(part[1]),
                                    static_cast<int32_t>(part[2])};
    colourLine_ = number;
}

void ShapeStatementReader::readPicture(std::string_view line, size_t& pos, size_t number) {
    if (pictureLine_ != 0) fail(number, line, "背景图片设置了两次（另一次在" + lineLabel(pictureLine_) + "）");
    if (!consumeChar(line, pos, '=') || !consumeToken(line, pos, "loadpicture") || !consumeChar(line, pos, '('))
        fail(number, line, "无法读取背景图片");
    std::string path;
    if (size_t close = pos; !consumeChar(line, close, ')')) {
        if (!readVbStringLiteral(line, pos, decoder_, path)) fail(number, line, "无法读取背景图片的文件名");
        if (!consumeChar(line, pos, ')')) fail(number, line, "无法读取背景图片");
    } else {
        pos = close;
    }
    if (!atStatementEnd(line, pos)) fail(number, line, "无法读取背景图片");
    picturePath_ = std::move(path);
    pictureLine_ = number;
}

ReopenedShape ShapeStatementReader::finish(std::string_view whereRegion) {
    ReopenedShape shape;
    shape.picturePath = std::move(picturePath_);
    shape.colour = colour_;
    if (region_ == Region::None)
        throw ShapeTextError(std::string(whereRegion) + "没有设置窗体形状的语句（SetWindowRgn）");
    if (region_ == Region::Ellipse) {
        shape.ellipse = true;
        shape.box = box_;
        return shape;
    }
    const std::string count = std::to_string(polygonCount_);
    if (!upperBound_) throw ShapeTextError("缺少 Points 数组的声明（Dim Points(…) As POINTAPI）");
    if (polygonCount_ < 3) throw ShapeTextError("多边形只有 " + count + " 个顶点，至少需要 3 个");
    if (*upperBound_ < polygonCount_ - 1)
        throw ShapeTextError("Points 数组只声明到 " + std::to_string(*upperBound_) + "，放不下 CreatePolygonRgn 的 " +
                             count + " 个顶点");
    const auto n = static_cast<size_t>(polygonCount_);
    if (points_.size() != n)
        throw ShapeTextError("顶点数不符：CreatePolygonRgn 要用 " + count + " 个顶点，但定义了 " +
                             std::to_string(points_.size()) + " 个");
    for (size_t i = 0; i < n; ++i) {
        if (given_[i] == 3) continue;
        throw ShapeTextError("缺少顶点 " + std::to_string(i) + " 的 " + ((given_[i] & 1) ? "Y" : "X") + " 坐标");
    }
    shape.points = std::move(points_);
    return shape;
}

}  // namespace framlet
