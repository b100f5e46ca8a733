/*
 * Escapes outside text for each syntax the exports write: XML, file URIs, CSS strings, comments,
 * and narrow and wide C literals. Most writers walk the text by code point through
 * forEachCodePoint and decode, so malformed UTF-8 reaches them as U+FFFD. fileUri and
 * appendCNarrowString work on single bytes instead, because percent escapes and octal escapes
 * stand for bytes. The append functions add to out without clearing it and leave the surrounding
 * quotes or comment marks to the caller.
 */
#include "output/exports/ExportText.h"

#include <cstdint>
#include <cstdio>

namespace framlet {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// The code point at text[i], its length in bytes set in length; a byte that
// starts no well-formed sequence gives U+FFFD with length 1.
uint32_t decode(std::string_view text, size_t i, size_t& length) {
    // Goes through unsigned char, since a plain char may be signed and bytes from 0x80 up would
    // turn into huge values.
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[k])); };
    // Checks the end of the text before reading, so a sequence cut short counts as malformed.
    auto follows = [&](size_t k) { return i + k < text.size() && (at(i + k) & 0xC0) == 0x80; };
    const uint32_t c = at(i);
    length = 1;
    if (c < 0x80) return c;
    // C0 and C1 are left out because they could only start overlong forms. The bytes C3 A9 give
    // 0xE9.
    if (c >= 0xC2 && c <= 0xDF && follows(1)) {
        length = 2;
        return ((c & 0x1F) << 6) | (at(i + 1) & 0x3F);
    }
    if (c >= 0xE0 && c <= 0xEF && follows(1) && follows(2)) {
        const uint32_t v = ((c & 0x0F) << 12) | ((at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F);
        // The length is still 1 here, so the following bytes are decoded on their own: ED A0 80
        // yields three replacement characters.
        if (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF)) return kReplacement;  // overlong, surrogate
        length = 3;
        return v;
    }
    if (c >= 0xF0 && c <= 0xF4 && follows(1) && follows(2) && follows(3)) {
        const uint32_t v = ((c & 0x07) << 18) | ((at(i + 1) & 0x3F) << 12) | ((at(i + 2) & 0x3F) << 6) |
                           (at(i + 3) & 0x3F);
        if (v < 0x10000 || v > 0x10FFFF) return kReplacement;
        length = 4;
        return v;
    }
    return kReplacement;
}

// Expects a code point up to 0x10FFFF, which is all that decode returns. U+20AC comes out as E2 82
// AC.
void appendUtf8(std::string& out, uint32_t v) {
    if (v < 0x80) {
        out += static_cast<char>(v);
    } else if (v < 0x800) {
        out += static_cast<char>(0xC0 | (v >> 6));
        out += static_cast<char>(0x80 | (v & 0x3F));
    } else if (v < 0x10000) {
        out += static_cast<char>(0xE0 | (v >> 12));
        out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (v & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (v >> 18));
        out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (v & 0x3F));
    }
}

template <class Each>
void forEachCodePoint(std::string_view text, Each each) {
    // decode sets length to at least 1 on every path, so the loop moves on even through malformed
    // bytes.
    for (size_t i = 0, length = 0; i < text.size(); i += length) each(decode(text, i, length));
}

// The format must take exactly one unsigned value. The longest one used here, a backslash, U and
// eight digits, needs 10 characters and fits the buffer.
void appendFormatted(std::string& out, const char* format, uint32_t v) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, format, static_cast<unsigned>(v));
    out.append(digits, static_cast<size_t>(n));
}

// Spelled out as ASCII ranges so that the result does not depend on the locale, as isalnum would.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

void appendXmlEscaped(std::string& out, std::string_view utf8) {
    forEachCodePoint(utf8, [&](uint32_t v) {
        switch (v) {
        case '&': out += "&amp;"; return;
        case '<': out += "&lt;"; return;
        case '>': out += "&gt;"; return;
        case '"': out += "&quot;"; return;
        case '\'': out += "&apos;"; return;
        case '\t': out += "&#9;"; return;   // kept: a literal one would become a space
        case '\n': out += "&#10;"; return;
        case '\r': out += "&#13;"; return;
        default: break;
        }
        // XML 1.0 has no way at all to write the other C0 controls or FFFE/FFFF.
        const bool allowed = v >= 0x20 && v != 0xFFFE && v != 0xFFFF;
        appendUtf8(out, allowed ? v : kReplacement);
    });
}

std::string fileUri(std::string_view path) {
    std::string uri;
    std::string_view rest = path;
    const bool drive = path.size() >= 3 &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    const bool unc = path.size() > 2 && path[0] == '\\' && path[1] == '\\';
    // Backslashes separate folders only in a path that is Windows' own;
    // elsewhere a backslash is part of a name.
    const bool windows = drive || unc;
    if (drive) {
        uri = "file:///";
        // The drive and its colon are copied as they are; the loop below would turn the colon into
        // %3A.
        uri.append(path.substr(0, 2));
        rest.remove_prefix(2);
    } else if (unc) {
        uri = "file://";
        rest.remove_prefix(2);
    } else if (path.starts_with('/')) {
        // The path's own leading slash stays in rest and supplies the third one.
        uri = "file://";
    }
    for (char ch : rest) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c) || c == '/') {
            uri += ch;
        } else if (c == '\\' && windows) {
            uri += '/';
        } else {
            appendFormatted(uri, "%%%02X", c);
        }
    }
    return uri;
}

void appendCssString(std::string& out, std::string_view utf8) {
    forEachCodePoint(utf8, [&](uint32_t v) {
        // A hex escape ends at its space; the space is part of the escape.
        if (v == '"' || v == '\\' || v < 0x20 || v == 0x7F) {
            // The closing space keeps a following hex digit out of the escape: a line feed before
            // "b" becomes "\a b", not "\ab".
            appendFormatted(out, "\\%x ", v == 0 ? kReplacement : v);  // CSS reads \0 as U+FFFD anyway
        } else {
            appendUtf8(out, v);
        }
    });
}

namespace {

void appendCommentText(std::string& out, std::string_view utf8, bool insideHtml) {
    uint32_t previous = 0;
    forEachCodePoint(utf8, [&](uint32_t v) {
        if (v == '/' && previous == '*') {
            out += "\\/";
        } else if (v == '\n') {
            out += "\\n";
        } else if (v == '\r') {
            out += "\\r";
        } else if (v == '<' && insideHtml) {
            // In a style element of an HTML page a literal "</style" would end the element even
            // inside a CSS comment.
            out += "\\x3C";
        } else if (v < 0x20 || v == 0x7F || (v >= 0x80 && v < 0xA0) || v == 0x2028 || v == 0x2029) {
            appendFormatted(out, "\\x%02X", v);
        } else {
            appendUtf8(out, v);
        }
        // Remembers the character of the input, not its escaped form.
        previous = v;
    });
}

}  // namespace

void appendBlockCommentText(std::string& out, std::string_view utf8) { appendCommentText(out, utf8, false); }

void appendCssCommentText(std::string& out, std::string_view utf8) { appendCommentText(out, utf8, true); }

// Works byte by byte, so the literal holds the same UTF-8 bytes as the text: C3 A9 is written as
// "\303\251".
void appendCNarrowString(std::string& out, std::string_view utf8) {
    // A "??" in a literal could start a trigraph, so every "?" is escaped.
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '"' || c == '?') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7F) {
            appendFormatted(out, "\\%03o", c);  // three digits: never runs into what follows
        } else {
            out += ch;
        }
    }
}

void appendCWideString(std::string& out, std::string_view utf8) {
    forEachCodePoint(utf8, [&](uint32_t v) {
        if (v == '\\' || v == '"' || v == '?') {
            out += '\\';
            out += static_cast<char>(v);
        } else if (v >= 0x20 && v < 0x7F) {
            out += static_cast<char>(v);
        } else if (v < 0xA0) {
            // Universal character names cannot name these; octal can.
            appendFormatted(out, "\\%03o", v);
        } else if (v < 0x10000) {
            appendFormatted(out, "\\u%04X", v);
        } else {
            appendFormatted(out, "\\U%08X", v);
        }
    });
}

}  // namespace framlet
