// Simplified outlines: every pixel they get wrong lies within the tolerance
// of the mask's edge, no ring falls below a triangle, and a larger
// tolerance never costs points on smooth shapes.
#include <gtest/gtest.h>

#include <string>

#include "support/TracerMasks.h"
#include "tracer/Boundary.h"
#include "tracer/Simplify.h"
#include "tracer/Tracer.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

struct Shape {
    int width, height;
    double density;
    int blur;
};
const Shape kShapes[] = {{40, 30, 0.5, 0}, {50, 50, 0.2, 0}, {50, 50, 0.85, 0}, {120, 80, 0.5, 2},
                         {160, 120, 0.45, 5}, {200, 150, 0.5, 9}};

TEST(TracerTolerance, EveryWrongPixelLiesWithinTheToleranceOfTheEdge) {
    unsigned seed = 100;
    for (const Shape& s : kShapes) {
        for (int round = 0; round < 2; ++round, ++seed) {
            const tracer::Mask mask = RandomMask(s.width, s.height, s.density, s.blur, seed);
            for (int t = 1; t <= 10; ++t) {
                SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " seed " +
                             std::to_string(seed) + " tolerance " + std::to_string(t));
                const tracer::TracedOutline outline = tracer::TraceOutline(mask, t);
                const tracer::Mask got = RegionMask(outline.vertices, s.width, s.height);
                int wrong = 0;
                double worst = 0;
                for (int y = 0; y < s.height; ++y)
                    for (int x = 0; x < s.width; ++x) {
                        if (got.at(x, y) == mask.at(x, y)) continue;
                        ++wrong;
                        worst = std::max(worst, DistanceToEdge(mask, x, y, t));
                    }
                ASSERT_LE(worst, double(t)) << wrong << " pixels differ";
                // Also nothing outside the mask's box.
                const Region r = Region::Polygon(outline.vertices.data(), int(outline.vertices.size()));
                ASSERT_TRUE(r.left() >= 0 && r.top() >= 0 && r.right() <= s.width && r.bottom() <= s.height);
            }
        }
    }
}

long long TwiceArea(const POINTAPI* p, int n) {
    long long a = 0;
    for (int i = 0; i < n; ++i) {
        const POINTAPI u = p[i], v = p[(i + 1) % n];
        a += (long long)u.X * v.Y - (long long)v.X * u.Y;
    }
    return a;
}

// Every simplified ring keeps an inside, turning the way its exact ring
// does, and through points of that ring's staircase. A thin piece at
// tolerance 2 used to come out folded over, turning the other way.
TEST(TracerTolerance, RingsStayPolygonsOnTheirStaircase) {
    unsigned seed = 200;
    for (const Shape& s : kShapes) {
        const tracer::Mask mask = RandomMask(s.width, s.height, s.density, s.blur, seed++);
        const tracer::Boundary boundary = tracer::DecomposeBoundary(mask);
        for (double t : {1.0, 2.0, 5.0, 10.0}) {
            const tracer::Simplified simple = tracer::SimplifyRings(boundary.rings, t);
            ASSERT_EQ(simple.rings.count(), boundary.rings.count());
            for (int r = 0; r < simple.rings.count(); ++r) {
                const int n = simple.rings.size(r);
                ASSERT_GE(n, 3);
                const long long exactArea = TwiceArea(boundary.rings.ring(r), boundary.rings.size(r));
                const long long area = TwiceArea(simple.rings.ring(r), n);
                ASSERT_NE(area, 0);
                ASSERT_EQ(area > 0, exactArea > 0) << "ring " << r << " of " << boundary.rings.size(r) << " corners, area " << exactArea << " -> " << area << " at " << t;
                for (int i = 0; i < n; ++i) {
                    // kept names the exact corner at or before the point, on
                    // the side that leaves it.
                    const int k = simple.kept[size_t(simple.rings.starts[r] + i)];
                    const int en = boundary.rings.size(r);
                    ASSERT_TRUE(k >= 0 && k < en);
                    if (i > 0) {
                        ASSERT_GE(k, simple.kept[size_t(simple.rings.starts[r] + i - 1)]);
                    }
                    const POINTAPI a = boundary.rings.ring(r)[k], b = boundary.rings.ring(r)[(k + 1) % en];
                    const POINTAPI p = simple.rings.ring(r)[i];
                    const bool onSide = (p.X == a.X && p.X == b.X && (p.Y - a.Y) * (p.Y - b.Y) <= 0) ||
                                        (p.Y == a.Y && p.Y == b.Y && (p.X - a.X) * (p.X - b.X) <= 0);
                    ASSERT_TRUE(onSide);
                }
            }
        }
    }
}

// A larger tolerance admits every side a smaller one does, and on smooth
// shapes many more. The walk around a ring is greedy, so a step up may
// land a point or two worse, never more than that.
TEST(TracerTolerance, LargerToleranceSavesPoints) {
    const tracer::Mask mask = RandomMask(300, 200, 0.5, 8, 31);
    const size_t exact = tracer::TraceOutline(mask, 0).vertices.size();
    size_t previous = exact;
    for (int t = 1; t <= 10; ++t) {
        const size_t n = tracer::TraceOutline(mask, t).vertices.size();
        EXPECT_LE(n, previous + previous / 100) << "tolerance " << t;
        previous = n;
    }
    EXPECT_LT(tracer::TraceOutline(mask, 1).vertices.size() * 3, exact);
    EXPECT_LT(tracer::TraceOutline(mask, 10).vertices.size() * 2, tracer::TraceOutline(mask, 1).vertices.size());
}

// A one-pixel speck and a long one-pixel line still show: a triangle, not
// a segment that holds no pixel.
TEST(TracerTolerance, TinyRingsKeepATriangle) {
    for (const auto& art : std::vector<std::vector<std::string>>{
             {"#"}, {"##"}, {"##########"}, {"#", "#", "#", "#", "#", "#"}, {"#...", ".#..", "..#.", "...#"}}) {
        const tracer::Mask mask = MaskFromArt(art);
        const tracer::Boundary boundary = tracer::DecomposeBoundary(mask);
        for (double t : {1.0, 3.0, 10.0}) {
            const tracer::Simplified simple = tracer::SimplifyRings(boundary.rings, t);
            for (int r = 0; r < simple.rings.count(); ++r) {
                EXPECT_GE(simple.rings.size(r), 3);
                EXPECT_NE(TwiceArea(simple.rings.ring(r), simple.rings.size(r)), 0);
            }
            EXPECT_GE(tracer::TraceOutline(mask, int(t)).vertices.size(), 3u);
        }
    }
}

}  // namespace
