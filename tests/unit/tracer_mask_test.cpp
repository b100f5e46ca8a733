// Masks from pictures: the alpha and key colour rules, the default source,
// and the picture placed at its offsets and clipped to the canvas.
#include <gtest/gtest.h>

#include <vector>

#include "tracer/Tracer.h"

using namespace framlet;
using namespace framlet::tracer;

namespace {

PixelView View(const std::vector<uint32_t>& pixels, int width, int height) {
    return PixelView{pixels.data(), width, height};
}

std::vector<int> Bits(const Mask& m) { return std::vector<int>(m.inside.begin(), m.inside.end()); }

TEST(TracerMask, AlphaAtLeastTheThresholdIsShape) {
    const std::vector<uint32_t> pixels = {0x00FFFFFF, 0x7F000000, 0x80000000, 0xFF123456, 0x01ABCDEF, 0xFE000000};
    const Placement whole{0, 0, 0, 0, 6, 1};
    MaskSource source;  // alpha 128
    EXPECT_EQ(Bits(BuildMask(View(pixels, 6, 1), source, whole)), (std::vector<int>{0, 0, 1, 1, 0, 1}));
    source.alphaThreshold = 1;
    EXPECT_EQ(Bits(BuildMask(View(pixels, 6, 1), source, whole)), (std::vector<int>{0, 1, 1, 1, 1, 1}));
    source.alphaThreshold = 255;
    EXPECT_EQ(Bits(BuildMask(View(pixels, 6, 1), source, whole)), (std::vector<int>{0, 0, 0, 1, 0, 0}));
}

TEST(TracerMask, KeyColourComparesColourOnly) {
    // Magenta key as 0x00BBGGRR; the picture's pixels are 0xAARRGGBB.
    MaskSource source;
    source.kind = MaskSource::Kind::KeyColour;
    source.keyColour = RGB(255, 0, 255);
    const std::vector<uint32_t> pixels = {0xFFFF00FF, 0x00FF00FF, 0xFFFF00FE, 0xFF00FF00, 0x80FF01FF};
    EXPECT_EQ(Bits(BuildMask(View(pixels, 5, 1), source, {0, 0, 0, 0, 5, 1})), (std::vector<int>{0, 0, 1, 1, 1}));
    // Red and blue are not swapped: RGB(1, 2, 3) is the pixel 0x010203.
    source.keyColour = RGB(1, 2, 3);
    const std::vector<uint32_t> order = {0xFF010203, 0xFF030201};
    EXPECT_EQ(Bits(BuildMask(View(order, 2, 1), source, {0, 0, 0, 0, 2, 1})), (std::vector<int>{0, 1}));
}

TEST(TracerMask, DefaultSourceFollowsTransparency) {
    const std::vector<uint32_t> opaque = {0xFF102030, 0xFFFFFFFF, 0xFF000000, 0xFF102030};
    EXPECT_FALSE(HasTransparency(View(opaque, 2, 2)));
    const MaskSource key = DefaultSource(View(opaque, 2, 2));
    EXPECT_EQ(key.kind, MaskSource::Kind::KeyColour);
    EXPECT_EQ(key.keyColour, RGB(0x10, 0x20, 0x30));

    std::vector<uint32_t> translucent = opaque;
    translucent[3] = 0xFE102030;  // one pixel short of opaque, the last one
    EXPECT_TRUE(HasTransparency(View(translucent, 2, 2)));
    const MaskSource alpha = DefaultSource(View(translucent, 2, 2));
    EXPECT_EQ(alpha.kind, MaskSource::Kind::Alpha);
    EXPECT_EQ(alpha.alphaThreshold, 128);

    EXPECT_FALSE(HasTransparency(PixelView{}));
}

// A 3 x 2 picture of shape pixels, placed on a canvas clip box: the mask is
// the clip box's size, the picture where it lands, outside elsewhere.
TEST(TracerMask, PictureIsPlacedAtItsOffsetsAndClipped) {
    const std::vector<uint32_t> pixels(6, 0xFF000000);
    const MaskSource source;
    struct Case {
        Placement place;
        int width, height;
        std::vector<int> bits;
    };
    const Case cases[] = {
        // Offset into a 5 x 4 canvas.
        {{1, 2, 0, 0, 5, 4}, 5, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0}},
        // Negative offsets: only the picture's lower right pixels show.
        {{-2, -1, 0, 0, 3, 2}, 3, 2, {1, 0, 0, 0, 0, 0}},
        // Cut by the canvas's right and bottom edges.
        {{2, 1, 0, 0, 4, 2}, 4, 2, {0, 0, 0, 0, 0, 0, 1, 1}},
        // A clip box not at the origin: mask coordinates start at its corner.
        {{1, 1, 2, 1, 5, 3}, 3, 2, {1, 1, 0, 1, 1, 0}},
        // Entirely off the canvas.
        {{10, 10, 0, 0, 4, 3}, 4, 3, std::vector<int>(12, 0)},
        {{-3, 0, 0, 0, 4, 3}, 4, 3, std::vector<int>(12, 0)},
        // Far offsets do not wrap.
        {{2147483000, 0, 0, 0, 2, 2}, 2, 2, std::vector<int>(4, 0)},
        // An empty or inverted clip box is an empty mask.
        {{0, 0, 3, 3, 3, 5}, 0, 2, {}},
        {{0, 0, 4, 4, 1, 1}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const Mask m = BuildMask(View(pixels, 3, 2), source, c.place);
        EXPECT_EQ(m.width, c.width);
        EXPECT_EQ(m.height, c.height);
        EXPECT_EQ(Bits(m), c.bits) << "picture at " << c.place.pictureX << "," << c.place.pictureY;
    }
}

TEST(TracerMask, PlacedMaskTracesWhereThePictureShows) {
    // A 2 x 2 opaque square in a transparent 4 x 4 picture, at (1, 1).
    std::vector<uint32_t> pixels(16, 0);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x) pixels[size_t(y) * 4 + x] = 0xFF00FF00;
    const Mask m = BuildMask(View(pixels, 4, 4), DefaultSource(View(pixels, 4, 4)), {3, 2, 0, 0, 10, 10});
    const std::vector<POINTAPI> square = {{4, 3}, {6, 3}, {6, 5}, {4, 5}};
    EXPECT_EQ(TraceOutline(m, 0).vertices, square);
}

}  // namespace
