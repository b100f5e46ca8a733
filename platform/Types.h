#pragma once
// Basic value types shared by every window of the program.
#include <cstdint>

namespace framlet {

// A point in pixels; designer coordinates are client pixels, origin top-left, y down.
struct POINTAPI {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const POINTAPI&, const POINTAPI&) = default;
};

// Colours are 0x00BBGGRR, red in the lowest byte.
using Color = uint32_t;

constexpr Color RGB(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

// Mouse buttons as the forms runtime reports them.
namespace Button {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
}  // namespace Button

// Modifier bits of key and mouse events.
namespace Shift {
constexpr int ShiftKey = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
}  // namespace Shift

// Virtual key codes used by the windows.
namespace Key {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Delete = 46;
constexpr int F1 = 112;
constexpr int F4 = 115;
constexpr int F5 = 116;
// Letters use their upper-case ASCII code ('A' = 65), digits '0' = 48.
}  // namespace Key

// Twips per pixel at the design density.
constexpr int kDesignTwipsPerPixel = 15;

}  // namespace framlet
