#include "designer/GridSnap.h"

#include <algorithm>
#include <cmath>

namespace framlet {

namespace {

int32_t nearestIndex(double v, int32_t first, int32_t last) {
    // Halves go down: a point midway between two lines takes the upper or left one.
    const int32_t j = static_cast<int32_t>(std::ceil(v / GridSnap::kSpacing - 0.5));
    return std::clamp(j, first, last);
}

}  // namespace

GridSnap::GridSnap(const ScreenMetrics& screen, int canvasTop) {
    // The loop bounds of the full redraw's grid: single-precision values,
    // the last row or column the one not beyond them.
    const float rows = static_cast<float>((screen.heightTwips / 10.0 - canvasTop) / 20.0 + 1.0);
    const float columns = static_cast<float>(screen.widthTwips / 200.0 + 1.0);
    // They run on past the screen; a point goes to a crossing that is on it.
    const int32_t rowsOnScreen = (screen.heightPixels() - 1) / kSpacing;
    const int32_t columnsOnScreen = (screen.widthPixels() - 1) / kSpacing;
    lastRow_ = std::max<int32_t>(1, std::min<int32_t>(static_cast<int32_t>(std::floor(rows)), rowsOnScreen));
    lastColumn_ = std::max<int32_t>(1, std::min<int32_t>(static_cast<int32_t>(std::floor(columns)), columnsOnScreen));
    // Rows under the toolbar are not seen.
    firstRow_ = std::min(lastRow_, std::max<int32_t>(1, (canvasTop + kSpacing - 1) / kSpacing));
}

POINTAPI GridSnap::nearestDot(double x, double y) const {
    return {nearestIndex(x, 1, lastColumn_) * kSpacing, nearestIndex(y, firstRow_, lastRow_) * kSpacing};
}

}  // namespace framlet
