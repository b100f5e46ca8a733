#pragma once
// Canvas pictures for the raster tests: taken as plain pixel arrays, compared,
// counted, and written to /tmp as PPM, actual beside expected, when they differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Picture.h"
#include "tests/support/TempFolder.h"

namespace framlet::testing {

using Image = std::vector<uint32_t>;

inline Image snapshot(const Canvas& c) {
    return Image(c.bits(), c.bits() + static_cast<size_t>(c.width()) * c.height());
}

inline void writePpm(const std::string& path, const Image& image, int width, int height) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (size_t i = 0; i < static_cast<size_t>(width) * height && i < image.size(); ++i) {
        const uint32_t p = image[i];
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

inline void writePpm(const std::string& path, const Picture& picture) {
    writePpm(path, picture.pixels(), picture.width(), picture.height());
}

// Writes <name>.ppm into the kept folder: actual on the left, a magenta gap, expected on the right.
inline std::string writeSideBySide(const std::string& name, int width, int height, const Image& actual,
                                   const Image& expected) {
    constexpr int kGap = 4;
    const int rowWidth = width * 2 + kGap;
    Image both(static_cast<size_t>(rowWidth) * height, 0xFF00FF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t from = static_cast<size_t>(y) * width + x;
            const size_t to = static_cast<size_t>(y) * rowWidth + x;
            if (from < actual.size()) both[to] = actual[from];
            if (from < expected.size()) both[to + width + kGap] = expected[from];
        }
    const std::string path = KeptFolder() + "/" + name + ".ppm";
    writePpm(path, both, rowWidth, height);
    return path;
}

// Pixels that differ between two images of the same size.
inline int differingPixels(const Image& a, const Image& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

// Compares, and on a difference leaves both pictures in the kept folder.
inline ::testing::AssertionResult sameImage(const Image& actual, const Image& expected, int width, int height,
                                            const std::string& name) {
    if (actual == expected) return ::testing::AssertionSuccess();
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "pictures of " << actual.size() << " and " << expected.size()
                                             << " pixels";
    size_t at = 0;
    while (actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "first difference at (" << at % width << ", " << at / width << "); see "
                                         << writeSideBySide("framlet-" + name, width, height, actual, expected)
                                         << " (actual | expected)";
}

// Every pixel a random colour, with the copy pen; the pen is left as it was.
inline void fillNoise(Canvas& c, std::mt19937& rng) {
    const int mode = c.DrawMode;
    const Color fore = c.ForeColor;
    c.DrawMode = DrawMode::CopyPen;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            c.ForeColor = rng() & 0xFFFFFF;
            c.PSet(x, y);
        }
    c.DrawMode = mode;
    c.ForeColor = fore;
}

// Pixels in the box (right and bottom exclusive) for which test(colour) holds.
template <class Test>
int countPixels(const Canvas& c, Test test, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += test(c.Point(x, y));
    return n;
}

// How many pixels of exactly this colour lie in the box (right, bottom exclusive).
inline int countColour(const Canvas& c, Color colour, int left, int top, int right, int bottom) {
    return countPixels(c, [colour](Color p) { return p == colour; }, left, top, right, bottom);
}

}  // namespace framlet::testing
