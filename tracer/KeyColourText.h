#pragma once
// A key colour as people type it: RRGGBB in hexadecimal, as a web colour is
// written (a leading '#' allowed). The dialog and the command line read and
// write it alike.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Types.h"

namespace framlet::tracer {

// 0x00BBGGRR, or nothing for any other text.
std::optional<Color> ParseKeyColour(std::string_view text);
// "RRGGBB" in capitals.
std::string KeyColourText(Color colour);

}  // namespace framlet::tracer
