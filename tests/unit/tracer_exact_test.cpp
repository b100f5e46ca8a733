// The exact outline (tolerance 0): its even-odd pixels are the mask's, for
// every kind of mask, by the designer's region and by an own crossing count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TracerMasks.h"
#include "tracer/Tracer.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// In the art, # is a shape pixel and a dot is outside. Parts are pieces joined along pixel sides,
// and rings are closed boundary lines. "island in hole" has a frame and a smaller frame inside it,
// each with an outer and an inner line: 2 parts, 4 rings.
struct ArtCase {
    const char* name;
    std::vector<std::string> art;
    int parts;
    int rings;
};

// Pixels that meet only at a corner are separate parts, but outside pixels that do so belong
// together. So "diagonal pair" has 2 parts, while the two holes of "hole touching hole at a
// corner" share one ring, which with the outer one makes 2. The table is built on the first call
// and the reference stays valid after it.
const std::vector<ArtCase>& Cases() {
    static const std::vector<ArtCase> cases = {
        {"single pixel", {"#"}, 1, 1},
        {"square", {"....", ".##.", ".##.", "...."}, 1, 1},
        {"ring with hole", {"#####", "#...#", "#...#", "#####"}, 1, 2},
        {"island in hole", {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.###.#", "#.....#", "#######"}, 2, 4},
        {"island in a hole of an island",
         {"#########", "#.......#", "#.#####.#", "#.#...#.#", "#.#.#.#.#", "#.#...#.#", "#.#####.#", "#.......#",
          "#########"},
         3,
         5},
        {"one pixel lines", {"#.#.#", "#.#.#", "#####", "....#", "#####"}, 1, 1},
        {"diagonal pair", {"#.", ".#"}, 2, 2},
        {"anti-diagonal pair", {".#", "#."}, 2, 2},
        {"checkerboard", {"#.#.", ".#.#", "#.#.", ".#.#"}, 8, 8},
        {"diagonal wall encloses nothing", {".#.", "#.#", ".#."}, 4, 4},
        {"hole touching hole at a corner", {"####", "#.##", "##.#", "####"}, 1, 2},
        {"whole mask", {"###", "###"}, 1, 1},
        {"frame on the mask's edge", {"####", "#..#", "####"}, 1, 2},
        {"many parts", {"#.#.#.#", ".......", "#.#.#.#", ".......", "#.#.#.#"}, 12, 12},
        {"staircase", {"#....", "##...", "###..", "####.", "#####"}, 1, 1},
        {"u and comb", {"#.#.#.#", "#.#.#.#", "#######", "#.....#", "#.###.#", "#.#.#.#"}, 2, 2},
        {"empty", {"....", "...."}, 0, 0},
    };
    return cases;
}

TEST(TracerExact, TableOfMasksGivesTheirPixelsBack) {
    for (const ArtCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const tracer::Mask mask = MaskFromArt(c.art);
        const tracer::TracedOutline outline = tracer::TraceOutline(mask, 0);
        // The same vertices are turned into pixels in two independent ways, so an error in one of
        // them can't hide a wrong outline.
        const tracer::Mask byRegion = RegionMask(outline.vertices, mask.width, mask.height);
        const tracer::Mask byCount = CrossingMask(outline.vertices, mask.width, mask.height);
        EXPECT_TRUE(SamePixels(byRegion, mask)) << "region:\n" << MaskArt(byRegion) << "mask:\n" << MaskArt(mask);
        EXPECT_TRUE(SamePixels(byCount, mask)) << "count:\n" << MaskArt(byCount) << "mask:\n" << MaskArt(mask);
        // Nothing outside the mask either: the region's box stays in it.
        const Region r = Region::Polygon(outline.vertices.data(), int(outline.vertices.size()));
        // Both masks above cover only width x height, so they can't show an outline that runs past
        // it. Right and bottom may equal the size because they lie one past the last pixel.
        EXPECT_TRUE(r.isEmpty() || (r.left() >= 0 && r.top() >= 0 && r.right() <= mask.width && r.bottom() <= mask.height));
        EXPECT_EQ(outline.parts, c.parts);
        EXPECT_EQ(outline.rings, c.rings);
    }
}

TEST(TracerExact, EmptyMaskGivesNoOutline) {
    for (auto [w, h] : {std::pair{0, 0}, {5, 0}, {0, 5}, {7, 3}}) {
        tracer::Mask mask;
        mask.width = w;
        mask.height = h;
        // The cast makes the product a size_t. The first three sizes give no bytes at all; 7 x 3
        // gives 21 bytes, all zero.
        mask.inside.assign(size_t(w) * h, 0);
        const tracer::TracedOutline outline = tracer::TraceOutline(mask, 0);
        EXPECT_TRUE(outline.vertices.empty());
        EXPECT_EQ(outline.parts, 0);
        EXPECT_EQ(outline.rings, 0);
        EXPECT_TRUE(tracer::TraceOutline(mask, 3).vertices.empty());
    }
    // Too few bytes for its size: nothing read beyond them.
    tracer::Mask torn = MaskFromArt({"##", "##"});
    // Three bytes are left for a 2 x 2 mask. The result must be no outline at all, not one of the
    // pixels that are there.
    torn.inside.pop_back();
    EXPECT_TRUE(tracer::TraceOutline(torn, 0).vertices.empty());
}

TEST(TracerExact, SquareIsItsFourCornersClockwise) {
    const tracer::Mask mask = MaskFromArt({".....", ".###.", ".###.", "....."});
    // Points lie on pixel edges, not centres. The shape covers x 1 to 3 and y 1 to 2, so its right
    // edge is 4 and its bottom edge 3. The comparison also fixes the starting corner and the
    // direction.
    const std::vector<POINTAPI> expected = {{1, 1}, {4, 1}, {4, 3}, {1, 3}};
    EXPECT_EQ(tracer::TraceOutline(mask, 0).vertices, expected);
}

// Rings that meet at corners or sit side by side on a line are joined
// without any point of their own: the exact outline has no more points than
// the staircase has turns. A hole bridged from its outer edge costs two.
TEST(TracerExact, BridgesCostNoPointsWhereTheyCanRunAlongASide) {
    // Two single pixels have four corners each, which makes 8 with nothing added for the join.
    EXPECT_EQ(tracer::TraceOutline(MaskFromArt({"#.", ".#"}), 0).vertices.size(), 8u);
    EXPECT_EQ(tracer::TraceOutline(MaskFromArt({"##..##", "##..##"}), 0).vertices.size(), 8u);
    // Four outer corners, four of the hole and two for the bridge make 10; fewer would pass as
    // well.
    EXPECT_LE(tracer::TraceOutline(MaskFromArt({"#####", "#...#", "#####"}), 0).vertices.size(), 10u);
}

TEST(TracerExact, AnyNonZeroByteIsShape) {
    tracer::Mask ones = RandomMask(61, 37, 0.5, 1, 7);
    tracer::Mask bytes = ones;
    // The seed is fixed and the standard defines the sequence of mt19937, so every run gets the
    // same bytes. The remainder is 0 to 254, so adding 1 gives 1 to 255 and a shape byte can't
    // turn into zero.
    std::mt19937 rng(3);
    for (uint8_t& b : bytes.inside)
        if (b) b = uint8_t(1 + rng() % 255);
    // The vertex lists themselves must match, order included, which asks more than equal pixels.
    // Tolerance 2 repeats this with simplifying.
    EXPECT_EQ(tracer::TraceOutline(bytes, 0).vertices, tracer::TraceOutline(ones, 0).vertices);
    EXPECT_EQ(tracer::TraceOutline(bytes, 2).vertices, tracer::TraceOutline(ones, 2).vertices);
}

TEST(TracerExact, SeededRandomMasksGiveTheirPixelsBack) {
    struct Shape {
        int width, height;
        double density;
        int blur;
    };
    // Widths around the 8- and 64-byte blocks the sweep reads at once.
    const Shape shapes[] = {{1, 1, 0.5, 0},   {7, 5, 0.5, 0},    {8, 8, 0.5, 0},    {9, 9, 0.3, 0},
                            {63, 17, 0.5, 0}, {64, 20, 0.7, 0},  {65, 21, 0.5, 0},  {130, 40, 0.1, 0},
                            {129, 60, 0.9, 0}, {200, 120, 0.5, 2}, {300, 200, 0.4, 5}, {500, 300, 0.5, 8}};
    // The seed runs on across shapes and rounds: 12 shapes with 4 rounds each use 1 to 48, so no
    // mask repeats a seed. The trace message gives size and seed, enough to find the failing mask
    // again.
    unsigned seed = 1;
    for (const Shape& s : shapes) {
        for (int round = 0; round < 4; ++round, ++seed) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " seed " + std::to_string(seed));
            const tracer::Mask mask = RandomMask(s.width, s.height, s.density, s.blur, seed);
            const tracer::TracedOutline outline = tracer::TraceOutline(mask, 0);
            ASSERT_TRUE(SamePixels(RegionMask(outline.vertices, s.width, s.height), mask));
            // The crossing count runs only up to 8000 pixels. 129 x 60 is 7740 and gets both
            // checks; the three blurred shapes, from 200 x 120 = 24000 up, are checked by the
            // region alone.
            if (s.width * s.height <= 8000) {
                ASSERT_TRUE(SamePixels(CrossingMask(outline.vertices, s.width, s.height), mask));
            }
        }
    }
}

}  // namespace
