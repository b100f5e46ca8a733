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

class CodePage;

// Reads such a string expression from text at pos (blanks before it are
// skipped): literals and Chr(n) / ChrW(n) joined with &. The literals' bytes
// are in the text's encoding: decoder turns them into UTF-8, or null when the
// text is UTF-8 already. On success pos is just past the expression; false
// for anything else, pos and utf8 then unspecified.
bool readVbStringLiteral(std::string_view text, size_t& pos, CodePage* decoder, std::string& utf8);

}  // namespace framlet
