#pragma once
// Pixels flipped by exclusive-or straight on an X window: a rubber band
// erased and drawn again costs the pixels of its two lines, where an image
// upload would cost every box along them.
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace framlet::x11 {

struct FlipPoint {
    int16_t x, y;  // window pixels
};

class FlipPainter {
public:
    FlipPainter() = default;
    FlipPainter(const FlipPainter&) = delete;
    FlipPainter& operator=(const FlipPainter&) = delete;
    ~FlipPainter();

    // XORs value (0x00RRGGBB) into each point of window, in order, and sends
    // the requests. False, with nothing sent, where that would not give the
    // same pixels as the canvas: not on xcb, or a window whose pixels are not
    // 24-bit 0x00RRGGBB.
    bool flip(WId window, uint32_t value, const std::vector<FlipPoint>& points);

private:
    void release();
    WId window_ = 0;
    uint32_t gc_ = 0;
    uint32_t value_ = 0;
    bool usable_ = false;
};

// How many points one PolyPoint request carries under a server's maximum
// request length (in 4-byte words, as xcb_get_maximum_request_length says).
size_t pointsPerRequest(size_t maximumRequestWords);

}  // namespace framlet::x11
