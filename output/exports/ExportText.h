#pragma once
// Outside text (the picture path) made safe for each exported language, so
// that no path can end a comment, a string or an attribute early. Text that
// is not well-formed UTF-8 has each bad byte replaced by U+FFFD.
#include <string>
#include <string_view>

namespace framlet {

// & < > " ' as entities; characters XML cannot hold at all become U+FFFD.
void appendXmlEscaped(std::string& out, std::string_view utf8);
// The path as a URI: "file:///C:/pic/face.bmp" for a Windows path,
// "file:///home/a%20b.bmp" for an absolute one, a relative reference
// otherwise. Everything outside the unreserved characters and "/" is
// percent-encoded, so the result is plain ASCII with nothing to escape.
std::string fileUri(std::string_view path);
// Between double quotes in CSS: quote, backslash and control characters as
// CSS escapes ("\22 ", "\5c ", "\a ").
void appendCssString(std::string& out, std::string_view utf8);
// Inside a /* */ comment of CSS, C or C++: "*/" cannot close it and no line
// break or control character ends or hides a part of it; those show as \n,
// \xNN. Readable, not meant to be read back.
void appendBlockCommentText(std::string& out, std::string_view utf8);
// The same for a CSS comment, which may also stand inside an HTML <style>
// element: there "</style" would end the element whatever CSS thinks, so
// every "<" shows as \x3C.
void appendCssCommentText(std::string& out, std::string_view utf8);
// Between the quotes of a narrow C/C++ literal that holds UTF-8: ASCII as it
// is (\ " ? escaped), every other byte as an octal escape, so the bytes do
// not depend on the compiler's source or execution character set.
void appendCNarrowString(std::string& out, std::string_view utf8);
// Between the quotes of a wide L"..." literal: ASCII as it is, other
// characters as octal, \u or \U escapes of their code points.
void appendCWideString(std::string& out, std::string_view utf8);

}  // namespace framlet
