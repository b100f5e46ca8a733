#pragma once
// Outside text (a file path) written as a Visual Basic string literal that
// always stays one literal on one line.
#include <string>
#include <string_view>

namespace framlet {

// Appends Q text Q. A double quote is doubled. A control character or a line
// break cannot stand inside a literal, so it is joined in as a character code:
// "a" & Chr(10) & "b" (ChrW for the Unicode ones). Bytes that are not UTF-8
// become "?". Ordinary text comes out unchanged between the two quotes.
void appendVbStringLiteral(std::string& out, std::string_view utf8);

}  // namespace framlet
