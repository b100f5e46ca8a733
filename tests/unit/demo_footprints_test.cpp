// The two footprint outlines: with the alternate fill each must give exactly
// the pad and three round toes as four separate areas in their boxes, so a
// mistyped coordinate shows as a dent, a spike, a stray sliver or a moved box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "help/Footprints.h"
#include "platform/Region.h"

using namespace framlet;

namespace {

// Turns both footprint polygons into pixels and checks the shapes they give, besides the point
// tables themselves. areasOf() splits a region into connected areas with their bounding boxes,
// which are compared with the boxes listed in feet(); orthogonallyConvex() then looks for gaps in
// each area. A last test measures the toes against circles around their box centres. All three
// tests take their expected values from feet(), so a changed outline needs its count and boxes
// changed there.
struct Box {
    int left, right, top, bottom;  // right and bottom exclusive
    friend bool operator==(const Box&, const Box&) = default;
    // Compares the left edge alone, unlike ==, which compares all four. That suffices for sorting
    // here because the four boxes of a foot all start at different columns.
    friend bool operator<(const Box& a, const Box& b) { return a.left < b.left; }
};

// Lets failed comparisons and traces print a box readably, as in 153-193 x 116-155.
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << b.left << "-" << b.right << " x " << b.top << "-" << b.bottom;
}

struct Area {
    Box box;
    std::vector<POINTAPI> pixels;
};

// The region's 4-connected areas, found by flood fill over contains().
std::vector<Area> areasOf(const Region& region) {
    const int w = region.right() - region.left(), h = region.bottom() - region.top();
    std::vector<char> seen(size_t(w) * h, 0);
    // Row by row from the region's top left corner, so it is valid only for points inside the
    // bounding rectangle.
    auto index = [&](int x, int y) { return size_t(y - region.top()) * w + (x - region.left()); };
    std::vector<Area> areas;
    for (int y = region.top(); y < region.bottom(); ++y)
        for (int x = region.left(); x < region.right(); ++x) {
            // A pixel already seen belongs to an earlier area. Each area is thus started once,
            // from the leftmost pixel of its top row.
            if (seen[index(x, y)] || !region.contains(x, y)) continue;
            Area a{{x, x + 1, y, y + 1}, {}};
            std::vector<POINTAPI> stack{{x, y}};
            seen[index(x, y)] = 1;
            while (!stack.empty()) {
                const POINTAPI p = stack.back();
                stack.pop_back();
                a.pixels.push_back(p);
                a.box = {std::min(a.box.left, p.X), std::max(a.box.right, p.X + 1), std::min(a.box.top, p.Y),
                         std::max(a.box.bottom, p.Y + 1)};
                // Only neighbours sharing an edge are followed, so areas that touch at a corner
                // stay separate.
                for (const POINTAPI n : {POINTAPI{p.X + 1, p.Y}, POINTAPI{p.X - 1, p.Y}, POINTAPI{p.X, p.Y + 1},
                                         POINTAPI{p.X, p.Y - 1}}) {
                    // Has to come before index(), which beyond the side edges would give a pixel
                    // of another row.
                    if (n.X < region.left() || n.X >= region.right() || n.Y < region.top() || n.Y >= region.bottom())
                        continue;
                    if (seen[index(n.X, n.Y)] || !region.contains(n.X, n.Y)) continue;
                    // Marked when pushed and not when popped, or a pixel with several neighbours
                    // could be stacked and listed twice.
                    seen[index(n.X, n.Y)] = 1;
                    stack.push_back(n);
                }
            }
            areas.push_back(std::move(a));
        }
    // The scan finds areas from the top down; the tests need them by left edge.
    std::sort(areas.begin(), areas.end(), [](const Area& a, const Area& b) { return a.box < b.box; });
    return areas;
}

// Every row and every column of the area is one unbroken run: no dent, no spike.
bool orthogonallyConvex(const Area& a) {
    const Box& b = a.box;
    const int w = b.right - b.left, h = b.bottom - b.top;
    // The minimum starts past the right edge and the maximum before the left one, so the first
    // pixel of a row replaces both.
    std::vector<int> rowMin(h, b.right), rowMax(h, b.left - 1), rowCount(h, 0);
    std::vector<int> colMin(w, b.bottom), colMax(w, b.top - 1), colCount(w, 0);
    for (const POINTAPI& p : a.pixels) {
        const int r = p.Y - b.top, c = p.X - b.left;
        rowMin[r] = std::min(rowMin[r], p.X);
        rowMax[r] = std::max(rowMax[r], p.X);
        ++rowCount[r];
        colMin[c] = std::min(colMin[c], p.Y);
        colMax[c] = std::max(colMax[c], p.Y);
        ++colCount[c];
    }
    // An unbroken run from 10 to 14 holds 14 - 10 + 1 = 5 pixels; a count of 4 means a gap.
    for (int r = 0; r < h; ++r)
        if (rowCount[r] != rowMax[r] - rowMin[r] + 1) return false;
    // Columns need their own pass: a notch cut in from the side leaves its rows unbroken but
    // splits a column.
    for (int c = 0; c < w; ++c)
        if (colCount[c] != colMax[c] - colMin[c] + 1) return false;
    return true;
}

struct FootCase {
    const char* name;
    const POINTAPI* points;
    int count;
    // Written out in feet(), while count comes from the table's own constant.
    int expectedCount;
    std::vector<Box> toes;  // by increasing left edge
    Box pad;
};

std::vector<FootCase> feet() {
    return {
        {"right", kRightFootprint.data(), kRightFootprintPoints, 156,
         {{153, 193, 116, 155}, {191, 230, 78, 118}, {250, 287, 78, 116}}, {199, 272, 126, 198}},
        {"left", kLeftFootprint.data(), kLeftFootprintPoints, 158,
         {{9, 46, 78, 116}, {66, 105, 78, 118}, {105, 142, 117, 154}}, {24, 97, 125, 198}},
    };
}

}  // namespace

TEST(Footprints, TablesAreFullAndInsideTheDemoWindow) {
    // A table shorter than its array would be padded with (0, 0) silently.
    for (const FootCase& foot : feet()) {
        SCOPED_TRACE(foot.name);
        EXPECT_EQ(foot.count, foot.expectedCount);
        for (int i = 0; i < foot.count; ++i) {
            const POINTAPI p = foot.points[i];
            // The strict lower bounds also reject a padded (0, 0).
            EXPECT_TRUE(p.X > 0 && p.X < 356 && p.Y > 0 && p.Y < 349) << "point " << i;
        }
        // The last point leads straight back to the first, along a connector.
        const POINTAPI first = foot.points[0], last = foot.points[foot.count - 1];
        EXPECT_TRUE(first.X == last.X || first.Y == last.Y);
    }
    const Region right = Region::Polygon(kRightFootprint.data(), kRightFootprintPoints, FillMode::Alternate);
    const Region left = Region::Polygon(kLeftFootprint.data(), kLeftFootprintPoints, FillMode::Alternate);
    // By the boxes in feet() the left foot ends at 142 and the right one starts at 153.
    EXPECT_LT(left.right(), right.left()) << "the left foot stands left of the right one";
}

TEST(Footprints, AlternateFillGivesThePadAndThreeToesInTheirBoxes) {
    for (const FootCase& foot : feet()) {
        SCOPED_TRACE(foot.name);
        const Region region = Region::Polygon(foot.points, foot.count, FillMode::Alternate);
        const std::vector<Area> areas = areasOf(region);
        std::vector<Box> got, want = foot.toes;
        for (const Area& a : areas) got.push_back(a.box);
        want.push_back(foot.pad);
        // The pad falls among the toes: the right foot's left edges are 153, 191, 199 and 250.
        std::sort(want.begin(), want.end());
        ASSERT_EQ(got, want) << "four separate areas: the connectors enclose nothing";
        for (const Area& a : areas) {
            SCOPED_TRACE(::testing::PrintToString(a.box));
            EXPECT_TRUE(orthogonallyConvex(a));
        }
    }
}

TEST(Footprints, ToesAreNearlyCirclesOfRadiusNineteenOrTwenty) {
    for (const FootCase& foot : feet()) {
        SCOPED_TRACE(foot.name);
        const Region region = Region::Polygon(foot.points, foot.count, FillMode::Alternate);
        for (const Box& toe : foot.toes) {
            SCOPED_TRACE(::testing::PrintToString(toe));
            // The toe 153-193 x 116-155 has its centre at (173, 135.5).
            const double cx = (toe.left + toe.right) / 2.0, cy = (toe.top + toe.bottom) / 2.0;
            // Every pixel of the toe lies within 21 pixels of its centre, and
            // every pixel within 18 belongs to it.
            for (int y = toe.top - 2; y < toe.bottom + 2; ++y)
                for (int x = toe.left - 2; x < toe.right + 2; ++x) {
                    // Adding 0.5 measures from the middle of the pixel.
                    const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                    // Pixels between 18 and 21 are left open, as the outline runs through that
                    // band.
                    if (r <= 18.0) {
                        EXPECT_TRUE(region.contains(x, y)) << x << "," << y;
                    } else if (r > 21.0 && x >= toe.left && x < toe.right && y >= toe.top && y < toe.bottom) {
                        // Kept to the toe's own box, since the margin of two can reach the next
                        // toe's: on the left foot one box ends at 105 where another begins.
                        EXPECT_FALSE(region.contains(x, y)) << x << "," << y;
                    }
                }
        }
    }
}
