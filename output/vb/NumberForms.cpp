#include "output/vb/NumberForms.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace framlet {

namespace {

// Magnitudes below this are written digit for digit; from here on a double has
// no fraction left and the runtime switches to the exponent form.
constexpr double kPlainLimit = 1e15;

char* writeLead(char* p, bool negative, NumberForm form) {
    if (negative) *p++ = '-';
    else if (form != NumberForm::Trimmed) *p++ = ' ';
    return p;
}

char* writeTail(char* p, NumberForm form) {
    if (form == NumberForm::Print) *p++ = ' ';
    return p;
}

// Fifteen significant digits, the exponent written the runtime's way ("1E+20").
char* writeGeneral(char* p, double magnitude) {
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::general, 15);
    for (char* c = buf; c != end; ++c) {
        if (*c != 'e') {
            *p++ = *c;
            continue;
        }
        *p++ = 'E';
        *p++ = *++c;  // sign
        if (end - (c + 1) < 2) *p++ = '0';
    }
    return p;
}

}  // namespace

char* writeNumber(char* p, int64_t value, NumberForm form) {
    bool negative = value < 0;
    p = writeLead(p, negative, form);
    // Unsigned negation keeps the most negative value intact.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    p = std::to_chars(p, p + 20, magnitude).ptr;
    return writeTail(p, form);
}

char* writeNumber(char* p, double value, NumberForm form) {
    // -0 is written as 0, without a sign.
    bool negative = value < 0;
    double magnitude = std::fabs(value);
    p = writeLead(p, negative, form);
    if (magnitude < kPlainLimit && magnitude == std::trunc(magnitude))
        p = std::to_chars(p, p + 20, static_cast<uint64_t>(magnitude)).ptr;
    else
        p = writeGeneral(p, magnitude);
    return writeTail(p, form);
}

void appendNumber(std::string& out, int64_t value, NumberForm form) {
    char buf[kMaxNumberChars];
    out.append(buf, writeNumber(buf, value, form));
}

void appendNumber(std::string& out, double value, NumberForm form) {
    char buf[kMaxNumberChars];
    out.append(buf, writeNumber(buf, value, form));
}

std::string numberText(double value, NumberForm form) {
    std::string s;
    appendNumber(s, value, form);
    return s;
}

}  // namespace framlet
