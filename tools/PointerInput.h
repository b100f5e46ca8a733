#pragma once
// A mouse event as every tool receives it, whichever host produced it.

namespace framlet {

struct PointerInput {
    int button = 0;  // 1 left, 2 right, 4 middle; for moves the set held
    int shift = 0;   // 1 Shift, 2 Ctrl, 4 Alt
    float x = 0;     // canvas pixels (twips for a toolbar's pointer event)
    float y = 0;
};

}  // namespace framlet
