// Seeded random regions against an independent per-pixel computation, and
// the mask round trip. A mismatch writes actual | expected to /tmp as PPM.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/Region.h"
#include "support/TempFolder.h"

using namespace framlet;

namespace {

struct Mask {
    int left, top, width, height;
    std::vector<char> on;
    // Row-major lookup in region coordinates: (left, top) is element 0, so with left = top = -25
    // pixel (-24, -25) is element 1. Callers must keep x and y inside the window.
    bool at(int x, int y) const { return on[size_t(y - top) * width + (x - left)] != 0; }
    void set(int x, int y) { on[size_t(y - top) * width + (x - left)] = 1; }
};

Mask MaskOf(const Region& r, int left, int top, int width, int height) {
    Mask m{left, top, width, height, std::vector<char>(size_t(width) * height, 0)};
    for (const Span& s : r.spans())
        for (int x = s.x0; x < s.x1; ++x) m.set(x, s.y);
    return m;
}

// Crossing count along the row through the pixel centre, in doubled integer
// coordinates: an edge counts when the centre row lies in [yTop, yBottom) and
// the edge passes at or left of the centre.
bool PolygonHolds(const std::vector<POINTAPI>& p, int x, int y, int mode) {
    // The centre (x + 0.5, y + 0.5) doubled is always odd while doubled vertices are even, so a
    // centre row never passes through a vertex and no rounding is involved.
    const int64_t px = 2 * int64_t(x) + 1, py = 2 * int64_t(y) + 1;
    int crossings = 0, winding = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // The modulo adds the closing edge from the last vertex back to the first.
        POINTAPI a = p[i], b = p[(i + 1) % p.size()];
        if (a.Y == b.Y) continue;
        // The direction has to be taken before the swap below, which discards it.
        const int dir = a.Y < b.Y ? 1 : -1;
        if (a.Y > b.Y) std::swap(a, b);
        const int64_t ay = 2 * int64_t(a.Y), by = 2 * int64_t(b.Y), ax = 2 * int64_t(a.X), bx = 2 * int64_t(b.X);
        if (py < ay || py >= by) continue;
        // The edge's x at the centre row compared with px, multiplied through by by - ay. The swap
        // made that positive, so the inequality keeps its sense. For edge (0,0)-(4,4) and pixel
        // (1,1) it is 3 * 8 <= 3 * 8: an edge exactly through the centre counts.
        if ((py - ay) * (bx - ax) <= (px - ax) * (by - ay)) {
            ++crossings;
            winding += dir;
        }
    }
    // An outline traced twice in the same direction gives two crossings and a winding of 2 or -2
    // inside: a hole for Alternate, filled for Winding.
    return mode == FillMode::Winding ? winding != 0 : (crossings & 1) != 0;
}

bool EllipseHolds(int l, int t, int r, int b, int x, int y) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const int64_t w = r - l, h = b - t;
    // Twice the offset of the pixel centre from the box centre, which keeps it an integer even
    // when the box has an odd width or height.
    const int64_t X = 2 * int64_t(x) + 1 - (l + r), Y = 2 * int64_t(y) + 1 - (t + b);
    // X²/w² + Y²/h² < 1 without the division. A box of zero width or height holds nothing, because
    // the right side is 0. In the box (0,0)-(4,4), pixel (1,0) is in (160 < 256) and the corner
    // (0,0) is out (288 < 256 fails).
    return X * X * h * h + Y * Y * w * w < w * w * h * h;
}

void WriteSideBySide(const std::string& name, const Mask& actual, const Mask& expected) {
    const std::string path = framlet::testing::KeptFolder() + "/" + name + ".ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6 %d %d 255\n", actual.width * 2 + 1, actual.height);
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width * 2 + 1; ++x) {
            // Red stays only in the single column that separates the two pictures.
            unsigned char rgb[3] = {255, 0, 0};
            if (x != actual.width) {
                const Mask& m = x < actual.width ? actual : expected;
                const int mx = x < actual.width ? x : x - actual.width - 1;
                const bool on = m.on[size_t(y) * m.width + mx] != 0;
                const bool differs = actual.on[size_t(y) * m.width + mx] != expected.on[size_t(y) * m.width + mx];
                rgb[0] = on ? 0 : 255;
                // Matching pixels are black or white; differing ones turn green where that side is
                // set and pink where it is not.
                rgb[1] = differs ? 160 : (on ? 0 : 255);
                rgb[2] = on ? 0 : 255;
            }
            std::fwrite(rgb, 1, 3, f);
        }
    }
    std::fclose(f);
    ADD_FAILURE() << "pictures written to " << path << " (actual | expected)";
}

// Evaluates holds once per pixel of the window, then checks the region against that mask twice:
// through its spans and through contains().
template <typename Holds>
void ExpectSamePixels(const std::string& name, const Region& r, int left, int top, int width, int height, Holds holds) {
    Mask expected{left, top, width, height, std::vector<char>(size_t(width) * height, 0)};
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (holds(x, y)) expected.set(x, y);
    const Mask actual = MaskOf(r, left, top, width, height);
    int64_t outside = r.area();
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) outside -= actual.at(x, y);
    EXPECT_EQ(outside, 0) << name << ": region has pixels beyond the compared area";
    if (actual.on != expected.on) WriteSideBySide(name, actual, expected);
    // contains() answers from the spans by search; it must agree pixel by pixel.
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (r.contains(x, y) != expected.at(x, y)) {
                // Stops at the first wrong pixel, since a large window could otherwise log a
                // million failures.
                ADD_FAILURE() << name << ": contains(" << x << "," << y << ") wrong";
                return;
            }
}

// Every pick(rng) in the chain is a new draw, so the later cases are slightly rarer than one in
// ten, and the number of draws per vertex varies. Adding or reordering a draw changes all polygons
// that follow from the same seed.
std::vector<POINTAPI> RandomPolygon(std::mt19937& rng, int count, int lo, int hi) {
    std::uniform_int_distribution<int> coord(lo, hi), pick(0, 9);
    std::vector<POINTAPI> p;
    for (int i = 0; i < count; ++i) {
        POINTAPI v{coord(rng), coord(rng)};
        // Repeated points, shared rows and columns, and collinear runs are
        // where scan conversion goes wrong.
        if (!p.empty() && pick(rng) == 0) v = p.back();
        else if (!p.empty() && pick(rng) == 1) v.Y = p.back().Y;
        else if (!p.empty() && pick(rng) == 2) v.X = p.back().X;
        else if (p.size() >= 2 && pick(rng) == 3) v = {2 * p.back().X - p[p.size() - 2].X, 2 * p.back().Y - p[p.size() - 2].Y};
        // Extending a run can overshoot: X values 20 and 60 continue to 100, which becomes 70 when
        // hi is 70. Callers size their windows on this range.
        p.push_back({std::clamp(v.X, lo, hi), std::clamp(v.Y, lo, hi)});
    }
    return p;
}

}  // namespace

TEST(RegionRandom, PolygonsMatchCrossingCountPerPixel) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        // Every tenth polygon crowds 150 vertices into the area: dense rows.
        const int count = round % 10 == 9 ? 150 : 3 + round % 40;
        const auto p = RandomPolygon(rng, count, -10, 70);
        for (int mode : {FillMode::Alternate, FillMode::Winding}) {
            const Region r = Region::Polygon(p.data(), count, mode);
            const std::string name = "region_polygon_" + std::to_string(round) + (mode == FillMode::Winding ? "_winding" : "_alternate");
            // The window runs from -25 to 104 around vertices limited to -10..70, leaving a margin
            // in which stray pixels show.
            ExpectSamePixels(name, r, -25, -25, 130, 130, [&](int x, int y) { return PolygonHolds(p, x, y, mode); });
            if (HasFailure()) return;
        }
    }
}

TEST(RegionRandom, LongSteepAndShallowEdgesStayExact) {
    // Vertices far apart: the incremental edge walk covers many rows, and rows
    // hold from a few to a few hundred crossings, sparse or dense.
    std::mt19937 rng(77);
    const int counts[] = {3, 4, 5, 7, 9, 30, 40, 120, 250};
    // Each count is used twice, first with Alternate and then with Winding, on different polygons
    // because the generator runs on.
    for (int round = 0; round < 18; ++round) {
        const auto p = RandomPolygon(rng, counts[round % 9], -300, 700);
        const int mode = round < 9 ? FillMode::Alternate : FillMode::Winding;
        const Region r = Region::Polygon(p.data(), int(p.size()), mode);
        ExpectSamePixels("region_long_" + std::to_string(round), r, -300, -300, 1001, 1001,
                         [&](int x, int y) { return PolygonHolds(p, x, y, mode); });
        if (HasFailure()) return;
    }
}

TEST(RegionRandom, EllipsesMatchTheirEquationPerPixel) {
    std::mt19937 rng(5150);
    std::uniform_int_distribution<int> coord(-20, 80);
    for (int round = 0; round < 500; ++round) {
        // The corners are left unsorted, so mirrored and zero-sized boxes are tested too.
        const int l = coord(rng), t = coord(rng), r = coord(rng), b = coord(rng);
        const Region e = Region::Ellipse(l, t, r, b);
        ExpectSamePixels("region_ellipse_" + std::to_string(round), e, -25, -25, 110, 110,
                         [&](int x, int y) { return EllipseHolds(l, t, r, b, x, y); });
        if (HasFailure()) return;
    }
}

TEST(RegionRandom, MaskRoundTripRebuildsTheSameRegion) {
    std::mt19937 rng(99);
    for (int round = 0; round < 100; ++round) {
        const auto p = RandomPolygon(rng, 3 + round % 30, 0, 120);
        const Region original = Region::Polygon(p.data(), int(p.size()), round % 2 ? FillMode::Winding : FillMode::Alternate);
        const Mask mask = MaskOf(original, -5, -5, 130, 130);
        std::vector<Span> runs;
        for (int y = mask.top; y < mask.top + mask.height; ++y) {
            // The header has no increment: an unset pixel advances x by one, and a run leaves x
            // just past its end.
            for (int x = mask.left; x < mask.left + mask.width;) {
                if (!mask.at(x, y)) { ++x; continue; }
                const int start = x;
                while (x < mask.left + mask.width && mask.at(x, y)) ++x;
                // Half-open like the region's spans: set pixels 3, 4 and 5 give {y, 3, 6}.
                runs.push_back({y, start, x});
            }
        }
        EXPECT_EQ(Region::FromSpans(runs), original) << "round " << round;

        // The same pixels as shuffled, overlapping, touching and empty pieces.
        std::vector<Span> pieces;
        for (const Span& s : original.spans()) {
            // Both ends are possible cuts; m == s.x1 makes the second piece empty as well.
            std::uniform_int_distribution<int> cut(s.x0, s.x1);
            const int m = cut(rng);
            // Reaches one pixel past the cut so that it overlaps the next piece: span 10..14 cut
            // at 12 gives [10,13), [12,14) and the empty [12,12). Without the min, a cut at 14
            // would add a pixel the original lacks.
            pieces.push_back({s.y, s.x0, std::min(s.x1, m + 1)});
            pieces.push_back({s.y, m, s.x1});
            pieces.push_back({s.y, m, m});
        }
        // Rows and pieces now arrive in no order, so equality below requires FromSpans to sort and
        // merge them.
        std::shuffle(pieces.begin(), pieces.end(), rng);
        EXPECT_EQ(Region::FromSpans(pieces), original) << "round " << round;
    }
}
