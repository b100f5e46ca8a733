#pragma once
// Numeric conversions that every part of the program shares.
#include <cstdint>
#include <string>
#include <string_view>

namespace framlet {

// Nearest 32-bit integer, halves to the even neighbour (the forms runtime's CLng).
int32_t nearest(double v);

// Nearest 16-bit integer, halves to even (CInt).
int16_t nearest16(double v);

// The decimal number at the start of the text, leading blanks skipped, 0 when
// there is none (the runtime's Val). Accepts a sign, digits, one decimal point
// and an exponent; "&H" and "&O" prefixes read hexadecimal and octal.
double Val(std::string_view text);

// Shortest decimal form of a single-precision value, as the runtime prints a
// Single: no leading blank, no trailing zeros ("120", "-3.5", "65.25").
std::string singleToString(float v);

// Shortest decimal form of a double ("207.5", "1E+20" style for large values).
std::string doubleToString(double v);

}  // namespace framlet
