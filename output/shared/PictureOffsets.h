#pragma once
// Where the background picture's top-left corner lies on the canvas: the
// offset texts read with Val, y counted from CanvasTop. Writing an outline
// subtracts these and reopening one adds them back, so both read the texts
// here and always agree on them.
#include <cstdint>
#include <string_view>

namespace framlet {

struct PictureOffsets {
    // Val gives 0 for text without a number and throws RuntimeError Overflow
    // beyond the double range.
    PictureOffsets(std::string_view offsetXText, std::string_view offsetYText, int32_t canvasTop);

    double picX;
    double picY;
    double canvasTop;
    // Offsets without a fraction (the usual case) let coordinates move in
    // whole numbers, exactly as flooring the double sums would.
    bool whole;
    int64_t wholeX = 0;  // picX, and picY + canvasTop, when whole
    int64_t wholeY = 0;
};

}  // namespace framlet
