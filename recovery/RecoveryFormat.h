#pragma once
// The recovery file: a small versioned text, one item a line, written and
// read only by the program. Text values (the picture's name, the offsets)
// are escaped so that any bytes, line breaks included, come back as they
// were: a backslash is written "\\", control bytes and bytes that are no
// part of a UTF-8 character "\xHH"; the rest is kept as it is.
//
//   Framlet recovery 1
//   tool 1                 DrawTool
//   closed 0
//   canvas-top 29
//   ellipse -10 0 0 0      centre x y, corner x y
//   picture <text>
//   picture-shown 0
//   offset-x <text>
//   offset-y <text>
//   colour 0 16777215      chosen, 0x00BBGGRR
//   strokes N, then N lines of one number
//   vertices N, then N lines "x y"
//   end
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "recovery/RecoveryWork.h"

namespace framlet {

// A file that is not a complete recovery text; what() says why in Chinese.
class RecoveryFormatError : public std::runtime_error {
public:
    RecoveryFormatError(int line, const std::string& why)
        : std::runtime_error(line > 0 ? "第 " + std::to_string(line) + " 行：" + why : why), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// Coordinates a recovery file may hold, far beyond any screen; moving the
// shape to another toolbar height stays inside 32 bits.
constexpr int32_t kRecoveryCoordinateLimit = 1'000'000'000;

// The text in pieces of about a megabyte, handed to out in order.
void writeRecoveryText(const RecoveryWork& work, const std::function<void(std::string_view)>& out);
std::string recoveryText(const RecoveryWork& work);

// Throws RecoveryFormatError for anything but a complete text of this version
// that holds a shape.
RecoveryWork parseRecoveryText(std::string_view text);

// The escaping of text values, by itself.
std::string escapeRecoveryValue(std::string_view bytes);
// False for a broken escape.
bool unescapeRecoveryValue(std::string_view text, std::string& bytes);

}  // namespace framlet
