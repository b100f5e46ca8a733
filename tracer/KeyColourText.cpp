/*
 * Turns a key colour into six hex digits and back; parsing is all or nothing, so one bad character
 * or a wrong length gives no colour.
 */
#include "tracer/KeyColourText.h"

#include <cstdio>

namespace framlet::tracer {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> ParseKeyColour(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    int channel[3] = {};
    for (size_t i = 0; i < 6; ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0) return std::nullopt;
        // Two digits make a channel, high one first: "FF8000" gives 255, 128, 0, returned as
        // 0x000080FF.
        channel[i / 2] = channel[i / 2] * 16 + d;
    }
    return RGB(channel[0], channel[1], channel[2]);
}

std::string KeyColourText(Color colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", RedOf(colour), GreenOf(colour), BlueOf(colour));
    return text;
}

}  // namespace framlet::tracer
