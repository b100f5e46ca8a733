// Line, PSet and Circle on the canvas, checked against independent
// computations of the same pixels and by drawing twice with the inverting pen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "support/ImageCompare.h"

namespace framlet {
namespace {

// White and black read the same in the pen's 0x00BBGGRR order and in the stored 0x00RRGGBB order,
// so they compare equal on either side without swapping bytes.
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;

using namespace testing;

// An image of 0/1 marks drawn black on white.
Image marksToImage(const std::vector<int>& marks) {
    Image out(marks.size());
    // Only the parity of a mark counts, as with the inverting pen: a pixel marked twice gives 2 &
    // 1 = 0 and comes out white again.
    for (size_t i = 0; i < marks.size(); ++i) out[i] = marks[i] & 1 ? 0x000000 : 0xFFFFFF;
    return out;
}

// The order matters: Cls fills with the BackColor in force when it runs. With a black pen,
// NotXorPen turns white into ~(white ^ black) = black and a second touch turns it back to white,
// so a figure that touches a pixel twice leaves a visible hole.
Canvas whiteCanvas(int w, int h) {
    Canvas c(w, h);
    c.BackColor = kWhite;
    c.Cls();
    c.ForeColor = kBlack;
    c.DrawMode = DrawMode::NotXorPen;
    return c;
}

// Coordinates off the canvas count as not black. The scans below rely on this to probe neighbours
// of edge pixels without bounds tests of their own.
bool black(const Canvas& c, long x, long y) {
    return x >= 0 && y >= 0 && x < c.width() && y < c.height() && c.Point(static_cast<int>(x), static_cast<int>(y)) == kBlack;
}

// Signed coordinates, because neighbour probes step to -1 at the left and top edges.
struct Pixel {
    long x, y;
};

// Pixels come out row by row, from left to right within a row.
std::vector<Pixel> blackPixels(const Canvas& c) {
    std::vector<Pixel> out;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (black(c, x, y)) out.push_back({x, y});
    return out;
}

// Number of 8-connected components of black pixels.
int components8(const Canvas& c) {
    std::vector<char> seen(static_cast<size_t>(c.width()) * c.height(), 0);
    int count = 0;
    // Each black pixel not yet reached starts a new component, and the flood from it marks the
    // rest of that component, so the later starts inside it are skipped.
    for (Pixel start : blackPixels(c)) {
        if (seen[start.y * c.width() + start.x]) continue;
        ++count;
        std::deque<Pixel> todo{start};
        // A pixel is marked when it is queued, not when it is taken out. Otherwise several
        // neighbours could queue it before its turn came.
        seen[start.y * c.width() + start.x] = 1;
        while (!todo.empty()) {
            Pixel p = todo.front();
            todo.pop_front();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    long x = p.x + dx, y = p.y + dy;
                    // black() has to be asked first: it is false outside the canvas, which keeps
                    // the index into seen within range.
                    if (black(c, x, y) && !seen[y * c.width() + x]) {
                        seen[y * c.width() + x] = 1;
                        todo.push_back({x, y});
                    }
                }
        }
    }
    return count;
}

int neighbours8(const Canvas& c, Pixel p) {
    int n = 0;
    // The pixel itself is left out of the count, so the end of an open curve gives 1 and an inner
    // pixel of a thin line gives 2.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && black(c, p.x + dx, p.y + dy)) ++n;
    return n;
}

// Whether white pixels 4-connected to (x, y) reach the canvas border.
bool leaksToBorder(const Canvas& c, int x, int y) {
    std::vector<char> seen(static_cast<size_t>(c.width()) * c.height(), 0);
    std::deque<Pixel> todo{{x, y}};
    // The start is taken without looking at its colour and must lie on the canvas. Callers pass
    // the centre of a figure that is wide enough to have a white inside.
    seen[y * c.width() + x] = 1;
    while (!todo.empty()) {
        Pixel p = todo.front();
        todo.pop_front();
        // Returning here before the neighbours are visited also bounds the indexes below: black()
        // is false outside the canvas as well, so a border pixel's outer neighbour would pass for
        // white.
        if (p.x == 0 || p.y == 0 || p.x == c.width() - 1 || p.y == c.height() - 1) return true;
        // Four directions only. An 8-connected outline takes diagonal steps, and a flood that
        // could also move diagonally would slip between two such pixels.
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : d) {
            long nx = p.x + s[0], ny = p.y + s[1];
            if (!black(c, nx, ny) && !seen[ny * c.width() + nx]) {
                seen[ny * c.width() + nx] = 1;
                todo.push_back({nx, ny});
            }
        }
    }
    return false;
}

// The ideal pixels of a segment, start included and end excluded: one per
// step along the longer axis, the pixel whose centre is nearest to the exact
// line, a tie going to the side of the end point.
std::vector<Pixel> idealSegment(long x0, long y0, long x1, long y1) {
    std::vector<Pixel> out;
    long dx = x1 - x0, dy = y1 - y0;
    // When both ends coincide n is 0 and the loop does not run, so the divisions by n below are
    // never reached with zero.
    long n = std::max(std::labs(dx), std::labs(dy));
    for (long i = 0; i < n; ++i) {
        // Exact position along the minor axis: i * dMinor / n as a fraction.
        bool xMajor = std::labs(dx) >= std::labs(dy);
        long dMinor = xMajor ? dy : dx;
        // The rounding works on magnitudes and the sign comes back afterwards, so upward and
        // downward lines treat a tie alike, as a step away from the start.
        long num = i * std::labs(dMinor);
        long low = num / n;  // floor for the magnitude
        long twiceRemainder = 2 * (num - low * n);
        // From (0, 0) to (4, 2), n is 4. At i = 1, num is 2, low is 0 and twiceRemainder is 4, a
        // tie, so y becomes 1; the rows are 0, 1, 1, 2. From (4, 2) back to (0, 0) they are 2, 1,
        // 1, 0, so column 3 gets row 1 instead of 2: direction matters.
        long magnitude = twiceRemainder >= n ? low + 1 : low;  // half goes towards the end
        long minor = (dMinor < 0 ? -magnitude : magnitude);
        long major = (xMajor ? (dx > 0 ? i : -i) : (dy > 0 ? i : -i));
        out.push_back(xMajor ? Pixel{x0 + major, y0 + minor} : Pixel{x0 + minor, y0 + major});
    }
    return out;
}

// Most segments appear in both directions, because ties go towards the end and the reverse of a
// line need not set the same pixels.
TEST(CanvasLine, SetsOnePixelPerStepFromStartUpToButNotIncludingTheEnd) {
    struct Case {
        double x0, y0, x1, y1;
    } cases[] = {
        {10, 10, 50, 10}, {50, 10, 10, 10}, {10, 10, 10, 60}, {10, 60, 10, 10}, {10, 10, 40, 40},
        {40, 40, 10, 10}, {5, 50, 70, 33}, {70, 33, 5, 50}, {30, 5, 41, 70}, {41, 70, 30, 5},
        {60, 3, 2, 20},   {2, 20, 60, 3},  {12, 70, 13, 2}, {0, 0, 79, 1},   {10.4, 20.6, 30.5, 21.5},
    };
    for (const Case& k : cases) {
        Canvas c = whiteCanvas(80, 80);
        c.Line(k.x0, k.y0, k.x1, k.y1);
        // nearbyint does the rounding, with halves going to even in the default mode, and lround
        // merely converts. lround alone would send 30.5 to 31; here the last case ends at (30, 22)
        // from (30.5, 21.5).
        long ax = std::lround(std::nearbyint(k.x0)), ay = std::lround(std::nearbyint(k.y0));
        long bx = std::lround(std::nearbyint(k.x1)), by = std::lround(std::nearbyint(k.y1));
        Canvas expected = whiteCanvas(80, 80);
        // The expected picture is built with the covering pen, so it depends only on which pixels
        // idealSegment names and not on how often.
        expected.DrawMode = DrawMode::CopyPen;
        for (Pixel p : idealSegment(ax, ay, bx, by)) expected.PSet(static_cast<double>(p.x), static_cast<double>(p.y));
        std::string name = "line-" + std::to_string(static_cast<int>(k.x0)) + "-" + std::to_string(static_cast<int>(k.y0));
        EXPECT_TRUE(sameImage(snapshot(c), snapshot(expected), 80, 80, "canvas-" + name)) << name;
        EXPECT_TRUE(black(c, ax, ay)) << name;
        EXPECT_FALSE(black(c, bx, by)) << name;
        // The pen keeps the end point as it was given: after the last case CurrentX is 30.5, not
        // the rounded 30.
        EXPECT_EQ(c.CurrentX, k.x1);
        EXPECT_EQ(c.CurrentY, k.y1);
    }
}

TEST(CanvasLine, ZeroLengthSetsNothingAndHalvesRoundToEven) {
    Canvas c = whiteCanvas(20, 20);
    Image before = snapshot(c);
    c.Line(5, 5, 5, 5);
    c.Line(4.6, 5.4, 5.4, 4.6);  // both ends round to (5, 5)
    EXPECT_EQ(snapshot(c), before);
    c.Line(2.5, 3.5, 9, 3.5);  // 2.5 -> 2 and 3.5 -> 4
    EXPECT_TRUE(black(c, 2, 4));
    // Both 3.5 coordinates round to row 4, so row 3 stays white. The run covers columns 2 to 8,
    // and the end column 9 is left out.
    EXPECT_FALSE(black(c, 3, 3));
    EXPECT_FALSE(black(c, 9, 4));
    EXPECT_TRUE(black(c, 8, 4));
}

TEST(CanvasLine, DottedSetsEveryOtherPixelFromTheStart) {
    Canvas c = whiteCanvas(40, 40);
    c.DrawStyle = DrawStyle::Dot;
    c.Line(2, 30, 30, 16);
    std::vector<Pixel> ideal = idealSegment(2, 30, 30, 16);
    for (size_t i = 0; i < ideal.size(); ++i) EXPECT_EQ(black(c, ideal[i].x, ideal[i].y), i % 2 == 0) << i;
    // The loop above looks only at ideal pixels; the total rules out strays elsewhere. This
    // segment has 28 steps, so (28 + 1) / 2 = 14 black pixels.
    EXPECT_EQ(blackPixels(c).size(), (ideal.size() + 1) / 2);
}

// A convex polygon with every corner at least a right angle, so that the only
// pixels two edges could share are the joints.
std::vector<Pixel> randomPolygon(std::mt19937& rng, int cx, int cy, int radius) {
    // The corners lie on a circle, where the corner between two gaps g and h measures 180 - (g +
    // h) / 2 degrees. Gaps of at most 90 degrees therefore keep the corners at 90 or more, apart
    // from rounding to whole pixels.
    std::uniform_real_distribution<double> gap(M_PI / 12, M_PI / 2), jitter(-0.35, 0.35);
    std::vector<double> angles{0};
    while (true) {
        double next = angles.back() + gap(rng);
        // Stopping here leaves at least 15 degrees for the closing edge, so the last corner does
        // not crowd the first.
        if (next > 2 * M_PI - M_PI / 12) break;
        angles.push_back(next);
    }
    // The closing gap can still exceed 90 degrees, though it stays below 105. An extra corner in
    // its middle brings both halves back under the limit.
    if (2 * M_PI - angles.back() > M_PI / 2) angles.push_back((angles.back() + 2 * M_PI) / 2);
    std::vector<Pixel> out;
    double phase = jitter(rng);
    for (double a : angles)
        out.push_back({std::lround(cx + radius * std::cos(a + phase)), std::lround(cy + radius * std::sin(a + phase))});
    return out;
}

TEST(CanvasLine, ClosedChainSetsEveryOutlinePixelOnceWithoutGaps) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        // The radius runs from 30 to 89, which keeps the corners within columns 11 to 189 and rows
        // 1 to 179. The marks below are indexed without bounds tests and depend on it.
        std::vector<Pixel> polygon = randomPolygon(rng, 100, 90, 30 + static_cast<int>(rng() % 60));
        Canvas inverted = whiteCanvas(200, 180), covered = whiteCanvas(200, 180);
        covered.DrawMode = DrawMode::CopyPen;
        for (Canvas* c : {&inverted, &covered}) {
            c->CurrentX = static_cast<double>(polygon[0].x);
            c->CurrentY = static_cast<double>(polygon[0].y);
            // Going one past the last index wraps round to corner 0 and closes the chain. As a
            // line omits its end, each corner is set by the edge that leaves it.
            for (size_t i = 1; i <= polygon.size(); ++i) {
                Pixel v = polygon[i % polygon.size()];
                c->LineTo(static_cast<double>(v.x), static_cast<double>(v.y));
            }
        }
        std::vector<int> marks(200 * 180, 0);
        for (size_t i = 0; i < polygon.size(); ++i) {
            Pixel a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            for (Pixel p : idealSegment(a.x, a.y, b.x, b.y)) ++marks[p.y * 200 + p.x];
        }
        // This checks the test's own input. A pixel shared by two edges would be inverted back to
        // white while the covering pen left it black, so the two pictures could not agree.
        for (int m : marks) ASSERT_LE(m, 1) << "seed " << seed << ": the test polygon shares pixels";
        std::string name = "chain-" + std::to_string(seed);
        // Inverting once per pixel and simply covering give the same picture.
        ASSERT_TRUE(sameImage(snapshot(inverted), marksToImage(marks), 200, 180, "canvas-" + name)) << name;
        ASSERT_TRUE(sameImage(snapshot(covered), marksToImage(marks), 200, 180, "canvas-" + name + "-copy")) << name;
        EXPECT_EQ(components8(inverted), 1) << name;
        for (Pixel p : blackPixels(inverted)) ASSERT_GE(neighbours8(inverted, p), 2) << name << " at " << p.x << "," << p.y;
        // No gap between corners exceeds 90 degrees, so the centre lies inside the polygon and a
        // flood from it must be stopped by the outline.
        EXPECT_FALSE(leaksToBorder(inverted, 100, 90)) << name;
    }
}

// The exact minor coordinate of the line through (x0, y0) and (x1, y1) at a
// major coordinate, compared with a pixel: |2 * (pixel - exact)| <= 1.
bool withinHalfPixel(__int128 x0, __int128 y0, __int128 x1, __int128 y1, __int128 major, __int128 minor, bool xMajor) {
    // 64 bits are too few here. With ends at -2e9 and 2e9, dM is 4e9 and minor - n0 about 2e9;
    // their product doubled is 1.6e19, above the signed 64-bit limit of about 9.2e18.
    __int128 dM = xMajor ? x1 - x0 : y1 - y0, dm = xMajor ? y1 - y0 : x1 - x0;
    __int128 m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    // exact = n0 + (major - m0) * dm / dM
    __int128 lhs = 2 * ((minor - n0) * dM - (major - m0) * dm);
    // Multiplying the distance by dM avoids a division, so the test is exact. Both sides are then
    // taken as magnitudes, which makes the direction of the line irrelevant.
    __int128 bound = dM < 0 ? -dM : dM;
    if (lhs < 0) lhs = -lhs;
    return lhs <= bound;
}

// These ends are too far apart to list the ideal pixels one by one, so the visible pixels are
// checked by their properties: present, near the exact line, one per major step and connected.
TEST(CanvasLine, FarAwayEndsAreClippedToTheSamePixelsAsTheIdealLine) {
    struct Case {
        double x0, y0, x1, y1;
    } cases[] = {
        {-1e9, 40, 1e9, 60},          {-1e9, -5e8, 1e9, 5e8 + 80},  {1e9, 2e9, -1e9, -2e9 + 100},
        {50, -2e9, 70, 2e9},          {-2e9, -2e9, 2e9, 2e9},       {2147483000, 50, -2147483000, 51},
        {-1e9, 1e9, 1e9 + 120, -1e9}, {37, 1e9, 38, -1e9},
    };
    for (const Case& k : cases) {
        Canvas c = whiteCanvas(160, 120);
        c.Line(k.x0, k.y0, k.x1, k.y1);
        long long x0 = std::llround(k.x0), y0 = std::llround(k.y0), x1 = std::llround(k.x1), y1 = std::llround(k.y1);
        bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
        std::vector<Pixel> pixels = blackPixels(c);
        ASSERT_FALSE(pixels.empty()) << k.x0 << "," << k.y0;
        // One pixel per major coordinate, each within half a pixel of the line.
        std::vector<int> perMajor(xMajor ? 160 : 120, 0);
        for (Pixel p : pixels) {
            long major = xMajor ? p.x : p.y, minor = xMajor ? p.y : p.x;
            ++perMajor[major];
            EXPECT_TRUE(withinHalfPixel(x0, y0, x1, y1, major, minor, xMajor)) << p.x << "," << p.y;
        }
        // Zero is allowed, since a line may leave through the top or the side and miss some
        // columns or rows.
        for (int n : perMajor) EXPECT_LE(n, 1);
        // No gap: the visible pixels are one 8-connected piece.
        EXPECT_EQ(components8(c), 1) << k.x0 << "," << k.y0;
    }
}

// The chain drawn at once must be the chain drawn a line at a time: random
// walks of short and long steps, partly off the canvas, solid and dotted.
TEST(CanvasLine, PolylineDrawsWhatLineToDrawsPointByPoint) {
    std::mt19937 rng(31);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Odd rounds take steps of at most 3 along either axis, even rounds up to 80. Dotted
        // rounds are 4, 9, 14 and so on, so both step sizes are also tried dotted.
        std::uniform_int_distribution<int> step(round % 2 ? -3 : -80, round % 2 ? 3 : 80);
        std::vector<POINTAPI> chain;
        int x = 60, y = 50;
        for (int i = 0; i < 300; ++i) {
            x += step(rng);
            y += step(rng);
            chain.push_back({x, y});
        }
        Canvas a(120, 100), b(120, 100);
        for (Canvas* c : {&a, &b}) {
            c->DrawMode = DrawMode::NotXorPen;
            c->DrawStyle = round % 5 == 4 ? DrawStyle::Dot : DrawStyle::Solid;
            // The chain starts off the pixel grid, at a point that rounds to (60, 50), so both
            // ways of drawing must round the first start alike.
            c->CurrentX = 60.4;
            c->CurrentY = 49.5;
            // Taking here discards what is pending, so the rectangle taken later speaks for the
            // chain alone.
            c->takeDirty();
        }
        for (const POINTAPI& p : chain) a.LineTo(p.X, p.Y);
        b.PolylineTo(chain.data(), chain.size());
        EXPECT_EQ(snapshot(a), snapshot(b));
        EXPECT_EQ(a.CurrentX, b.CurrentX);
        EXPECT_EQ(a.CurrentY, b.CurrentY);
        // Every changed pixel lies in the rectangle the host is told to repaint.
        const PixelRect dirty = b.takeDirty();
        const Image clean = snapshot(Canvas(120, 100));
        const Image drawn = snapshot(b);
        for (int py = 0; py < 100; ++py)
            for (int px = 0; px < 120; ++px)
                if (drawn[static_cast<size_t>(py) * 120 + px] != clean[static_cast<size_t>(py) * 120 + px]) {
                    // Right and bottom are exclusive. Pixels that the chain crossed an even number
                    // of times are back to their old value and are not looked at.
                    ASSERT_TRUE(px >= dirty.left && px < dirty.right && py >= dirty.top && py < dirty.bottom);
                }
    }
}

TEST(CanvasLine, EntirelyOutsideDrawsNothingAndKeepsThePen) {
    Canvas c = whiteCanvas(50, 50);
    Image before = snapshot(c);
    c.takeDirty();
    c.Line(-1e9, -1e9, -5, 2e9);
    c.Line(60, -10, 2e9, 40);
    // Rows -1 and 50 are the nearest ones outside a canvas of 50 rows, so an edge test that is off
    // by one would show up here.
    c.Line(-30, -1, 80, -1);
    c.Line(-30, 50, 80, 50);
    EXPECT_EQ(snapshot(c), before);
    // The pen moves to the end of the last line even though nothing of that line was visible.
    EXPECT_EQ(c.CurrentX, 80);
    EXPECT_EQ(c.CurrentY, 50);
    EXPECT_TRUE(c.takeDirty().isEmpty());
}

TEST(CanvasClip, FiguresCutByTheEdgeMatchTheSameFiguresOnALargerCanvas) {
    // A small canvas is a window into a large one: whatever crosses its edge
    // must match the large canvas pixel for pixel.
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> coord(-150, 250), radius(0, 180), aspect(0, 3);
    // The window is columns and rows 300 to 399 of the large canvas. The offset is a whole, even
    // number, so it does not change which way a half rounds.
    const int offset = 300, small = 100, large = 700;
    for (int round = 0; round < 200; ++round) {
        Canvas s = whiteCanvas(small, small), l = whiteCanvas(large, large);
        double x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        // Every fifth round uses aspect 0, the flat figure, which a random draw would hardly ever
        // hit exactly.
        double r = radius(rng), q = round % 5 == 0 ? 0 : aspect(rng);
        s.Line(x0, y0, x1, y1);
        l.Line(x0 + offset, y0 + offset, x1 + offset, y1 + offset);
        s.Circle(x1, y0, r, q);
        l.Circle(x1 + offset, y0 + offset, r, q);
        Image window;
        for (int y = 0; y < small; ++y)
            for (int x = 0; x < small; ++x) window.push_back(l.bits()[(y + offset) * large + x + offset]);
        ASSERT_TRUE(sameImage(snapshot(s), window, small, small, "canvas-clip-" + std::to_string(round))) << round;
    }
}

TEST(CanvasPen, RasterOperationsFollowTheirTruthTables) {
    // Each byte of these two values contains all four pairs of screen and pen bits, so no two of
    // the sixteen modes can give the same result.
    const uint32_t S = 0x3C5AA5, P = 0x0FF0CC;  // screen and pen, 0x00BBGGRR
    struct Mode {
        int mode;
        std::function<uint32_t(uint32_t, uint32_t)> f;
    } modes[] = {
        {1, [](uint32_t, uint32_t) { return 0u; }},
        {2, [](uint32_t s, uint32_t p) { return ~(s | p); }},
        {3, [](uint32_t s, uint32_t p) { return s & ~p; }},
        {4, [](uint32_t, uint32_t p) { return ~p; }},
        {5, [](uint32_t s, uint32_t p) { return p & ~s; }},
        {6, [](uint32_t s, uint32_t) { return ~s; }},
        {7, [](uint32_t s, uint32_t p) { return s ^ p; }},
        {8, [](uint32_t s, uint32_t p) { return ~(s & p); }},
        {9, [](uint32_t s, uint32_t p) { return s & p; }},
        {10, [](uint32_t s, uint32_t p) { return ~(s ^ p); }},
        {11, [](uint32_t s, uint32_t) { return s; }},
        {12, [](uint32_t s, uint32_t p) { return s | ~p; }},
        {13, [](uint32_t, uint32_t p) { return p; }},
        {14, [](uint32_t s, uint32_t p) { return p | ~s; }},
        {15, [](uint32_t s, uint32_t p) { return s | p; }},
        {16, [](uint32_t, uint32_t) { return 0xFFFFFFu; }},
    };
    for (const Mode& m : modes) {
        Canvas c(4, 4);
        c.BackColor = S;
        c.Cls();
        c.ForeColor = P;
        c.DrawMode = m.mode;
        c.PSet(1, 1);
        // The three figures meet the probed pixels once each: the line sets columns 0 to 3 of row
        // 3, and a circle of radius 0 is its centre pixel alone. A second touch would apply the
        // mode twice.
        c.Line(0, 3, 4, 3);
        c.Circle(2, 2, 0);
        // The mask drops the top byte that ~ sets. For mode 10, S ^ P is 0x33AA69, its complement
        // is 0xFFCC5596, and the pixel must read 0xCC5596.
        EXPECT_EQ(c.Point(1, 1), m.f(S, P) & 0xFFFFFF) << "mode " << m.mode;
        EXPECT_EQ(c.Point(3, 3), m.f(S, P) & 0xFFFFFF) << "mode " << m.mode;
        EXPECT_EQ(c.Point(2, 2), m.f(S, P) & 0xFFFFFF) << "mode " << m.mode;
        EXPECT_EQ(c.Point(0, 0), S) << "mode " << m.mode;
    }
}

// A random figure drawn on a noise canvas and drawn again must leave it as it was.
TEST(CanvasXor, EveryFigureDrawnTwiceRestoresTheCanvas) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        Canvas c(181, 137);
        fillNoise(c, rng);
        Image original = snapshot(c);
        c.DrawMode = DrawMode::NotXorPen;
        std::uniform_real_distribution<double> near(-60, 240), unit(0, 1);
        // Kind 0 is a line from (a, b) to (c, d), kind 1 a circle at (a, b) with radius c and
        // aspect d, and kind 2 a point that ignores c and d.
        struct Figure {
            int kind;
            double a, b, c, d;
            Color pen;
            int style;
        };
        std::vector<Figure> figures;
        for (int i = 0; i < 120; ++i) {
            // Braced initialisers are evaluated from left to right, so the random draws are taken
            // in a fixed order.
            Figure f{static_cast<int>(rng() % 3), near(rng), near(rng), near(rng), near(rng), static_cast<Color>(rng() & 0xFFFFFF),
                     rng() % 2 ? DrawStyle::Dot : DrawStyle::Solid};
            // This matters for lines only: a circle gets its c replaced just below and a point
            // does not use it.
            if (i % 17 == 0) f.c = (rng() % 2 ? 1 : -1) * 1e9;  // far away
            if (f.kind == 1) {
                f.c = unit(rng) * (i % 11 == 0 ? 3e5 : 150);  // radius
                double pick = unit(rng);
                f.d = pick < 0.15 ? 0 : pick < 0.5 ? unit(rng) : 1 + unit(rng) * 4;  // aspect 0, < 1, > 1
            }
            figures.push_back(f);
        }
        // Each figure must come back with the same pen and style. The pen undoes itself, as ~(~(s
        // ^ p) ^ p) = s, and the order of the pens does not affect the result, so the figures
        // drawn in between do no harm.
        auto drawAll = [&] {
            for (const Figure& f : figures) {
                c.ForeColor = f.pen;
                c.DrawStyle = f.style;
                if (f.kind == 0) c.Line(f.a, f.b, f.c, f.d);
                else if (f.kind == 1) c.Circle(f.a, f.b, f.c, f.d);
                else c.PSet(f.a, f.b);
            }
        };
        drawAll();
        // Without this, a canvas on which nothing was drawn would pass the comparison below.
        ASSERT_NE(snapshot(c), original);
        drawAll();
        ASSERT_TRUE(sameImage(snapshot(c), original, c.width(), c.height(), "canvas-xor-" + std::to_string(seed)));
    }
}

// The radius is the longer half-axis and aspect is height over width, so an aspect above 1
// shortens the horizontal axis instead.
struct EllipseCase {
    double radius, aspect;
};

// Checks an ellipse drawn on a white canvas at (cx, cy) with half-axes a, b.
void checkEllipse(const EllipseCase& k, double a, double b) {
    // Half-axes up to about 200 fit: columns 10 to 410 and rows 5 to 405 lie inside 420 by 420. A
    // clipped outline would fail the symmetry and bounding checks.
    const int size = 420, cx = 210, cy = 205;
    std::string name = "ellipse-r" + std::to_string(k.radius) + "-a" + std::to_string(k.aspect);
    Canvas inverted = whiteCanvas(size, size), covered = whiteCanvas(size, size);
    covered.DrawMode = DrawMode::CopyPen;
    // This centre rounds to (210, 205), the one used for the covering pen, so the pictures must
    // match while the pen position keeps the fractions.
    inverted.Circle(cx + 0.3, cy - 0.2, k.radius, k.aspect);
    covered.Circle(cx, cy, k.radius, k.aspect);
    EXPECT_DOUBLE_EQ(inverted.CurrentX, cx + 0.3);
    EXPECT_DOUBLE_EQ(inverted.CurrentY, cy - 0.2);
    // Each pixel touched once: inverting and covering agree.
    ASSERT_TRUE(sameImage(snapshot(inverted), snapshot(covered), size, size, "canvas-" + name)) << name;

    std::vector<Pixel> pixels = blackPixels(inverted);
    ASSERT_FALSE(pixels.empty()) << name;
    long minX = size, maxX = -1, minY = size, maxY = -1;
    for (Pixel p : pixels) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // Symmetric about both axes through the centre.
        EXPECT_TRUE(black(inverted, 2 * cx - p.x, p.y)) << name;
        EXPECT_TRUE(black(inverted, p.x, 2 * cy - p.y)) << name;
        // Near the ideal outline: the horizontal or vertical distance to it
        // (both bound the true distance from above), or the first-order
        // estimate |F| / |grad F| where the outline runs diagonally.
        if (a > 0 && b > 0) {
            double x = std::fabs(static_cast<double>(p.x - cx)), y = std::fabs(static_cast<double>(p.y - cy));
            // Beyond the tip the square root would have a negative argument, so HUGE_VAL takes
            // this measure out of the minimum. For a = b = 10 and the pixel (7, 7), across is |7 -
            // 7.14|, about 0.14.
            double across = y <= b ? std::fabs(x - a * std::sqrt(1 - (y / b) * (y / b))) : HUGE_VAL;
            double down = x <= a ? std::fabs(y - b * std::sqrt(1 - (x / a) * (x / a))) : HUGE_VAL;
            double f = x * x / (a * a) + y * y / (b * b) - 1;
            double g = 2 * std::hypot(x / (a * a), y / (b * b));
            double estimate = g > 0 ? std::fabs(f) / g : HUGE_VAL;
            EXPECT_LE(std::min({across, down, estimate}), 0.75) << name << " at " << x << "," << y;
        }
    }
    // The bounding box reaches each half-axis to within half a pixel.
    EXPECT_EQ(maxX - cx, cx - minX) << name;
    EXPECT_EQ(maxY - cy, cy - minY) << name;
    EXPECT_LE(std::fabs((maxX - cx) - a), 0.5) << name;
    EXPECT_LE(std::fabs((maxY - cy) - b), 0.5) << name;
    // A closed 8-connected curve without loose ends.
    EXPECT_EQ(components8(inverted), 1) << name;
    // Every pixel continues the curve both ways; only the tip of an ellipse
    // sharper than a pixel (or the end of a flat one) sits alone on an axis.
    for (Pixel p : pixels) {
        bool onAxis = p.x == cx || p.y == cy;
        // A tiny ellipse, such as radius 0.4, is a single pixel and has no neighbours to ask for.
        if (pixels.size() > 1) {
            ASSERT_GE(neighbours8(inverted, p), onAxis ? 1 : 2) << name << " at " << p.x << "," << p.y;
        }
    }
    // Thinner figures may have no white pixel at the centre, so a flood from there would say
    // nothing about the outline.
    if (std::min(a, b) >= 2) {
        EXPECT_FALSE(leaksToBorder(inverted, cx, cy)) << name;
    }
}

TEST(CanvasCircle, OutlinesAreClosedThinAndTouchEachPixelOnce) {
    const EllipseCase cases[] = {
        {1, 1},      {2, 1},        {3.7, 1},     {10, 1},     {57.5, 1},   {199.6, 1},   {100, 0.5},
        {100, 0.37}, {150.2, 0.05}, {80, 0.006},  {40.4, 0.9}, {100, 2},    {100, 1.37},  {150, 7.5},
        {60, 30},    {180, 1.01},   {0.4, 1},     {12.3, 0.25}, {190, 0.998}, {33, 1 / 0.7},
    };
    std::vector<EllipseCase> all(std::begin(cases), std::end(cases));
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> radius(0, 200), aspect(0, 1);
    for (int i = 0; i < 150; ++i) {
        double q = aspect(rng);
        // The floor of 0.005 limits the aspect to 200 and avoids a division by zero.
        all.push_back({radius(rng), i % 2 ? q : 1 / std::max(q, 0.005)});
    }
    for (const EllipseCase& k : all) {
        // For {100, 0.5} the half-axes are 100 and 50; for {60, 30} they are 2 and 60.
        double a = k.aspect <= 1 ? k.radius : k.radius / k.aspect;
        double b = k.aspect <= 1 ? k.radius * k.aspect : k.radius;
        checkEllipse(k, a, b);
        // A failed ASSERT in checkEllipse returns only from checkEllipse, so the loop has to stop
        // itself.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(CanvasCircle, AspectZeroIsAHorizontalLineThroughTheCentre) {
    for (double r : {0.0, 1.0, 10.0, 10.4, 10.6, 150.0}) {
        Canvas c = whiteCanvas(400, 50);
        c.Circle(200, 20, r, 0);
        long extent = std::lround(r);
        std::vector<Pixel> pixels = blackPixels(c);
        // That many distinct pixels, all in row 20 and within extent of the centre, can only be an
        // unbroken run. Radius 10.4 gives 21 pixels and 10.6 gives 23.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(2 * extent + 1)) << r;
        for (Pixel p : pixels) {
            EXPECT_EQ(p.y, 20);
            EXPECT_LE(std::labs(p.x - 200), extent);
        }
        checkEllipse({r, 0}, r, 0);
    }
}

TEST(CanvasCircle, AspectAboveOneAppliesTheRadiusToTheVerticalAxis) {
    // The designer's ellipse: half-axes |dx| and |dy| from radius max and
    // aspect |dy / dx| as a single-precision value.
    struct Corner {
        int dx, dy;
    } corners[] = {{7, 10}, {30, 100}, {3, 170}, {1, 12}, {64, 65}, {99, 100}};
    for (Corner k : corners) {
        // The quotient is seldom exact in single precision: 10 / 7 is slightly off, so the
        // horizontal half-axis comes out near 7 rather than at 7. The outline must still reach
        // exactly column 7.
        float aspect = static_cast<float>(static_cast<double>(k.dy) / k.dx);
        Canvas c = whiteCanvas(420, 420);
        c.Circle(210, 205, std::max(k.dx, k.dy), aspect);
        std::vector<Pixel> pixels = blackPixels(c);
        long maxX = 0, maxY = 0;
        for (Pixel p : pixels) maxX = std::max(maxX, p.x - 210), maxY = std::max(maxY, p.y - 205);
        EXPECT_EQ(maxX, k.dx) << k.dx << "x" << k.dy;
        EXPECT_EQ(maxY, k.dy) << k.dx << "x" << k.dy;
        checkEllipse({static_cast<double>(std::max(k.dx, k.dy)), aspect}, k.dx, k.dy);
    }
}

TEST(CanvasCircle, HugeRadiusIsClippedWithoutWalkingTheWholeOutline) {
    // Centre far to the left: only a nearly vertical arc crosses the canvas.
    Canvas c = whiteCanvas(200, 150);
    // The rightmost point is at x = 100. At 75 rows from the middle the arc has bent by only 75 *
    // 75 / 2e8, about 0.00003 pixel, hence the narrow tolerance below.
    c.Circle(-1e8 + 100, 75, 1e8, 1);
    Canvas covered = whiteCanvas(200, 150);
    covered.DrawMode = DrawMode::CopyPen;
    covered.Circle(-1e8 + 100, 75, 1e8, 1);
    ASSERT_TRUE(sameImage(snapshot(c), snapshot(covered), 200, 150, "canvas-huge-circle"));
    std::vector<Pixel> pixels = blackPixels(c);
    ASSERT_FALSE(pixels.empty());
    for (Pixel p : pixels) EXPECT_NEAR(p.x, 100, 1);
    EXPECT_EQ(components8(c), 1);
    // A flat, wide ellipse through the canvas and a huge one around it.
    Canvas d = whiteCanvas(200, 150);
    d.Circle(100, 1e9, 1e9 - 70, 1);
    // The vertical half-axis is 2e9 * 1e-8 = 20, so this one crosses the canvas near rows 55 and
    // 95. The next is far larger than the canvas and passes wholly outside it.
    d.Circle(100, 75, 2e9, 1e-8);
    d.Circle(100, 75, 1e12, 0.5);
    EXPECT_FALSE(blackPixels(d).empty());
}

TEST(CanvasState, ClsFillsWithBackColorAndMovesThePenHome) {
    Canvas c(30, 20);
    c.BackColor = RGB(10, 200, 30);
    c.CurrentX = 12;
    c.CurrentY = 7;
    c.Cls();
    EXPECT_EQ(c.CurrentX, 0);
    EXPECT_EQ(c.CurrentY, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(c.Point(x, y), RGB(10, 200, 30));
    EXPECT_EQ(c.bits()[0], 0x0AC81Eu);  // stored as 0x00RRGGBB
    EXPECT_EQ(c.takeDirty(), (PixelRect{0, 0, 30, 20}));
    EXPECT_TRUE(c.takeDirty().isEmpty());
    // A point off the canvas reads as a value with the top byte set, which no 24-bit colour can
    // equal.
    EXPECT_EQ(c.Point(-1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(c.Point(30, 0), 0xFFFFFFFFu);
}

TEST(CanvasState, ResizeKeepsTheOverlapAndFillsNewAreaWithBackColor) {
    Canvas c = whiteCanvas(10, 10);
    c.DrawMode = DrawMode::CopyPen;
    c.ForeColor = RGB(1, 2, 3);
    c.PSet(3, 4);
    c.PSet(9, 9);
    // Changing BackColor after drawing tells the areas apart: kept pixels stay white, and the new
    // rows 10 to 13 take the new colour. The point at (9, 9) is cut off by the width of 6.
    c.BackColor = RGB(50, 60, 70);
    c.resize(6, 14);
    EXPECT_EQ(c.width(), 6);
    EXPECT_EQ(c.height(), 14);
    EXPECT_EQ(c.Point(3, 4), RGB(1, 2, 3));
    EXPECT_EQ(c.Point(0, 0), kWhite);
    EXPECT_EQ(c.Point(5, 12), RGB(50, 60, 70));
    EXPECT_EQ(c.takeDirty(), (PixelRect{0, 0, 6, 14}));
}

// The boxes of a repaint hold every changed pixel; for a long line they hug
// it instead of covering its bounding box.
TEST(CanvasState, DirtyBoxesHoldEveryChangedPixelAndHugLongLines) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> coord(-300, 1300);
    Canvas c = whiteCanvas(1000, 800);
    c.takeDirty();
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const Image before = snapshot(c);
        const int lines = 1 + i % 3;
        for (int k = 0; k < lines; ++k) c.Line(coord(rng), coord(rng), coord(rng), coord(rng));
        const std::vector<PixelRect> boxes = c.takeDirtyRects();
        const Image after = snapshot(c);
        long long area = 0;
        // Overlapping boxes are counted each time, so the limit below also covers pixels that
        // would be repainted twice.
        for (const PixelRect& b : boxes) area += static_cast<long long>(b.right - b.left) * (b.bottom - b.top);
        int changed = 0;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 1000; ++x) {
                if (before[static_cast<size_t>(y) * 1000 + x] == after[static_cast<size_t>(y) * 1000 + x]) continue;
                ++changed;
                bool held = false;
                for (const PixelRect& b : boxes) held |= x >= b.left && x < b.right && y >= b.top && y < b.bottom;
                ASSERT_TRUE(held) << x << "," << y;
            }
        EXPECT_TRUE(c.takeDirtyRects().empty()) << "taking starts a new count";
        if (changed > 500) {
            // A diagonal stretch of 100 steps fills a box of 100 by 100, which is 100 units of
            // area per pixel. One line across the whole canvas changes about 1000 pixels, so it
            // may use 100,000 out of 800,000.
            EXPECT_LT(area, 100LL * changed) << "boxes of about a hundred steps, not the bounding box";
        }
    }
    // A full clear is one box.
    c.Cls();
    EXPECT_EQ(c.takeDirtyRects(), (std::vector<PixelRect>{{0, 0, 1000, 800}}));
}

TEST(CanvasState, DirtyRectangleHoldsEveryChangedPixel) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(-80, 280), unit(0, 1);
    Canvas c = whiteCanvas(200, 160);
    c.takeDirty();
    for (int i = 0; i < 300; ++i) {
        Image before = snapshot(c);
        int kind = i % 3;
        if (kind == 0) c.Line(coord(rng), coord(rng), coord(rng), coord(rng));
        else if (kind == 1) c.Circle(coord(rng), coord(rng), unit(rng) * 120, unit(rng) * 2);
        else c.PSet(coord(rng), coord(rng));
        PixelRect d = c.takeDirty();
        Image after = snapshot(c);
        // The box starts inside out, so the first changed pixel sets all four sides, and maxX
        // stays -1 when nothing changed.
        int minX = 200, minY = 160, maxX = -1, maxY = -1;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                if (before[y * 200 + x] != after[y * 200 + x]) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        if (maxX < 0) continue;
        ASSERT_LE(d.left, minX) << i;
        ASSERT_LE(d.top, minY) << i;
        ASSERT_GT(d.right, maxX) << i;
        ASSERT_GT(d.bottom, maxY) << i;
        ASSERT_GE(d.left, 0);
        ASSERT_LE(d.right, 200);
        // Lines and points report exactly the box of what they set.
        if (kind != 1) {
            // Adding 1 turns the last changed column and row into the exclusive right and bottom
            // edges.
            EXPECT_EQ(d, (PixelRect{minX, minY, maxX + 1, maxY + 1})) << i;
        }
    }
}

}  // namespace
}  // namespace framlet
