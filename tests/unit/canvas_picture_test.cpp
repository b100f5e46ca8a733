// PaintPicture: natural size, clipped to the canvas, transparent pixels skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Picture.h"
#include "support/ImageCompare.h"

namespace framlet {
namespace {

using namespace testing;

// Distinct opaque colours, every fifth pixel fully transparent and some
// half-transparent ones (those are copied).
Picture testPicture(int w, int h, std::mt19937& rng) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t rgb = rng() & 0xFFFFFF;
        // Zero is tested first, so index 35, a multiple of both 5 and 7, is fully transparent,
        // while 7 gets 0x80. Transparent pixels keep a random colour, so copying one by mistake
        // would show.
        uint32_t alpha = i % 5 == 0 ? 0 : i % 7 == 0 ? 0x80 : 0xFF;
        pixels[i] = (alpha << 24) | rgb;
    }
    return Picture(w, h, std::move(pixels));
}

TEST(CanvasPicture, PaintsAtNaturalSizeClippedAndSkipsTransparentPixels) {
    std::mt19937 rng(3);
    const int W = 40, H = 30;
    Picture picture = testPicture(13, 9, rng);
    // For the 13 by 9 picture on the 40 by 30 canvas, {-12, 10} leaves one column visible and {20,
    // -8} one row; {-13, 0}, {40, 0} and {0, 30} lie just outside, so nothing may change.
    struct Case {
        double x, y;
    } cases[] = {{5, 4}, {-6, -3}, {33, 25}, {-12, 10}, {20, -8}, {30.5, 2.5}, {-13, 0}, {40, 0}, {0, 30}, {-1e9, 1e9}};
    for (Case k : cases) {
        Canvas c(W, H);
        fillNoise(c, rng);
        c.DrawMode = DrawMode::NotXorPen;  // a picture is copied whatever the pen does
        c.CurrentX = 7;
        c.CurrentY = 8;
        Image expected = snapshot(c);
        // nearbyint, in the default rounding mode, takes halves to the even neighbour: 30.5
        // becomes 30 and 2.5 becomes 2, where lround alone would give 31 and 3.
        long left = std::lround(std::nearbyint(k.x)), top = std::lround(std::nearbyint(k.y));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                long cx = left + x, cy = top + y;
                uint32_t p = picture.pixel(x, y);
                if (cx < 0 || cy < 0 || cx >= W || cy >= H || (p >> 24) == 0) continue;
                expected[cy * W + cx] = p & 0xFFFFFF;
            }
        // Empties the dirty area left by the noise fill, so the later take reports PaintPicture
        // alone.
        c.takeDirty();
        Image before = snapshot(c);
        c.PaintPicture(picture, k.x, k.y);
        std::string name = std::to_string(static_cast<int>(k.x)) + "_" + std::to_string(static_cast<int>(k.y));
        EXPECT_TRUE(sameImage(snapshot(c), expected, W, H, "picture-" + name)) << name;
        EXPECT_EQ(c.CurrentX, 7);
        EXPECT_EQ(c.CurrentY, 8);
        PixelRect d = c.takeDirty();
        Image after = snapshot(c);
        // Right and bottom are exclusive. Unchanged pixels inside the rectangle are accepted; a
        // changed one outside fails.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (after[y * W + x] != before[y * W + x]) {
                    EXPECT_TRUE(x >= d.left && x < d.right && y >= d.top && y < d.bottom) << name;
                }
    }
}

TEST(CanvasPicture, EmptyPictureChangesNothing) {
    Canvas c(10, 10);
    c.takeDirty();
    Image before = snapshot(c);
    c.PaintPicture(Picture(), 2, 2);
    EXPECT_EQ(snapshot(c), before);
    EXPECT_TRUE(c.takeDirty().isEmpty());
}

}  // namespace
}  // namespace framlet
