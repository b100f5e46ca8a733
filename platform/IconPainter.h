#pragma once
// A tiny pixel painter for the program's own icons: fills, lines, ellipses
// and polygons on a fixed-size image of 0xAARRGGBB pixels.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Picture.h"

namespace framlet {

class IconPainter {
public:
    IconPainter(int width, int height, uint32_t background);

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t at(int x, int y) const;

    void set(int x, int y, uint32_t argb);
    // Rectangles include both corners.
    void fillRect(int x0, int y0, int x1, int y1, uint32_t argb);
    void frameRect(int x0, int y0, int x1, int y1, uint32_t argb);
    // Both end points are set; `thickness` grows the pen into a square.
    void line(int x0, int y0, int x1, int y1, uint32_t argb, int thickness = 1);
    // Centre and half-axes in pixels (may be fractional).
    void fillEllipse(double cx, double cy, double rx, double ry, uint32_t argb);
    void frameEllipse(double cx, double cy, double rx, double ry, uint32_t argb);
    // Pixel centres inside the polygon (even-odd) are filled.
    void fillPolygon(const std::vector<std::pair<double, double>>& points, uint32_t argb);
    // A polyline through the points.
    void polyline(const std::vector<std::pair<int, int>>& points, uint32_t argb, int thickness = 1);
    // Rows of a small bitmap, '#' set and anything else left, top-left at (x, y).
    void bitmap(int x, int y, const std::vector<const char*>& rows, uint32_t argb);

    Picture toPicture() const;

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

}  // namespace framlet
