/*
 * Writes text as a Visual Basic string expression and reads such an expression back into UTF-8.
 * The writer walks its input one UTF-8 sequence at a time and switches between quoted runs and
 * character codes, joining the pieces with an ampersand. The reader takes one piece per round, a
 * quoted run or a character code, and goes on as long as an ampersand follows. Both append to the
 * caller's string, and the reader may leave a partial result there when it fails.
 */
#include "output/vb/VbStringLiteral.h"

#include <cstdint>

#include "output/vb/ShapeStatementReader.h"
#include "platform/CodePage.h"

namespace framlet {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at s[i], 0 when it is not one.
size_t sequenceLength(std::string_view s, size_t i) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = at(i);
    size_t avail = s.size() - i;
    if (c < 0x80) return 1;
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte sequences start at C2. A
    // lone C3 at the end of the text gives 0 and no read past it.
    if (c >= 0xC2 && c <= 0xDF) return avail >= 2 && isContinuation(at(i + 1)) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (avail < 3 || !isContinuation(at(i + 1)) || !isContinuation(at(i + 2))) return 0;
        if (c == 0xE0 && at(i + 1) < 0xA0) return 0;   // overlong
        if (c == 0xED && at(i + 1) > 0x9F) return 0;   // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (avail < 4 || !isContinuation(at(i + 1)) || !isContinuation(at(i + 2)) ||
            !isContinuation(at(i + 3)))
            return 0;
        if (c == 0xF0 && at(i + 1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && at(i + 1) > 0x8F) return 0;   // beyond U+10FFFF
        return 4;
    }
    return 0;
}

// Checks nothing itself: length must be a nonzero result of sequenceLength for the same i. For E2
// 80 A8 the parts are 0x2000, 0 and 0x28, which make 0x2028.
uint32_t codePoint(std::string_view s, size_t i, size_t length) {
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[k])); };
    if (length == 1) return at(i);
    if (length == 2) return ((at(i) & 0x1F) << 6) | (at(i + 1) & 0x3F);
    if (length == 3) return ((at(i) & 0x0F) << 12) | ((at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F);
    return ((at(i) & 0x07) << 18) | ((at(i + 1) & 0x3F) << 12) | ((at(i + 2) & 0x3F) << 6) |
           (at(i + 3) & 0x3F);
}

// Three bytes are the longest form needed, because readCharacterCode refuses codes above 0xFFFF
// and surrogates before calling this.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Chr(n) or ChrW(n), with or without the $ of the string-typed forms.
bool readCharacterCode(std::string_view text, size_t& pos, std::string& utf8) {
    if (!consumeWord(text, pos, "chr")) return false;
    const bool wide = pos < text.size() && (text[pos] | 0x20) == 'w';
    if (wide) ++pos;
    if (pos < text.size() && text[pos] == '$') ++pos;
    skipBlanks(text, pos);
    if (pos >= text.size() || text[pos] != '(') return false;
    ++pos;
    skipBlanks(text, pos);
    uint32_t code = 0;
    size_t digits = 0;
    // Six digits at most keep code within 999999, so it cannot overflow. A seventh digit is left
    // unread and fails the test for the closing parenthesis, even if the number only has leading
    // zeros.
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 6; ++pos, ++digits)
        code = code * 10 + static_cast<uint32_t>(text[pos] - '0');
    skipBlanks(text, pos);
    if (digits == 0 || pos >= text.size() || text[pos] != ')') return false;
    ++pos;
    // Chr of a code above 127 is a character of the code page that wrote the
    // text, which the writer never uses; ChrW is one UTF-16 unit.
    if (wide ? (code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) : code > 0x7F) return false;
    appendUtf8(utf8, code);
    return true;
}

}  // namespace

bool readVbStringLiteral(std::string_view text, size_t& pos, CodePage* decoder, std::string& utf8) {
    std::string run;
    for (;;) {
        skipBlanks(text, pos);
        if (pos < text.size() && text[pos] == '"') {
            run.clear();
            bool closed = false;
            for (++pos; pos < text.size(); ++pos) {
                if (text[pos] != '"') {
                    run += text[pos];
                } else if (pos + 1 < text.size() && text[pos + 1] == '"') {
                    // A doubled quote stands for one and the run goes on, so "a""b" reads as a"b.
                    run += '"';
                    ++pos;
                } else {
                    closed = true;
                    ++pos;
                    break;
                }
            }
            if (!closed) return false;
            // The run is decoded as a whole, so a character of several bytes is never handed over
            // in parts.
            if (decoder) decoder->decode(run, utf8);
            else utf8 += run;
        } else if (!readCharacterCode(text, pos, utf8)) {
            return false;
        }
        // Looks ahead on a copy, so that pos stays right behind the last piece when no ampersand
        // follows. After an ampersand another piece must come, or the read fails.
        size_t after = pos;
        skipBlanks(text, after);
        if (after >= text.size() || text[after] != '&') return true;
        pos = after + 1;
    }
}

void appendVbStringLiteral(std::string& out, std::string_view utf8) {
    // The text is a chain of literal runs and character codes joined with " & ".
    bool inLiteral = false;
    // Stays false until the first piece is written, which therefore gets no ampersand before it.
    // Two line feeds alone become Chr(10) & Chr(10).
    bool any = false;
    auto openLiteral = [&] {
        if (inLiteral) return;
        if (any) out += " & ";
        out += '"';
        inLiteral = any = true;
    };
    auto appendCode = [&](const char* function, uint32_t code) {
        if (inLiteral) out += '"';
        if (any) out += " & ";
        out += function;
        out += '(';
        out += std::to_string(code);
        out += ')';
        inLiteral = false;
        any = true;
    };
    for (size_t i = 0; i < utf8.size();) {
        size_t length = sequenceLength(utf8, i);
        // The 0 for a malformed byte is only a filler; the tests of length below keep it from
        // being written as Chr(0).
        uint32_t code = length ? codePoint(utf8, i, length) : 0;
        if (length && (code < 0x20 || code == 0x7F)) {
            appendCode("Chr", code);
        } else if (length && ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029)) {
            // ChrW is needed here because readCharacterCode refuses Chr above 127.
            appendCode("ChrW", code);
        } else {
            openLiteral();
            if (length == 0) out += '?';
            else if (code == '"') out += "\"\"";
            else out.append(utf8.substr(i, length));
        }
        // After a malformed byte only that byte is skipped, so C3 41 comes out as ?A.
        i += length ? length : 1;
    }
    // Empty input still has to give a valid expression, an empty pair of quotes.
    if (!any) out += "\"\"";
    else if (inLiteral) out += '"';
}

}  // namespace framlet
