#pragma once
// An outline shown on a canvas with the inverting pen until it is erased by
// drawing it once more, which gives the canvas back exactly as it was. The
// bridges that join its rings into one polygon cancel out.
#include <vector>

#include "platform/Canvas.h"
#include "platform/Types.h"

namespace framlet {

class OutlinePreview {
public:
    // Erases the outline shown before, then draws this one, closed.
    void show(Canvas& canvas, std::vector<POINTAPI> outline);
    void erase();
    bool shown() const { return canvas_ != nullptr; }
    // The outline on the canvas now; empty when none is.
    const std::vector<POINTAPI>& outline() const { return outline_; }

private:
    void draw();

    Canvas* canvas_ = nullptr;
    std::vector<POINTAPI> outline_;
};

}  // namespace framlet
