/*
 * Turns a RecoveryWork into the lines of a recovery file and back. The writer puts the items in a
 * fixed order and parseRecoveryText asks for them in that same order, so a change to one needs the
 * same change in the other. When reading, Lines hands out and counts the lines, and small helpers
 * check each value's form and range; a failure leaves as RecoveryFormatError. Both escape
 * functions rely on Utf8Length, so they agree on which bytes may stand bare.
 */
#include "recovery/RecoveryFormat.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace framlet {

namespace {

constexpr std::string_view kHeader = "Framlet recovery 1";
constexpr std::string_view kHeaderStem = "Framlet recovery ";
constexpr size_t kPiece = size_t(1) << 20;
constexpr size_t kMaxOffsetText = 64;

// Length of the UTF-8 character starting at s[i], or 0 when none starts there.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n;
    uint32_t cp;
    // C0, C1 and F5 to FF start no character, and 80 to BF only continue one. Leaving out C0 and
    // C1 also settles the two-byte overlong forms, which the check further down therefore need not
    // test.
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: for E2 82 AC, cp goes from 2 to 0x82 to 0x20AC,
        // and n is 3.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are no characters.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

void AppendNumber(std::string& out, int64_t v) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room. It writes no terminating zero, hence the append up to end.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

// Reads the text line by line, counting lines for the messages.
class Lines {
public:
    // Holds only a view: the text must outlive this object and the lines it hands out.
    explicit Lines(std::string_view text) : text_(text) {}

    int number() const { return number_; }
    bool atEnd() const { return pos_ >= text_.size(); }
    size_t remaining() const { return text_.size() - pos_; }

    std::string_view next() {
        // Counted before the checks, so an error about a missing line names that line and not the
        // one before.
        ++number_;
        if (atEnd()) throw RecoveryFormatError(number_, "文件不完整");
        const size_t end = text_.find('\n', pos_);
        // A last line without its line break is refused, since it may be cut short: "vertices 12"
        // broken off after the 1 would still read as a valid count.
        if (end == std::string_view::npos) throw RecoveryFormatError(number_, "文件不完整");
        std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return line;
    }

    // The value of a line "key value" (or "key" alone: empty).
    std::string_view keyed(std::string_view key) {
        const std::string_view line = next();
        if (line == key) return {};
        // The blank after the key keeps "picture" from matching a "picture-shown" line. A key
        // followed by a blank and nothing more gives an empty value too.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == ' ')
            return line.substr(key.size() + 1);
        fail("缺少“" + std::string(key) + "”一项");
    }

    // Must stay noreturn: keyed ends in it without a return, and Number reads its optional right
    // after it.
    [[noreturn]] void fail(const std::string& why) const { throw RecoveryFormatError(number_, why); }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int number_ = 0;
};

// Whole decimal numbers only: an optional minus, digits, nothing else.
std::optional<int64_t> ParseNumber(std::string_view s) {
    if (s.empty() || s.front() == '+') return std::nullopt;
    int64_t v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "12a" stops at the a, so end falls short. A number too large
    // for 64 bits sets error.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

int64_t Number(Lines& lines, std::string_view s, int64_t low, int64_t high) {
    const auto v = ParseNumber(s);
    if (!v || *v < low || *v > high) lines.fail("数值无效：" + std::string(s.substr(0, 40)));
    return *v;
}

// The numbers of a value separated by single blanks; exactly count of them.
std::vector<std::string_view> Fields(Lines& lines, std::string_view s, size_t count) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        // Two blanks in a row, or one at either end, give an empty field, which either spoils the
        // count or is refused by Number.
        const size_t blank = s.find(' ', start);
        out.push_back(s.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    if (out.size() != count) lines.fail("数值个数不对");
    return out;
}

std::string Text(Lines& lines, std::string_view s) {
    std::string bytes;
    if (!unescapeRecoveryValue(s, bytes)) lines.fail("文字中的转义无效");
    return bytes;
}

bool Flag(Lines& lines, std::string_view s) { return Number(lines, s, 0, 1) == 1; }

int32_t Coordinate(Lines& lines, std::string_view s) {
    return static_cast<int32_t>(Number(lines, s, -kRecoveryCoordinateLimit, kRecoveryCoordinateLimit));
}

}  // namespace

std::string escapeRecoveryValue(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (const size_t n = c >= 0x80 ? Utf8Length(bytes, i) : 0; n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            // Goes one byte at a time: of the bytes E2 82 41, the first two each become an escape
            // and 41 stays the letter A. A line break becomes "\x0A", which keeps the value on its
            // one line.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        }
    }
    return out;
}

// On false, bytes may hold the part decoded so far, so use it only on true. It is cleared first,
// so text must not point into it.
bool unescapeRecoveryValue(std::string_view text, std::string& bytes) {
    bytes.clear();
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            if (i + 1 < text.size() && text[i + 1] == '\\') {
                bytes += '\\';
                i += 2;
                continue;
            }
            // Only the capital digits the writer uses are taken: "\x0A" gives 0 * 16 + 10, a line
            // break, while "\x0a" is refused.
            if (i + 3 < text.size() && text[i + 1] == 'x' && hex(text[i + 2]) >= 0 && hex(text[i + 3]) >= 0) {
                bytes += static_cast<char>(hex(text[i + 2]) * 16 + hex(text[i + 3]));
                i += 4;
                continue;
            }
            return false;
        }
        // What the writer escapes never stands bare.
        if (c < 0x20 || c == 0x7F) return false;
        if (c >= 0x80) {
            const size_t n = Utf8Length(text, i);
            if (n == 0) return false;
            bytes.append(text.substr(i, n));
            i += n;
            continue;
        }
        bytes += static_cast<char>(c);
        ++i;
    }
    return true;
}

// Each view passed to out points into a buffer that is reused, so out must be done with it before
// returning. What out throws ends the writing.
void writeRecoveryText(const RecoveryWork& work, const std::function<void(std::string_view)>& out) {
    const RecoveryFields& f = work.fields;
    std::string s;
    s.reserve(kPiece + 64);
    s += kHeader;
    s += "\ntool ";
    AppendNumber(s, f.DrawTool);
    s += "\nclosed ";
    AppendNumber(s, f.ShapeClosed ? 1 : 0);
    s += "\ncanvas-top ";
    AppendNumber(s, f.CanvasTop);
    s += "\nellipse ";
    for (int32_t v : {f.AnchorX, f.AnchorY, f.PointerX, f.PointerY}) {
        AppendNumber(s, v);
        s += ' ';
    }
    // The loop leaves a blank after the fourth number; turning it into the line break lets Fields
    // find four values and not five.
    s.back() = '\n';
    s += "picture " + escapeRecoveryValue(f.PictureFile);
    s += "\npicture-shown ";
    AppendNumber(s, f.PictureShown ? 1 : 0);
    s += "\noffset-x " + escapeRecoveryValue(f.OffsetXText);
    s += "\noffset-y " + escapeRecoveryValue(f.OffsetYText);
    s += "\ncolour ";
    AppendNumber(s, f.ColorChosen ? 1 : 0);
    s += ' ';
    AppendNumber(s, f.BackColor);
    s += "\nstrokes ";
    AppendNumber(s, static_cast<int64_t>(work.strokeStarts.size()));
    s += '\n';
    // Called after each whole entry, so a piece handed out here ends at a line break, and the
    // buffer does not grow with the number of vertices.
    const auto flushIfFull = [&] {
        if (s.size() >= kPiece) {
            out(s);
            s.clear();
        }
    };
    for (int32_t start : work.strokeStarts) {
        AppendNumber(s, start);
        s += '\n';
        flushIfFull();
    }
    s += "vertices ";
    AppendNumber(s, static_cast<int64_t>(work.vertices.size()));
    s += '\n';
    for (const POINTAPI& p : work.vertices) {
        AppendNumber(s, p.X);
        s += ' ';
        AppendNumber(s, p.Y);
        s += '\n';
        flushIfFull();
    }
    s += "end\n";
    out(s);
}

std::string recoveryText(const RecoveryWork& work) {
    std::string text;
    writeRecoveryText(work, [&text](std::string_view piece) { text.append(piece); });
    return text;
}

RecoveryWork parseRecoveryText(std::string_view text) {
    Lines lines(text);
    const std::string_view header = lines.next();
    if (header != kHeader) {
        if (header.starts_with(kHeaderStem)) lines.fail("恢复文件的版本不受支持");
        lines.fail("不是 Framlet 的恢复文件");
    }
    RecoveryWork work;
    RecoveryFields& f = work.fields;
    f.DrawTool = static_cast<int32_t>(Number(lines, lines.keyed("tool"), 1, 4));
    f.ShapeClosed = Flag(lines, lines.keyed("closed"));
    f.CanvasTop = static_cast<int32_t>(Number(lines, lines.keyed("canvas-top"), 0, 10000));
    {
        const auto e = Fields(lines, lines.keyed("ellipse"), 4);
        f.AnchorX = Coordinate(lines, e[0]);
        f.AnchorY = Coordinate(lines, e[1]);
        f.PointerX = Coordinate(lines, e[2]);
        f.PointerY = Coordinate(lines, e[3]);
    }
    f.PictureFile = Text(lines, lines.keyed("picture"));
    f.PictureShown = Flag(lines, lines.keyed("picture-shown"));
    // The offset fields take four characters; what is far longer is no field's text.
    const auto offset = [&](std::string_view key) {
        std::string text = Text(lines, lines.keyed(key));
        if (text.size() > kMaxOffsetText) lines.fail("偏移量的文字太长");
        return text;
    };
    f.OffsetXText = offset("offset-x");
    f.OffsetYText = offset("offset-y");
    {
        const auto c = Fields(lines, lines.keyed("colour"), 2);
        f.ColorChosen = Flag(lines, c[0]);
        f.BackColor = static_cast<Color>(Number(lines, c[1], 0, 0xFFFFFF));
    }
    // Each entry takes two bytes at least: a count beyond that is a lie, and
    // must not reserve memory for it.
    const auto count = [&](std::string_view key, size_t bytesEach) {
        const int64_t n = Number(lines, lines.keyed(key), 0, INT32_MAX);
        // Dividing avoids a product that could overflow. With 9 bytes left, 9 / 2 allows 4
        // strokes, and a count of 5 is refused.
        if (static_cast<uint64_t>(n) > lines.remaining() / bytesEach) lines.fail("条目数与文件长度不符");
        return static_cast<size_t>(n);
    };
    const size_t strokes = count("strokes", 2);
    work.strokeStarts.reserve(strokes);
    for (size_t i = 0; i < strokes; ++i)
        work.strokeStarts.push_back(static_cast<int32_t>(Number(lines, lines.next(), 0, INT32_MAX)));
    const size_t vertices = count("vertices", 4);
    work.vertices.reserve(vertices);
    for (size_t i = 0; i < vertices; ++i) {
        const auto xy = Fields(lines, lines.next(), 2);
        work.vertices.push_back(POINTAPI{Coordinate(lines, xy[0]), Coordinate(lines, xy[1])});
    }
    if (lines.next() != "end") lines.fail("缺少结束行");
    if (!lines.atEnd()) lines.fail("结束行后还有内容");

    if (work.isEllipse() && !work.vertices.empty()) throw RecoveryFormatError(0, "椭圆不能带有顶点");
    if (work.empty()) throw RecoveryFormatError(0, "文件中没有图形");
    if (f.ShapeClosed && !work.isEllipse() && work.vertices.size() < 3)
        throw RecoveryFormatError(0, "闭合的图形至少要有 3 个顶点");
    return work;
}

}  // namespace framlet
