/*
 * Reads UTF-8 by hand in two ways: decodeUtf8() turns bytes into code points and carries on past
 * malformed input, while isMultiByteUtf8() only judges and stops at the first malformed sequence.
 * Both walk forward from one lead byte to the next and compare the sequence's length with what is
 * left before reading its other bytes.
 */
#include "platform/text/Utf8.h"

namespace framlet::text {

std::u32string decodeUtf8(std::string_view s) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    // A code point takes at least one byte, so this is room enough for the whole result.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        // A sequence cut off by the end of the text is replaced byte by byte: a final E4 BD gives
        // two U+FFFD.
        if (length == 0 || i + length > s.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E4 BD
        // A0 starts with 4, becomes 0x13D and ends as U+4F60.
        char32_t cp = c & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        if (valid && ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                      (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        // Only the lead byte is given up, so sound characters after it are not swallowed: E4 41 42
        // reads as U+FFFD, A, B.
        if (!valid) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

bool isMultiByteUtf8(std::string_view s) {
    bool multiByte = false;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        multiByte = true;
        size_t length = 0;
        // Narrowing this range rules out bad values without computing the code point: ED A0 would
        // begin U+D800, and A0 lies above 9F.
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // overlong
            if (c == 0xED) high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;   // overlong
            if (c == 0xF4) high = 0x8F;  // past U+10FFFF
        } else {
            return false;
        }
        // The length is tested first, which keeps p[1] inside the text.
        if (static_cast<size_t>(end - p) < length || p[1] < low || p[1] > high) return false;
        for (size_t k = 2; k < length; ++k)
            if ((p[k] & 0xC0) != 0x80) return false;
        p += length;
    }
    // Plain ASCII and an empty text end here with false.
    return multiByte;
}

}  // namespace framlet::text
