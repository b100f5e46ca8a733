#pragma once
#include <string>
#include <string_view>

namespace framlet::text {

// Code points of a UTF-8 text; a malformed sequence reads as U+FFFD, so text
// from any source can be drawn.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace framlet::text
