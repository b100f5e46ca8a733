#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/Error.h"

namespace framlet {

namespace {

iconv_t Handle(void* p) { return static_cast<iconv_t>(p); }

// Bytes of the malformed or unconvertible piece at the front of s: a whole
// well-formed character, else the longest start of one (at least a byte),
// so each gets one '?'.
size_t PieceLength(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) need = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 1;
    }
    size_t n = 1;
    while (n < need && n < s.size()) {
        const unsigned char c = b(n);
        if (n == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) break;
        ++n;
    }
    return n;
}

// Length of the run of ASCII at the start of text.
size_t AsciiPrefixLength(std::string_view text) {
    // Words of eight bytes, four at a time: a generated text is nearly all
    // ASCII, so this scan runs over almost every byte of it.
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    const char* p = text.data();
    const size_t n = text.size();
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        uint64_t w[4];
        std::memcpy(w, p + i, sizeof w);
        if ((w[0] | w[1] | w[2] | w[3]) & kHighBits) break;
    }
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & kHighBits) break;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
    return i;
}

// Appends run converted through h to out. Where the converter stops at a
// piece it cannot take, that piece, skipLength(rest) bytes, becomes one '?'
// and the conversion goes on after it. Each pass reserves bytesPerByte output
// bytes for every input byte left (plus a margin), growing again on E2BIG.
void ConvertRun(iconv_t h, std::string_view run, size_t bytesPerByte, size_t (*skipLength)(std::string_view),
                std::string& out) {
    while (!run.empty()) {
        const size_t start = out.size();
        size_t room = run.size() * bytesPerByte + 16;
        out.resize(start + room);
        char* in = const_cast<char*>(run.data());
        size_t inLeft = run.size();
        char* to = out.data() + start;
        size_t toLeft = room;
        const size_t rc = iconv(h, &in, &inLeft, &to, &toLeft);
        const int error = rc == size_t(-1) ? errno : 0;
        out.resize(start + (room - toLeft));
        run.remove_prefix(run.size() - inLeft);
        if (error == 0 || error == E2BIG) continue;
        iconv(h, nullptr, nullptr, nullptr, nullptr);
        out += '?';
        run.remove_prefix(skipLength(run));
    }
}

}  // namespace

CodePage::CodePage(int number) : number_(number) {
    const std::string name = number == 65001 ? "UTF-8" : "CP" + std::to_string(number);
    iconv_t h = iconv_open(name.c_str(), "UTF-8");
    if (h == iconv_t(-1))
        throw RuntimeError(ErrorNumber::InvalidProperty, "Code page " + std::to_string(number) + " is not available");
    iconv_t back = iconv_open("UTF-8", name.c_str());
    if (back == iconv_t(-1)) {
        iconv_close(h);
        throw RuntimeError(ErrorNumber::InvalidProperty, "Code page " + std::to_string(number) + " is not available");
    }
    converter_ = h;
    decoder_ = back;
}

CodePage::~CodePage() {
    iconv_close(Handle(converter_));
    iconv_close(Handle(decoder_));
}

void CodePage::encode(std::string_view utf8, std::string& out) {
    // ASCII is the same in every ANSI code page: copied as is, and only the
    // runs between go through the converter.
    size_t i = 0;
    while (i < utf8.size()) {
        size_t j = i + AsciiPrefixLength(utf8.substr(i));
        out.append(utf8.data() + i, j - i);
        i = j;
        while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) >= 0x80) ++j;
        if (j > i) encodeRun(utf8.substr(i, j - i), out);
        i = j;
    }
}

std::string CodePage::encode(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    encode(utf8, out);
    return out;
}

void CodePage::encodeRun(std::string_view run, std::string& out) {
    iconv_t h = Handle(converter_);
    // A character without a byte form here or a malformed piece (EILSEQ), and a
    // piece cut short at the end (EINVAL): one '?' each.
    ConvertRun(h, run, 2, PieceLength, out);
    // Back to the initial shift state for stateful code pages.
    const size_t start = out.size();
    out.resize(start + 16);
    char* to = out.data() + start;
    size_t toLeft = 16;
    iconv(h, nullptr, nullptr, &to, &toLeft);
    out.resize(start + (16 - toLeft));
}

void CodePage::decode(std::string_view bytes, std::string& out) {
    size_t i = 0;
    while (i < bytes.size()) {
        size_t j = i + AsciiPrefixLength(bytes.substr(i));
        out.append(bytes.data() + i, j - i);
        i = j;
        // A lead byte takes the byte after it along, whatever it is: the
        // second byte of a double-byte character may be in the ASCII range.
        while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x80) j += 2;
        j = std::min(j, bytes.size());
        if (j > i) decodeRun(bytes.substr(i, j - i), out);
        i = j;
    }
}

std::string CodePage::decode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    decode(bytes, out);
    return out;
}

void CodePage::decodeRun(std::string_view run, std::string& out) {
    // No character of the code page: one '?' for the byte, and the
    // conversion goes on with the next one.
    ConvertRun(Handle(decoder_), run, 3, [](std::string_view) -> size_t { return 1; }, out);
}

std::string EncodeCodePage(std::string_view utf8, int codePage) {
    CodePage page(codePage);
    return page.encode(utf8);
}

}  // namespace framlet
