/*
 * Narrows doubles to integers, reads numbers from the start of a text and prints floating-point
 * values in the forms runtime's style. Both integer conversions check the range first and then
 * share one half-to-even helper, since casting an out-of-range double is undefined. The two
 * printing functions start from the shortest to_chars form and share the exponent rewriting.
 * Nothing is kept between calls.
 */
#include "platform/Numeric.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Error.h"

namespace framlet {

namespace {

// Halves to even whatever the floating-point rounding mode: floor is exact in
// every mode, so this needs no query of the mode on the hot drawing paths.
int64_t roundHalfEven(double v) {
    const double f = std::floor(v);
    const double diff = v - f;  // exact for every double in range
    if (diff > 0.5) return static_cast<int64_t>(f) + 1;
    if (diff < 0.5) return static_cast<int64_t>(f);
    const int64_t i = static_cast<int64_t>(f);
    // Only exact halves get here: 2.5 has floor 2, even, and stays 2; -2.5 has floor -3, odd, and
    // becomes -2.
    return (i & 1) == 0 ? i : i + 1;
}

// The runtime writes exponents as "E+20" / "E-05"; to_chars gives "e+20".
std::string runtimeExponent(std::string s) {
    auto e = s.find('e');
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e);
    // Relies on to_chars putting a sign right after the 'e', so the digits begin two places on.
    char sign = s[e + 1] == '-' ? '-' : '+';
    std::string digits = s.substr(e + 2);
    while (digits.size() < 2) digits.insert(digits.begin(), '0');
    return mantissa + "E" + sign + digits;
}

}  // namespace

int32_t nearest(double v) {
    // The bounds are lopsided because of the rounding: -2147483648.5 goes to the even -2147483648
    // and fits, but 2147483647.5 would go up to 2147483648. Negating the whole test also makes NaN
    // raise Overflow.
    if (!(v >= -2147483648.5 && v < 2147483647.5))
        throw RuntimeError(ErrorNumber::Overflow, "Overflow");
    return static_cast<int32_t>(roundHalfEven(v));
}

int16_t nearest16(double v) {
    if (!(v >= -32768.5 && v < 32767.5)) throw RuntimeError(ErrorNumber::Overflow, "Overflow");
    return static_cast<int16_t>(roundHalfEven(v));
}

double Val(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i + 1 < text.size() && text[i] == '&') {
        // Setting bit 0x20 lowers a letter's case, so "&h" and "&H" read alike. Any other
        // character after '&' leaves radix 0 and falls through to the decimal path, which finds no
        // digit and returns 0.
        char base = static_cast<char>(text[i + 1] | 0x20);
        int radix = base == 'h' ? 16 : base == 'o' ? 8 : 0;
        if (radix) {
            int64_t value = 0;
            size_t j = i + 2;
            for (; j < text.size(); ++j) {
                int d;
                char c = text[j];
                if (c >= '0' && c <= '9') d = c - '0';
                else if (radix == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') d = (c | 0x20) - 'a' + 10;
                else break;
                if (d >= radix) break;
                value = value * radix + d;
                // Checked after each digit, so value stays far below the int64_t limit however
                // long the text is.
                if (value > 0xFFFFFFFFLL) throw RuntimeError(ErrorNumber::Overflow, "Overflow");
            }
            // Hexadecimal literals up to 16 bits read as Integer, up to 32 bits as Long.
            if (j - (i + 2) <= 4 && value > 0x7FFF) return static_cast<double>(static_cast<int16_t>(value));
            // Eight-digit values wrap to negative: "&HFFFFFFFF" gives -1. The digit count matters
            // above, leading zeros included: "&HFFFF" is -1 but "&H0FFFF" is 65535.
            return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)));
        }
    }
    // The accepted characters are copied out because a string_view need not end in NUL, and so
    // that strtod never sees forms it would take by itself, such as "inf" or "0x10".
    std::string number;
    size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) number += text[j++];
    size_t digitsStart = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') number += text[j++];
    if (j < text.size() && text[j] == '.') {
        number += text[j++];
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') number += text[j++];
    }
    bool anyDigit = false;
    for (size_t k = digitsStart; k < j; ++k) anyDigit |= (text[k] >= '0' && text[k] <= '9');
    // A lone sign or point counts as no number.
    if (!anyDigit) return 0.0;
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E' || text[j] == 'd' || text[j] == 'D')) {
        size_t k = j + 1;
        std::string exponent = "e";
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) exponent += text[k++];
        size_t expDigits = k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') exponent += text[k++];
        // An exponent without digits is dropped, so "12E" reads as 12; a 'd' marker has become 'e'
        // by now, so "1.5D3" reads as 1500.
        if (k > expDigits) number += exponent;
    }
    double value = std::strtod(number.c_str(), nullptr);
    if (std::isinf(value)) throw RuntimeError(ErrorNumber::Overflow, "Overflow");
    return value;
}

std::string singleToString(float v) {
    // Also catches negative zero, which to_chars would print as "-0".
    if (v == 0) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, end);
    // Seven significant digits at most, fixed notation while the exponent is small.
    float a = std::fabs(v);
    // to_chars picks the scientific form whenever it is shorter, so 100000 arrives as "1e+05" and
    // is printed again here as "100000".
    if (a >= 1e-5f && a < 1e15f && s.find('e') != std::string::npos) {
        auto [e2, ec2] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        s.assign(buf, e2);
    }
    return runtimeExponent(s);
}

std::string doubleToString(double v) {
    if (v == 0) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, end);
    double a = std::fabs(v);
    // The same range as for singles: 1e14 is written out in full, while 1e15 keeps its exponent
    // and ends as "1E+15".
    if (a >= 1e-5 && a < 1e15 && s.find('e') != std::string::npos) {
        auto [e2, ec2] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        s.assign(buf, e2);
    }
    return runtimeExponent(s);
}

}  // namespace framlet
