// Regions of known shapes: boundaries, fill rules, degenerate and huge input.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "platform/Region.h"

using namespace framlet;

namespace {

// Checks Region on shapes whose answer is known beforehand: boxes, a star, ellipses, outlines
// without area and coordinates at the ends of the int range. Expected values come from plain
// geometry or from equality with Region::Rect, and ExpectWellFormed checks the order of the spans
// underneath. Boxes are half-open throughout, so the right and bottom edges lie outside.
Region PolygonOf(const std::vector<POINTAPI>& p, int mode = FillMode::Alternate) {
    return Region::Polygon(p.data(), static_cast<int>(p.size()), mode);
}

// Five-pointed star drawn in one stroke: every second corner of a pentagon.
std::vector<POINTAPI> Star(int cx, int cy, int radius) {
    std::vector<POINTAPI> p;
    for (int k = 0; k < 5; ++k) {
        // The step k * 2 % 5 visits the corners in the order 0, 2, 4, 1, 3, which makes the
        // outline cross itself. Starting at -90 degrees puts the first tip on top, since y grows
        // downwards: (100, 20) for centre (100, 100) and radius 80.
        const double a = -M_PI / 2 + (k * 2 % 5) * 2 * M_PI / 5;
        p.push_back({static_cast<int32_t>(std::lround(cx + radius * std::cos(a))),
                     static_cast<int32_t>(std::lround(cy + radius * std::sin(a)))});
    }
    return p;
}

// Spans must be sorted by row and then by x, with none empty. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void ExpectWellFormed(const Region& r) {
    const auto& s = r.spans();
    for (size_t i = 0; i < s.size(); ++i) {
        ASSERT_LT(s[i].x0, s[i].x1) << "empty span " << i;
        if (i == 0) continue;
        ASSERT_LE(s[i - 1].y, s[i].y) << "rows out of order at " << i;
        if (s[i - 1].y == s[i].y) {
            // Strictly less, because touching spans have to be merged: [0,3) and [3,5) in one row
            // must be stored as [0,5).
            ASSERT_LT(s[i - 1].x1, s[i].x0) << "spans overlap or touch at " << i;
        }
    }
}

}  // namespace

TEST(RegionRect, HoldsExactlyTheBoxWithoutRightAndBottomEdge) {
    const Region r = Region::Rect(0, 0, 10, 10);
    EXPECT_EQ(r.area(), 100);
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.top(), 0);
    EXPECT_EQ(r.right(), 10);
    EXPECT_EQ(r.bottom(), 10);
    // The probes sit on both sides of each border: 9 is the last pixel inside and 10 the first
    // outside.
    struct Probe { int x, y; bool inside; } probes[] = {
        {0, 0, true}, {9, 9, true}, {9, 0, true}, {0, 9, true},
        {10, 5, false}, {5, 10, false}, {-1, 5, false}, {5, -1, false}, {10, 10, false},
    };
    for (const auto& p : probes) EXPECT_EQ(r.contains(p.x, p.y), p.inside) << p.x << "," << p.y;
    EXPECT_EQ(Region::Rect(10, 10, 0, 0), r) << "corners given in reverse order";
}

TEST(RegionRect, ZeroWidthOrHeightIsEmpty) {
    EXPECT_TRUE(Region::Rect(5, 0, 5, 10).isEmpty());
    EXPECT_TRUE(Region::Rect(0, 5, 10, 5).isEmpty());
    const Region empty = Region::Rect(3, 3, 3, 3);
    // The OR is zero only when all four bounds are zero.
    EXPECT_EQ(empty.left() | empty.top() | empty.right() | empty.bottom(), 0);
    EXPECT_FALSE(empty.contains(3, 3));
}

TEST(RegionPolygon, AxisAlignedPolygonEqualsTheRect) {
    const Region poly = PolygonOf({{2, 3}, {12, 3}, {12, 8}, {2, 8}});
    EXPECT_EQ(poly, Region::Rect(2, 3, 12, 8));
    // Going round the other way changes nothing, in either fill mode.
    EXPECT_EQ(PolygonOf({{2, 8}, {12, 8}, {12, 3}, {2, 3}}, FillMode::Winding), poly);
}

TEST(RegionPolygon, AlternateStarLeavesItsCentreOutWindingKeepsIt) {
    const auto star = Star(100, 100, 80);
    const Region alternate = PolygonOf(star, FillMode::Alternate);
    const Region winding = PolygonOf(star, FillMode::Winding);
    ExpectWellFormed(alternate);
    ExpectWellFormed(winding);

    // The stroke goes round the centre twice, so its crossing count is even while its winding is
    // not zero.
    EXPECT_FALSE(alternate.contains(100, 100));
    EXPECT_TRUE(winding.contains(100, 100));
    // Just inside each tip both keep the point.
    for (const POINTAPI& tip : star) {
        // A tenth of the way from the tip to the centre: from (100, 20) to (100, 28), well short
        // of the inner pentagon.
        const int x = tip.X + static_cast<int>(std::lround((100 - tip.X) * 0.1));
        const int y = tip.Y + static_cast<int>(std::lround((100 - tip.Y) * 0.1));
        EXPECT_TRUE(alternate.contains(x, y)) << x << "," << y;
        EXPECT_TRUE(winding.contains(x, y)) << x << "," << y;
    }
    // The alternate star is the winding star less its inner pentagon.
    int64_t onlyWinding = 0;
    for (const Span& s : winding.spans())
        for (int x = s.x0; x < s.x1; ++x) {
            if (!alternate.contains(x, s.y)) ++onlyWinding;
        }
    // With every alternate pixel also in the winding star, the difference of the areas must equal
    // the pixels counted above.
    for (const Span& s : alternate.spans())
        for (int x = s.x0; x < s.x1; ++x) ASSERT_TRUE(winding.contains(x, s.y));
    EXPECT_EQ(winding.area() - alternate.area(), onlyWinding);
    // Inner pentagon of a star of radius r has circumradius r cos(72)/cos(36).
    const double inner = 80 * std::cos(2 * M_PI / 5) / std::cos(M_PI / 5);
    // A regular pentagon has area 5/2 R² sin(72°). Here R is about 30.6, giving about 2220 pixels;
    // the 5 percent allows for the rounded tips and the pixel steps along the edges.
    const double pentagonArea = 2.5 * inner * inner * std::sin(2 * M_PI / 5);
    EXPECT_NEAR(static_cast<double>(onlyWinding), pentagonArea, pentagonArea * 0.05);
}

TEST(RegionPolygon, DegenerateInputGivesEmptyOrThinRegions) {
    const POINTAPI one[] = {{5, 5}};
    EXPECT_TRUE(Region::Polygon(nullptr, 0).isEmpty());
    EXPECT_TRUE(Region::Polygon(one, 1).isEmpty());
    // A negative count has to be treated like no points at all, before any point is read.
    EXPECT_TRUE(Region::Polygon(one, -3).isEmpty());
    const std::vector<std::vector<POINTAPI>> empties = {
        {{0, 0}, {10, 10}},                      // two points
        {{4, 4}, {4, 4}, {4, 4}, {4, 4}},        // one point repeated
        {{0, 0}, {5, 5}, {10, 10}},              // collinear
        {{0, 0}, {0, 20}, {0, 7}},               // vertical there and back
        {{0, 3}, {40, 3}, {9, 3}},               // horizontal
        {{0, INT_MIN}, {0, INT_MAX}, {0, 0}},    // vertical over every row there is
    };
    for (const auto& p : empties) {
        EXPECT_TRUE(PolygonOf(p).isEmpty()) << p.size() << " points";
        // These outlines run back over themselves, so the windings cancel to zero and the fill
        // mode makes no difference.
        EXPECT_TRUE(PolygonOf(p, FillMode::Winding).isEmpty());
    }
    // A sliver one pixel wide still holds its pixels.
    const Region thin = PolygonOf({{0, 0}, {1, 0}, {1, 50}, {0, 50}, {0, 50}, {0, 0}});
    // The repeated points only add edges of no length. The pixel centres at x = 0.5 lie between
    // the two sides, so the column is kept.
    EXPECT_EQ(thin, Region::Rect(0, 0, 1, 50));
}

TEST(RegionPolygon, HugeCoordinatesAreCutToTheLimit) {
    const std::vector<POINTAPI> huge = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    const Region r = PolygonOf(huge);
    ExpectWellFormed(r);
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_TRUE(r.contains(kRegionLimit - 1, -kRegionLimit));
    EXPECT_EQ(r.top(), -kRegionLimit);
    EXPECT_EQ(r.bottom(), kRegionLimit);
    EXPECT_EQ(r.left(), -kRegionLimit);
    EXPECT_EQ(r.right(), kRegionLimit);
    // One span for each row from -kRegionLimit up to, but not including, kRegionLimit.
    EXPECT_EQ(r.spans().size(), size_t(2) * kRegionLimit);

    // A slanted edge from far outside still crosses the visible rows at the right place.
    const Region slanted = PolygonOf({{INT_MIN + 1, INT_MIN + 1}, {INT_MAX, INT_MAX}, {INT_MIN + 1, INT_MAX}});
    EXPECT_TRUE(slanted.contains(-kRegionLimit, 100));
    EXPECT_TRUE(slanted.contains(99, 100));
    EXPECT_FALSE(slanted.contains(100, 100));

    // Nothing of it is near: no rows at all.
    EXPECT_TRUE(PolygonOf({{0, INT_MAX - 10}, {10, INT_MAX - 10}, {10, INT_MAX}}).isEmpty());

    const Region ellipse = Region::Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_TRUE(ellipse.contains(0, 0));
    // An ellipse has at most one span in a row, so the number of rows is the upper bound.
    EXPECT_LE(ellipse.spans().size(), size_t(2) * kRegionLimit);
}

TEST(RegionEllipse, FillsItsBoxTouchingEverySide) {
    struct Box { int l, t, r, b; } boxes[] = {{0, 0, 10, 10}, {3, 5, 40, 16}, {-7, -3, 8, 30}, {0, 0, 1, 1}, {0, 0, 2, 1}};
    for (const Box& box : boxes) {
        const Region e = Region::Ellipse(box.l, box.t, box.r, box.b);
        ExpectWellFormed(e);
        EXPECT_EQ(e.left(), box.l);
        EXPECT_EQ(e.top(), box.t);
        EXPECT_EQ(e.right(), box.r);
        EXPECT_EQ(e.bottom(), box.b);
        // Symmetric about the box centre both ways.
        for (const Span& s : e.spans()) {
            // Mirroring takes pixel x to l + r - 1 - x, and a span's last pixel is x1 - 1, so its
            // mirror is l + r - x1. In the box from 3 to 40, a span ending at 30 needs pixel 13.
            EXPECT_TRUE(e.contains(box.l + box.r - s.x1, s.y));
            EXPECT_TRUE(e.contains(s.x0, box.t + box.b - 1 - s.y));
        }
        EXPECT_EQ(Region::Ellipse(box.r, box.b, box.l, box.t), e) << "corners in reverse order";
    }
    // The corners of a big box are outside, its centre inside.
    const Region e = Region::Ellipse(0, 0, 100, 60);
    EXPECT_FALSE(e.contains(0, 0));
    EXPECT_FALSE(e.contains(99, 59));
    EXPECT_TRUE(e.contains(50, 30));
    // The exact area is about 4712, so the tolerance of 60 is a little over one percent.
    EXPECT_NEAR(static_cast<double>(e.area()), M_PI * 50 * 30, 60);
}

TEST(RegionEllipse, FlatBoxesAreEmptyOrThin) {
    EXPECT_TRUE(Region::Ellipse(0, 5, 100, 5).isEmpty());
    EXPECT_TRUE(Region::Ellipse(7, 0, 7, 100).isEmpty());
    const Region line = Region::Ellipse(0, 5, 100, 6);
    // The single row of centres lies on the long axis, where the ellipse is as wide as its box, so
    // no pixel is lost at the ends.
    EXPECT_EQ(line, Region::Rect(0, 5, 100, 6));
}

TEST(RegionContains, FindsEverySpanAndNothingBetween) {
    // Row 0 holds two spans with a gap, and rows 1 and 3 to 6 hold none, so the search has to cope
    // with a miss inside a row as well as with a missing row.
    const Region r = Region::FromSpans({{0, 0, 3}, {0, 5, 8}, {2, -4, -1}, {2, 10, 11}, {7, 0, 1}});
    struct Probe { int x, y; bool inside; } probes[] = {
        {0, 0, true}, {2, 0, true}, {3, 0, false}, {4, 0, false}, {5, 0, true}, {7, 0, true}, {8, 0, false},
        {0, 1, false}, {-4, 2, true}, {-2, 2, true}, {-1, 2, false}, {10, 2, true}, {11, 2, false},
        {0, 7, true}, {0, 8, false}, {-100, -100, false}, {100, 100, false},
    };
    for (const auto& p : probes) EXPECT_EQ(r.contains(p.x, p.y), p.inside) << p.x << "," << p.y;
}
