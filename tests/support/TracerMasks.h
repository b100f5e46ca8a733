#pragma once
// Masks for the tracer's tests: drawn as text, grown at random, and checked
// against the traced outline by computations of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/Region.h"
#include "tracer/Tracer.h"

namespace framlet::testing {

// Rows of '#' (shape) and '.' (outside), all of one width.
inline tracer::Mask MaskFromArt(const std::vector<std::string>& rows) {
    tracer::Mask m;
    m.height = static_cast<int>(rows.size());
    m.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const std::string& row : rows)
        for (char c : row) m.inside.push_back(c == '#' ? 1 : 0);
    return m;
}

inline std::string MaskArt(const tracer::Mask& m) {
    std::string out;
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) out += m.at(x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// Noise at the given density, smoothed blur times over 3 x 3 pixels first:
// 0 gives specks and diagonal contacts, more gives blobs with holes.
inline tracer::Mask RandomMask(int width, int height, double density, int blur, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> v(size_t(width) * size_t(height));
    for (double& x : v) x = unit(rng);
    for (int pass = 0; pass < blur; ++pass) {
        std::vector<double> o(v.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                double sum = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= width || yy >= height) continue;
                        sum += v[size_t(yy) * width + xx];
                        ++n;
                    }
                o[size_t(y) * width + x] = sum / n;
            }
        v.swap(o);
    }
    std::vector<double> sorted = v;
    const size_t cut = std::min(sorted.size() - 1, size_t((1 - density) * double(sorted.size())));
    std::nth_element(sorted.begin(), sorted.begin() + long(cut), sorted.end());
    const double threshold = sorted[cut];
    tracer::Mask m;
    m.width = width;
    m.height = height;
    m.inside.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) m.inside[i] = v[i] >= threshold ? 1 : 0;
    return m;
}

inline tracer::Mask EmptyMask(int width, int height) {
    tracer::Mask m;
    m.width = width;
    m.height = height;
    m.inside.assign(size_t(width) * size_t(height), 0);
    return m;
}

// The designer's pixels of an outline, as a mask of the same size.
inline tracer::Mask RegionMask(const std::vector<POINTAPI>& outline, int width, int height) {
    tracer::Mask m = EmptyMask(width, height);
    const Region r = Region::Polygon(outline.data(), static_cast<int>(outline.size()), FillMode::Alternate);
    for (const Span& s : r.spans()) {
        if (s.y < 0 || s.y >= height) continue;
        for (int x = std::max(0, s.x0); x < std::min(width, s.x1); ++x) m.inside[size_t(s.y) * width + x] = 1;
    }
    return m;
}

// The even-odd pixels of an outline by counting, per pixel centre, the
// edges that cross its row at or left of it; doubled integer coordinates
// keep every comparison exact. Slow, for small masks.
inline tracer::Mask CrossingMask(const std::vector<POINTAPI>& p, int width, int height) {
    tracer::Mask m = EmptyMask(width, height);
    for (int y = 0; y < height; ++y) {
        const int64_t py = 2 * int64_t(y) + 1;
        for (size_t i = 0; i < p.size(); ++i) {
            POINTAPI a = p[i], b = p[(i + 1) % p.size()];
            if (a.Y == b.Y) continue;
            if (a.Y > b.Y) std::swap(a, b);
            if (py < 2 * int64_t(a.Y) || py >= 2 * int64_t(b.Y)) continue;
            // Edge x at the row, doubled: 2 a.X + (py - 2 a.Y) dx / dy.
            const int64_t dx = b.X - a.X, dy = b.Y - a.Y;
            for (int x = 0; x < width; ++x) {
                const int64_t px = 2 * int64_t(x) + 1;
                if ((2 * int64_t(a.X)) * dy + (py - 2 * int64_t(a.Y)) * dx <= px * dy) m.inside[size_t(y) * width + x] ^= 1;
            }
        }
    }
    return m;
}

inline bool SamePixels(const tracer::Mask& a, const tracer::Mask& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (size_t i = 0; i < a.inside.size(); ++i)
        if ((a.inside[i] != 0) != (b.inside[i] != 0)) return false;
    return true;
}

// Distance from the centre of pixel (x, y) to the nearest pixel edge between
// the shape and the outside (outside the mask counts as outside), looked for
// within reach pixels; reach + 1 when none is that near.
inline double DistanceToEdge(const tracer::Mask& m, int x, int y, int reach) {
    auto in = [&](int px, int py) { return px >= 0 && py >= 0 && px < m.width && py < m.height && m.at(px, py); };
    const double cx = x + 0.5, cy = y + 0.5;
    double best = reach + 1;
    auto segment = [&](double x0, double y0, double x1, double y1) {
        // Unit sides on lattice lines: clamp the centre onto the side.
        const double qx = std::clamp(cx, std::min(x0, x1), std::max(x0, x1));
        const double qy = std::clamp(cy, std::min(y0, y1), std::max(y0, y1));
        best = std::min(best, std::hypot(cx - qx, cy - qy));
    };
    for (int py = y - reach - 1; py <= y + reach + 1; ++py)
        for (int px = x - reach - 1; px <= x + reach + 1; ++px) {
            const bool here = in(px, py);
            if (here != in(px + 1, py)) segment(px + 1, py, px + 1, py + 1);
            if (here != in(px, py + 1)) segment(px, py + 1, px + 1, py + 1);
        }
    return best;
}

}  // namespace framlet::testing
