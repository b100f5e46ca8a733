#pragma once
// The three ways the generated Visual Basic text writes a number, shared by the
// form file and the clipboard code so that both always agree.
#include <cstddef>
#include <cstdint>
#include <string>

namespace framlet {

enum class NumberForm {
    Print,    // " 90 " / "-3 ": a blank or the minus sign, the digits, a blank
    Signed,   // " 90" / "-3": a blank or the minus sign, the digits
    Trimmed,  // "90" / "-3": the digits, with the minus sign when negative
};

// Integral values are written as plain digits; others with a point and at most
// 15 significant digits ("207.5"), keeping the zero before the point ("0.5").
void appendNumber(std::string& out, double value, NumberForm form);
void appendNumber(std::string& out, int64_t value, NumberForm form);
inline void appendNumber(std::string& out, int32_t value, NumberForm form) {
    appendNumber(out, static_cast<int64_t>(value), form);
}

std::string numberText(double value, NumberForm form);

// The same into a character buffer of at least kMaxNumberChars; returns the
// end of what was written.
constexpr size_t kMaxNumberChars = 32;
char* writeNumber(char* p, double value, NumberForm form);
char* writeNumber(char* p, int64_t value, NumberForm form);

}  // namespace framlet
