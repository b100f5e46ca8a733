#pragma once
#include <string>
#include <string_view>

namespace framlet::text {

// Code points of a UTF-8 text; a malformed sequence reads as U+FFFD, so text
// from any source can be drawn.
std::u32string decodeUtf8(std::string_view utf8);

// The bytes are well-formed UTF-8 and hold at least one character beyond
// ASCII: text that a code page's bytes would hardly ever be by chance.
bool isMultiByteUtf8(std::string_view bytes);

}  // namespace framlet::text
