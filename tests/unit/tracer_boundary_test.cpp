// The boundary stage: its rings run along every pixel edge between shape and
// outside exactly once, with the shape on their right, and turn at every
// point they list.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "support/TracerMasks.h"
#include "tracer/Boundary.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// A unit edge by its start point and direction (0 right, 1 down, 2 left, 3 up).
using Edge = std::tuple<int, int, int>;

// The mask's edges, directed so that the shape lies on their right (y down).
std::map<Edge, int> MaskEdges(const tracer::Mask& m) {
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < m.width && y < m.height && m.at(x, y); };
    std::map<Edge, int> edges;
    for (int y = -1; y <= m.height; ++y)
        for (int x = -1; x <= m.width; ++x) {
            if (in(x, y) && !in(x, y - 1)) ++edges[{x, y, 0}];          // top side, run right
            if (in(x, y) && !in(x, y + 1)) ++edges[{x + 1, y + 1, 2}];  // bottom side, run left
            if (in(x, y) && !in(x - 1, y)) ++edges[{x, y + 1, 3}];      // left side, run up
            if (in(x, y) && !in(x + 1, y)) ++edges[{x + 1, y, 1}];      // right side, run down
        }
    return edges;
}

std::map<Edge, int> RingEdges(const tracer::Rings& rings, bool& turnsEverywhere) {
    std::map<Edge, int> edges;
    turnsEverywhere = true;
    for (int r = 0; r < rings.count(); ++r) {
        const POINTAPI* p = rings.ring(r);
        const int n = rings.size(r);
        for (int i = 0; i < n; ++i) {
            const POINTAPI a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
            const bool alongX = a.Y == b.Y, nextAlongX = b.Y == c.Y;
            if (alongX == nextAlongX) turnsEverywhere = false;
            const int dx = (b.X > a.X) - (b.X < a.X), dy = (b.Y > a.Y) - (b.Y < a.Y);
            const int dir = dx > 0 ? 0 : dy > 0 ? 1 : dx < 0 ? 2 : 3;
            for (POINTAPI q = a; !(q == b); q.X += dx, q.Y += dy) ++edges[{q.X, q.Y, dir}];
        }
    }
    return edges;
}

TEST(TracerBoundary, RingsRunAlongEveryEdgeOnceWithTheShapeOnTheirRight) {
    unsigned seed = 300;
    const std::tuple<int, int, double, int> shapes[] = {{1, 1, 1.0, 0},   {9, 7, 0.5, 0},    {64, 9, 0.5, 0},
                                                        {70, 33, 0.3, 0}, {70, 33, 0.8, 0},  {120, 90, 0.5, 3},
                                                        {66, 66, 0.5, 1}, {200, 100, 0.4, 6}};
    for (auto [w, h, density, blur] : shapes) {
        const tracer::Mask mask = RandomMask(w, h, density, blur, seed++);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " seed " + std::to_string(seed - 1));
        const tracer::Boundary boundary = tracer::DecomposeBoundary(mask);
        bool turns = false;
        EXPECT_EQ(RingEdges(boundary.rings, turns), MaskEdges(mask));
        EXPECT_TRUE(turns);
        // Every ring after the first has its neighbour among the rings before.
        ASSERT_EQ(boundary.neighbours.size(), size_t(boundary.rings.count()));
        for (int r = 0; r < boundary.rings.count(); ++r) {
            const tracer::RingNeighbour& n = boundary.neighbours[size_t(r)];
            if (n.ring < 0) continue;
            EXPECT_LT(n.ring, r);
            EXPECT_TRUE(n.corner >= 0 && n.corner < boundary.rings.size(n.ring));
        }
    }
}

// Parts are 4-connected pieces, counted here by a flood fill of their own.
TEST(TracerBoundary, PartsAreFourConnectedPieces) {
    for (unsigned seed = 400; seed < 410; ++seed) {
        const tracer::Mask mask = RandomMask(50, 40, 0.3 + 0.05 * (seed % 8), int(seed % 3), seed);
        std::vector<int> label(mask.inside.size(), 0);
        int pieces = 0;
        for (int start = 0; start < int(label.size()); ++start) {
            if (!mask.inside[size_t(start)] || label[size_t(start)]) continue;
            ++pieces;
            std::vector<int> todo{start};
            label[size_t(start)] = pieces;
            while (!todo.empty()) {
                const int i = todo.back();
                todo.pop_back();
                const int x = i % mask.width, y = i / mask.width;
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (auto [nx, ny] : next) {
                    if (nx < 0 || ny < 0 || nx >= mask.width || ny >= mask.height) continue;
                    const int j = ny * mask.width + nx;
                    if (mask.inside[size_t(j)] && !label[size_t(j)]) {
                        label[size_t(j)] = pieces;
                        todo.push_back(j);
                    }
                }
            }
        }
        EXPECT_EQ(tracer::DecomposeBoundary(mask).parts, pieces) << "seed " << seed;
    }
}

}  // namespace
