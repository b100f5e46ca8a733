#pragma once
// The magnifier: a round window of its own that follows the pointer at a
// fixed distance and shows the canvas around the pointer eight times as
// large, the pointer's pixel framed. It never takes the keyboard or the
// pointer: clicks and moves pass through it to the canvas beneath. Near an
// edge of the screen it goes over to the pointer's other side.
//
// Each update reads the 20 x 20 canvas pixels it shows and paints its own
// 160 x 160: the cost is the magnified area, whatever the canvas holds.
#include <memory>

#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Host.h"
#include "platform/Types.h"

namespace framlet {

class Magnifier {
public:
    static constexpr int kZoom = 8;
    static constexpr int kDiameter = 160;          // pixels of the window
    static constexpr int kSpan = kDiameter / kZoom;  // canvas pixels shown across
    static constexpr int kOffset = 24;             // from the pointer to the window's near edge
    // Shown where the canvas ends, and as the rim that sets the window off
    // from the canvas beneath (its outer 2 pixels).
    static constexpr uint32_t kBeyond = 0x808080;
    static constexpr uint32_t kRim = 0x606060;
    static constexpr double kRimFrom = kDiameter / 2.0 - 2;

    explicit Magnifier(Host& host);
    ~Magnifier();

    bool on() const { return on_; }
    void toggle() { on_ = !on_; }

    // Follows the pointer (canvas pixels, which are screen pixels: the
    // designer covers the screen from its corner) over `source`; shown only
    // while it is on and `allowed` (no preview, the designer on screen).
    void update(const Canvas& source, POINTAPI pointer, bool allowed);
    void hide();

    // Where the window's top-left corner goes for the pointer at p on a
    // screen of width x height pixels.
    static POINTAPI placement(POINTAPI p, int width, int height);
    // The canvas pixel (0x00RRGGBB) the window shows at its pixel (x, y) for
    // the pointer at p: the one the pointer is on lies under the window's
    // middle; its block has a frame of the inverted colour. Pixels whose
    // centre lies kRimFrom or more from the middle are the rim.
    static uint32_t shownPixel(const Canvas& source, POINTAPI p, int x, int y);
    // All of the window's pixels as a picture.
    static Picture render(const Canvas& source, POINTAPI p);

    Form& window() { return *window_; }

private:
    Host& host_;
    std::unique_ptr<Form> window_;
    bool on_ = false;
};

}  // namespace framlet
