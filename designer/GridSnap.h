#pragma once
// Where a point placed with Shift held goes while the grid is shown: the
// nearest crossing of the grid's dotted rows and columns, which lie 20
// pixels apart (rows at y = 20, 40, ..., columns at x = 20, 40, ...). Only
// crossings the full redraw draws count, and only rows on the drawing area,
// not those the toolbar covers.
#include <cstdint>

#include "platform/Host.h"
#include "platform/Types.h"

namespace framlet {

class GridSnap {
public:
    static constexpr int kSpacing = 20;

    // The grid the full redraw draws on this screen, below canvasTop.
    GridSnap(const ScreenMetrics& screen, int canvasTop);

    // The crossing nearest to (x, y), canvas pixels; on a tie the one above
    // or to the left.
    POINTAPI nearestDot(double x, double y) const;

    int32_t firstRow() const { return firstRow_; }
    int32_t lastRow() const { return lastRow_; }
    int32_t lastColumn() const { return lastColumn_; }

private:
    // Row and column numbers j: rows at y = 20 j, columns at x = 20 j.
    int32_t firstRow_ = 1, lastRow_ = 1, lastColumn_ = 1;
};

}  // namespace framlet
