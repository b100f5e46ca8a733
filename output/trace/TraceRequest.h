#pragma once
// What tracing a picture from the command line asks for.
#include <cstdint>
#include <optional>
#include <string>

namespace framlet {

struct TraceRequest {
    enum class Format { FormFile, Statements, Svg, Css, QtCpp, Win32C };
    std::string picture;
    std::optional<int> alpha;           // trace the alpha channel at this threshold (1..255)
    std::optional<uint32_t> keyColour;  // trace against this colour, 0x00BBGGRR
    int tolerance = 0;                  // pixels, 0..10
    Format format = Format::FormFile;
    std::optional<std::string> output;  // a file; the standard output without it
};

}  // namespace framlet
