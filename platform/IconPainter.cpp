/*
 * Draws simple shapes into an in-memory grid of 32-bit pixels and hands the result out as a
 * Picture. Every shape ends in set(), which drops pixels outside the grid, so a shape may overhang
 * the edges. Frames and polylines are built from line(), while ellipses and polygons test pixel
 * centres across the whole image. Later drawing replaces earlier pixels, alpha included, without
 * blending.
 */
#include "platform/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace framlet {

IconPainter::IconPainter(int width, int height, uint32_t background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, background) {}

// Outside the image this gives 0, which is also what a fully transparent black pixel gives.
uint32_t IconPainter::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void IconPainter::set(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = argb;
}

void IconPainter::fillRect(int x0, int y0, int x1, int y1, uint32_t argb) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) set(x, y, argb);
}

void IconPainter::frameRect(int x0, int y0, int x1, int y1, uint32_t argb) {
    line(x0, y0, x1, y0, argb);
    line(x0, y1, x1, y1, argb);
    line(x0, y0, x0, y1, argb);
    line(x1, y0, x1, y1, argb);
}

void IconPainter::line(int x0, int y0, int x1, int y1, uint32_t argb, int thickness) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // The pen covers offsets lo to hi, exactly `thickness` pixels: 3 gives -1..1, while 2 gives
    // 0..1, so an even pen leans right and down.
    const int lo = -(thickness - 1) / 2, hi = thickness / 2;
    for (;;) {
        for (int oy = lo; oy <= hi; ++oy)
            for (int ox = lo; ox <= hi; ++ox) set(x0 + ox, y0 + oy, argb);
        if (x0 == x1 && y0 == y1) break;
        // Bresenham's error term decides each step, and both tests must use the same e2. From
        // (0,0) to (3,1) the pixels are (0,0), (1,0), (2,1), (3,1).
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void IconPainter::fillEllipse(double cx, double cy, double rx, double ry, uint32_t argb) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0) set(x, y, argb);
        }
    }
}

void IconPainter::frameEllipse(double cx, double cy, double rx, double ry, uint32_t argb) {
    // A pixel is on the outline when it is inside and a 4-neighbour is not.
    auto inside = [&](int x, int y) {
        const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (!inside(x, y)) continue;
            // Neighbours are judged by the formula, not by the image, so an ellipse cut off by the
            // image edge gets no outline along the cut.
            if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) set(x, y, argb);
        }
    }
}

void IconPainter::fillPolygon(const std::vector<std::pair<double, double>>& points, uint32_t argb) {
    const size_t n = points.size();
    for (int y = 0; y < height_; ++y) {
        const double py = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < n; ++i) {
            const auto [x0, y0] = points[i];
            const auto [x1, y1] = points[(i + 1) % n];
            // The half-open test counts a vertex lying on the scan line once and skips horizontal
            // edges, so the division never meets y1 == y0.
            if ((y0 <= py) != (y1 <= py)) xs.push_back(x0 + (py - y0) * (x1 - x0) / (y1 - y0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            for (int x = 0; x < width_; ++x) {
                const double px = x + 0.5;
                // Crossings at 1 and 3 fill pixels 1 and 2; the open right end keeps polygons
                // sharing an edge from both claiming a pixel.
                if (px >= xs[k] && px < xs[k + 1]) set(x, y, argb);
            }
        }
    }
}

void IconPainter::polyline(const std::vector<std::pair<int, int>>& points, uint32_t argb, int thickness) {
    for (size_t i = 0; i + 1 < points.size(); ++i)
        line(points[i].first, points[i].second, points[i + 1].first, points[i + 1].second, argb, thickness);
}

void IconPainter::bitmap(int x, int y, const std::vector<const char*>& rows, uint32_t argb) {
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; rows[r][c] != '\0'; ++c)
            if (rows[r][c] == '#') set(x + c, y + static_cast<int>(r), argb);
}

// Copies the pixels, so drawing can go on afterwards without changing the Picture.
Picture IconPainter::toPicture() const { return Picture(width_, height_, pixels_); }

}  // namespace framlet
