#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>

#include "platform/Numeric.h"
#include "platform/text/FontEngine.h"
#include "platform/text/Utf8.h"

namespace framlet {

namespace {

using i64 = int64_t;
using i128 = __int128;

constexpr uint32_t kRgbMask = 0xFFFFFF;

// 0x00BBGGRR and 0x00RRGGBB differ by swapping red and blue.
constexpr uint32_t swapRedBlue(uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Each raster operation, with the pen fixed, maps every screen bit to 0, 1,
// itself or its inverse, so all sixteen come down to (screen & keep) ^ flip.
struct PenOp {
    uint32_t keep;
    uint32_t flip;
    uint32_t operator()(uint32_t screen) const { return (screen & keep) ^ flip; }
};

PenOp penOp(int drawMode, Color fore) {
    if (drawMode < 1 || drawMode > 16) drawMode = DrawMode::CopyPen;
    // Bit (pen << 1 | screen) of drawMode - 1 is the result for that pair.
    unsigned table = static_cast<unsigned>(drawMode - 1);
    auto result = [table](int pen, int screen) -> uint32_t {
        return (table >> ((pen << 1) | screen)) & 1 ? kRgbMask : 0;
    };
    uint32_t pen = swapRedBlue(fore) & kRgbMask;
    uint32_t noPen = ~pen & kRgbMask;
    PenOp op;
    op.keep = (pen & (result(1, 0) ^ result(1, 1))) | (noPen & (result(0, 0) ^ result(0, 1)));
    op.flip = (pen & result(1, 0)) | (noPen & result(0, 0));
    return op;
}

i128 floorDiv(i128 a, i128 b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
i128 ceilDiv(i128 a, i128 b) { return -floorDiv(-a, b); }

// Offsets t >= 0 for which c + t or c - t lies in [0, size): the hull of both
// ranges, so one loop visits every visible mirror image.
struct Span {
    i64 lo = 0, hi = -1;
    bool empty() const { return hi < lo; }
};
Span visibleOffsets(i64 c, int size) {
    Span s;
    bool any = false;
    auto add = [&](i64 lo, i64 hi) {
        lo = std::max<i64>(lo, 0);
        if (hi < lo) return;
        s.lo = any ? std::min(s.lo, lo) : lo;
        s.hi = any ? std::max(s.hi, hi) : hi;
        any = true;
    };
    add(-c, size - 1 - c);
    add(c - size + 1, c);
    return s;
}

// Half-axes below this are flat: the ellipse is a line.
constexpr double kFlat = 1e-6;
// Offsets beyond this never reach a canvas (centres are 32-bit).
constexpr double kFar = 1099511627776.0;  // 2^40

i64 clampFar(double v) { return static_cast<i64>(std::clamp(v, -kFar, kFar)); }

// The outline of an axis-aligned ellipse with half-axes a, b > 0, one
// quadrant at a time (x right, y up from the centre). Where the outline is
// flatter than 45 degrees it is sampled per column: the lowest y whose upper
// pixel edge (y + 0.5) lies outside; where it is steeper, per row: the lowest
// x whose right pixel edge lies outside. The two parts meet near 45 degrees
// through a short joining run. Every column and row can be computed on its
// own, so a huge ellipse is only walked where it crosses the canvas.
class EllipseQuadrant {
public:
    EllipseQuadrant(double a, double b) : ia_(1 / a), ib_(1 / b) {
        double xTurn = a / std::sqrt(1 + (b / a) * (b / a));
        double yTurn = b / std::sqrt(1 + (a / b) * (a / b));
        lastColumn_ = clampFar(std::floor(xTurn));
        double y = columnY(lastColumn_);
        lastColumnY_ = static_cast<i64>(y);
        lastRow_ = std::min<i64>(clampFar(std::floor(yTurn)), lastColumnY_ - 1);
        topY_ = static_cast<i64>(columnY(0));
        rightX_ = static_cast<i64>(rowX(0));
    }

    i64 topY() const { return topY_; }      // y of column 0: the vertical half-extent
    i64 rightX() const { return rightX_; }  // x of row 0: the horizontal half-extent

    // Column x (0 <= x <= lastColumn) covers y from columnY(x) up to just
    // below the previous column's pixel, so steps stay 8-connected.
    i64 lastColumn() const { return lastColumn_; }
    // Row y (0 <= y <= lastRow) covers x from rowX(y) right to just before
    // the next lower row's pixel.
    i64 lastRow() const { return lastRow_; }

    double columnY(i64 x) const { return firstOutside(x, ia_, ib_); }
    double rowX(i64 y) const { return firstOutside(y, ib_, ia_); }

    // The joining run from the last column's pixel to the last row's pixel,
    // both ends excluded; when there are no rows it runs along y = 0 to the
    // right end instead, that end included.
    template <class Emit>
    void join(Span columns, Emit&& emit) const {
        if (lastColumn_ >= static_cast<i64>(kFar) || lastColumnY_ >= static_cast<i64>(kFar)) return;
        if (lastRow_ < 0) {
            for (i64 x = std::max(lastColumn_ + 1, columns.lo); x <= std::min(rightX_, columns.hi); ++x) emit(x, 0);
            return;
        }
        i64 x0 = lastColumn_, y0 = lastColumnY_;
        i64 x1 = static_cast<i64>(rowX(lastRow_)), y1 = lastRow_;
        i64 dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        i64 sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
        i64 n = std::max(dx, dy);
        for (i64 i = 1; i < n; ++i) {
            i64 minor = (2 * i * std::min(dx, dy) + n) / (2 * n);
            if (dx >= dy) emit(x0 + sx * i, y0 + sy * minor);
            else emit(x0 + sx * minor, y0 + sy * i);
        }
    }

private:
    // Columns and rows alike: at step t along one axis, the lowest step
    // across whose pixel edge lies outside. Arguments are inverse half-axes.
    static double firstOutside(i64 t, double along, double across) {
        double u = static_cast<double>(t) * along;
        double rest = 1 - u * u;
        double estimate = rest > 0 ? std::ceil(std::sqrt(rest) / across - 0.5) : 0;
        if (estimate >= kFar) return kFar;
        i64 step = std::max<i64>(static_cast<i64>(estimate), 0);
        while (step > 0 && outside(u, static_cast<double>(step - 1) + 0.5, across)) --step;
        while (!outside(u, static_cast<double>(step) + 0.5, across)) ++step;
        return static_cast<double>(step);
    }

    // Whether the point (along, across) in units of the two half-axes lies
    // outside: u is the already scaled coordinate, t * inverse the other one.
    static bool outside(double u, double t, double inverse) {
        double v = t * inverse;
        return u * u + v * v >= 1;
    }

    double ia_, ib_;
    i64 lastColumn_ = 0, lastColumnY_ = 0, lastRow_ = -1;
    i64 topY_ = 0, rightX_ = 0;
};

}  // namespace

Canvas::Canvas(int width, int height) { resize(width, height); }

void Canvas::resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<uint32_t> bits(static_cast<size_t>(width) * height, swapRedBlue(BackColor) & kRgbMask);
    int keepW = std::min(width, width_), keepH = std::min(height, height_);
    for (int y = 0; y < keepH; ++y)
        std::copy_n(bits_.data() + static_cast<size_t>(y) * width_, keepW, bits.data() + static_cast<size_t>(y) * width);
    bits_ = std::move(bits);
    width_ = width;
    height_ = height;
    markAllDirty();
}

Color Canvas::Point(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
    return swapRedBlue(bits_[static_cast<size_t>(y) * width_ + x]);
}

namespace {
// Beyond this many boxes a repaint costs more in boxes than in pixels.
constexpr size_t kMaxDirtyRects = 96;
// Steps of a line per dirty box.
constexpr int64_t kLineChunk = 96;
}  // namespace

void Canvas::resetFlips() {
    flips_.pixels.clear();
    flipsValid_ = true;
}

void Canvas::markAllDirty() {
    flipsValid_ = false;
    dirty_ = PixelRect{0, 0, width_, height_};
    dirtyRects_.clear();
    dirtyCollapsed_ = true;
}

void Canvas::markDirty(int left, int top, int right, int bottom) {
    flipsValid_ = false;
    addDirtyBox(left, top, right, bottom);
}

void Canvas::addDirtyBox(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    if (!dirtyCollapsed_) {
        // A box that mostly covers one already there joins it: erasing a
        // rubber band and drawing it again touch nearly the same boxes.
        const PixelRect box{left, top, right, bottom};
        const long long area = static_cast<long long>(right - left) * (bottom - top);
        bool merged = false;
        for (PixelRect& b : dirtyRects_) {
            const int il = std::max(b.left, left), it = std::max(b.top, top);
            const int ir = std::min(b.right, right), ib = std::min(b.bottom, bottom);
            if (ir <= il || ib <= it) continue;
            const long long shared = static_cast<long long>(ir - il) * (ib - it);
            const long long other = static_cast<long long>(b.right - b.left) * (b.bottom - b.top);
            if (2 * shared < std::min(area, other)) continue;
            b = PixelRect{std::min(b.left, left), std::min(b.top, top), std::max(b.right, right),
                          std::max(b.bottom, bottom)};
            merged = true;
            break;
        }
        if (!merged) dirtyRects_.push_back(box);
        if (dirtyRects_.size() > kMaxDirtyRects) {
            dirtyRects_.clear();
            dirtyCollapsed_ = true;
        }
    }
    if (dirty_.isEmpty()) {
        dirty_ = PixelRect{left, top, right, bottom};
        return;
    }
    dirty_.left = std::min(dirty_.left, left);
    dirty_.top = std::min(dirty_.top, top);
    dirty_.right = std::max(dirty_.right, right);
    dirty_.bottom = std::max(dirty_.bottom, bottom);
}

PixelRect Canvas::takeDirty() {
    resetFlips();
    dirtyRects_.clear();
    dirtyCollapsed_ = false;
    return std::exchange(dirty_, PixelRect{});
}

std::vector<PixelRect> Canvas::takeDirtyRects() {
    resetFlips();
    std::vector<PixelRect> rects;
    if (dirtyCollapsed_ || dirtyRects_.empty()) {
        if (!dirty_.isEmpty()) rects.push_back(dirty_);
        dirtyRects_.clear();
    } else {
        rects.swap(dirtyRects_);
    }
    dirtyCollapsed_ = false;
    dirty_ = PixelRect{};
    return rects;
}

void Canvas::markLineDirty(int64_t m0, int64_t n0, int sm, int sn, int64_t dMajor, int64_t dMinor, int64_t first,
                           int64_t last, bool xMajor) {
    auto minorAt = [&](int64_t k) {
        return static_cast<int64_t>((i128(2) * k * dMinor + dMajor) / (i128(2) * dMajor));
    };
    for (int64_t k = first; k <= last; k += kLineChunk) {
        const int64_t end = std::min(k + kLineChunk - 1, last);
        const int64_t ma = m0 + sm * k, mb = m0 + sm * end;
        const int64_t na = n0 + sn * minorAt(k), nb = n0 + sn * minorAt(end);
        const int64_t x0 = xMajor ? ma : na, y0 = xMajor ? na : ma, x1 = xMajor ? mb : nb, y1 = xMajor ? nb : mb;
        addDirtyBox(static_cast<int>(std::min(x0, x1)), static_cast<int>(std::min(y0, y1)),
                    static_cast<int>(std::max(x0, x1)) + 1, static_cast<int>(std::max(y0, y1)) + 1);
    }
}

void Canvas::fillAll(uint32_t pixel) {
    // wchar_t is 32 bits here, and the C library's wmemset is as fast as memset.
    static_assert(sizeof(wchar_t) == sizeof(uint32_t));
    std::wmemset(reinterpret_cast<wchar_t*>(bits_.data()), static_cast<wchar_t>(pixel), bits_.size());
}

void Canvas::Cls() {
    fillAll(swapRedBlue(BackColor) & kRgbMask);
    CurrentX = 0;
    CurrentY = 0;
    markAllDirty();
}

void Canvas::PSet(double x, double y) {
    i64 px = nearest(x), py = nearest(y);
    CurrentX = x;
    CurrentY = y;
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return;
    uint32_t& p = bits_[static_cast<size_t>(py) * width_ + px];
    p = penOp(DrawMode, ForeColor)(p);
    markDirty(static_cast<int>(px), static_cast<int>(py), static_cast<int>(px) + 1, static_cast<int>(py) + 1);
}

void Canvas::LineTo(double x2, double y2) { Line(CurrentX, CurrentY, x2, y2); }

namespace {

// Offsets rather than a pointer: the step after the last pixel may point
// off the canvas.
template <bool Dotted>
void stepLine(uint32_t* bits, ptrdiff_t at, ptrdiff_t majorStep, ptrdiff_t minorStep, i64 first, i64 count,
              i64 error, i64 twiceMajor, i64 twiceMinor, PenOp op) {
    for (i64 i = first; i < first + count; ++i) {
        if (!Dotted || (i & 1) == 0) bits[at] = op(bits[at]);
        at += majorStep;
        error += twiceMinor;
        if (error >= twiceMajor) {
            error -= twiceMajor;
            at += minorStep;
        }
    }
}

// The pixels stepLine sets, for the flip log, as (y << 16) | x, appended.
void logLine(std::vector<uint32_t>& log, i64 x, i64 y, int majorX, int majorY, int minorX, int minorY, i64 first,
             i64 count, i64 error, i64 twiceMajor, i64 twiceMinor, bool dotted) {
    const size_t start = log.size();
    log.resize(start + static_cast<size_t>(count));
    uint32_t* out = log.data() + start;
    for (i64 i = first; i < first + count; ++i) {
        if (!dotted || (i & 1) == 0) *out++ = static_cast<uint32_t>(y << 16 | x);
        x += majorX;
        y += majorY;
        error += twiceMinor;
        if (error >= twiceMajor) {
            error -= twiceMajor;
            x += minorX;
            y += minorY;
        }
    }
    log.resize(static_cast<size_t>(out - log.data()));
}

// Beyond this many flipped pixels boxes are cheaper to show than the log.
constexpr size_t kMaxFlips = 16384;

}  // namespace

void Canvas::Line(double x1, double y1, double x2, double y2) {
    i64 ax = nearest(x1), ay = nearest(y1), bx = nearest(x2), by = nearest(y2);
    CurrentX = x2;
    CurrentY = y2;
    if ((ax == bx && ay == by) || width_ == 0 || height_ == 0) return;

    // Step i of n sets the pixel whose major coordinate is m0 + sm * i and
    // whose minor one is n0 + sn * round-half-up(i * dMinor / dMajor); the
    // end pixel (i = n) is left out.
    i64 dx = bx - ax, dy = by - ay;
    bool xMajor = std::abs(dx) >= std::abs(dy);
    i64 m0 = xMajor ? ax : ay, n0 = xMajor ? ay : ax;
    i64 dMajor = std::abs(xMajor ? dx : dy), dMinor = std::abs(xMajor ? dy : dx);
    int sm = (xMajor ? dx : dy) > 0 ? 1 : -1;
    int sn = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    i64 majorSize = xMajor ? width_ : height_, minorSize = xMajor ? height_ : width_;
    i64 n = dMajor;
    PenOp op = penOp(DrawMode, ForeColor);
    // Only an exclusive-or can be replayed on a screen without its pixels.
    auto logged = [&](i64 steps) {
        if (!flipsValid_) return false;
        if (op.keep != kRgbMask || width_ > 0xFFFF || height_ > 0xFFFF || (!flips_.pixels.empty() && flips_.value != op.flip) ||
            flips_.pixels.size() + static_cast<size_t>(steps) > kMaxFlips) {
            flipsValid_ = false;
            return false;
        }
        flips_.value = op.flip;
        return true;
    };

    // Both ends on the canvas, the usual case: every step is, no clipping.
    if (ax >= 0 && ay >= 0 && bx >= 0 && by >= 0 && ax < width_ && bx < width_ && ay < height_ && by < height_) {
        const ptrdiff_t at = static_cast<ptrdiff_t>(ay) * width_ + ax;
        const ptrdiff_t majorStep = sm * (xMajor ? 1 : static_cast<ptrdiff_t>(width_));
        const ptrdiff_t minorStep = sn * (xMajor ? static_cast<ptrdiff_t>(width_) : 1);
        if (DrawStyle == DrawStyle::Dot)
            stepLine<true>(bits_.data(), at, majorStep, minorStep, 0, n, dMajor, 2 * dMajor, 2 * dMinor, op);
        else
            stepLine<false>(bits_.data(), at, majorStep, minorStep, 0, n, dMajor, 2 * dMajor, 2 * dMinor, op);
        if (logged(n))
            logLine(flips_.pixels, ax, ay, xMajor ? sm : 0, xMajor ? 0 : sm, xMajor ? 0 : sn, xMajor ? sn : 0, 0, n,
                    dMajor, 2 * dMajor, 2 * dMinor, DrawStyle == DrawStyle::Dot);
        // The last pixel set is step n - 1; the end pixel is left out.
        markLineDirty(m0, n0, sm, sn, dMajor, dMinor, 0, n - 1, xMajor);
        return;
    }

    // Clip analytically: the steps whose pixel is on the canvas form one range.
    i128 lo = 0, hi = n - 1;
    if (sm > 0) {
        lo = std::max<i128>(lo, -m0);
        hi = std::min<i128>(hi, majorSize - 1 - m0);
    } else {
        lo = std::max<i128>(lo, m0 - (majorSize - 1));
        hi = std::min<i128>(hi, m0);
    }
    i64 kLo = sn > 0 ? -n0 : n0 - (minorSize - 1);
    i64 kHi = sn > 0 ? minorSize - 1 - n0 : n0;
    if (dMinor == 0) {
        if (kLo > 0 || kHi < 0) return;
    } else {
        if (kHi < 0) return;
        if (kLo > 0) lo = std::max<i128>(lo, ceilDiv(i128(2) * dMajor * kLo - dMajor, i128(2) * dMinor));
        hi = std::min<i128>(hi, floorDiv(i128(2) * dMajor * (i128(kHi) + 1) - dMajor - 1, i128(2) * dMinor));
    }
    if (hi < lo) return;

    i64 first = static_cast<i64>(lo), last = static_cast<i64>(hi);
    i128 numerator = i128(2) * first * dMinor + dMajor;
    i64 k = static_cast<i64>(numerator / (i128(2) * dMajor));
    i64 error = static_cast<i64>(numerator % (i128(2) * dMajor));

    i64 mFirst = m0 + sm * first, nFirst = n0 + sn * k;
    i64 px = xMajor ? mFirst : nFirst, py = xMajor ? nFirst : mFirst;
    ptrdiff_t at = static_cast<ptrdiff_t>(py) * width_ + px;
    ptrdiff_t xStep = 1, yStep = width_;
    ptrdiff_t majorStep = sm * (xMajor ? xStep : yStep), minorStep = sn * (xMajor ? yStep : xStep);
    if (DrawStyle == DrawStyle::Dot)
        stepLine<true>(bits_.data(), at, majorStep, minorStep, first, last - first + 1, error, 2 * dMajor, 2 * dMinor, op);
    else
        stepLine<false>(bits_.data(), at, majorStep, minorStep, first, last - first + 1, error, 2 * dMajor, 2 * dMinor, op);
    if (logged(last - first + 1))
        logLine(flips_.pixels, px, py, xMajor ? sm : 0, xMajor ? 0 : sm, xMajor ? 0 : sn, xMajor ? sn : 0, first,
                last - first + 1, error, 2 * dMajor, 2 * dMinor, DrawStyle == DrawStyle::Dot);

    markLineDirty(m0, n0, sm, sn, dMajor, dMinor, first, last, xMajor);
}

void Canvas::PolylineTo(const POINTAPI* points, size_t count) {
    if (count == 0) return;
    if (width_ == 0 || height_ == 0) {
        CurrentX = points[count - 1].X;
        CurrentY = points[count - 1].Y;
        return;
    }
    const PenOp op = penOp(DrawMode, ForeColor);
    const bool dotted = DrawStyle == DrawStyle::Dot;
    uint32_t* bits = bits_.data();
    const uint64_t w = static_cast<uint64_t>(width_), h = static_cast<uint64_t>(height_);
    const ptrdiff_t row = static_cast<ptrdiff_t>(width_);
    i64 ax = nearest(CurrentX), ay = nearest(CurrentY);
    i64 left = width_, top = height_, right = -1, bottom = -1;
    for (size_t i = 0; i < count; ++i) {
        const i64 bx = points[i].X, by = points[i].Y;
        // Unsigned compares: negative coordinates wrap to huge values.
        const bool inside = static_cast<uint64_t>(ax) < w && static_cast<uint64_t>(bx) < w &&
                            static_cast<uint64_t>(ay) < h && static_cast<uint64_t>(by) < h;
        if (!inside || dotted) {
            Line(static_cast<double>(ax), static_cast<double>(ay), static_cast<double>(bx), static_cast<double>(by));
        } else {
            const i64 dx = bx - ax, dy = by - ay;
            const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
            const ptrdiff_t xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -row : row;
            ptrdiff_t at = static_cast<ptrdiff_t>(ay) * row + ax;
            // Step k sets the pixel at round-half-up(k * minor / major) across.
            const bool xMajor = adx >= ady;
            const i64 major = xMajor ? adx : ady, twiceMinor = 2 * (xMajor ? ady : adx), twiceMajor = 2 * major;
            const ptrdiff_t majorStep = xMajor ? xStep : yStep, minorStep = xMajor ? yStep : xStep;
            i64 error = major;
            for (i64 k = 0; k < major; ++k) {
                bits[at] = op(bits[at]);
                at += majorStep;
                error += twiceMinor;
                if (error >= twiceMajor) {
                    error -= twiceMajor;
                    at += minorStep;
                }
            }
            left = std::min(left, std::min(ax, bx));
            right = std::max(right, std::max(ax, bx));
            top = std::min(top, std::min(ay, by));
            bottom = std::max(bottom, std::max(ay, by));
        }
        ax = bx;
        ay = by;
    }
    if (right >= 0) {
        markDirty(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right) + 1,
                  static_cast<int>(bottom) + 1);
    }
    CurrentX = static_cast<double>(ax);
    CurrentY = static_cast<double>(ay);
}

void Canvas::Circle(double cx, double cy, double radius, double aspect) {
    i64 ox = nearest(cx), oy = nearest(cy);
    CurrentX = cx;
    CurrentY = cy;
    double r = std::fabs(radius), s = std::fabs(aspect);
    if (!std::isfinite(r) || std::isnan(s) || width_ == 0 || height_ == 0) return;
    double a = s <= 1 ? r : r / s;
    double b = s <= 1 ? r * s : r;
    if (a < kFlat) a = 0;
    if (b < kFlat) b = 0;

    PenOp op = penOp(DrawMode, ForeColor);
    uint32_t* bits = bits_.data();
    const i64 w = width_, h = height_;
    auto plot = [&](i64 x, i64 y) {
        if (x >= 0 && y >= 0 && x < w && y < h) {
            uint32_t& p = bits[y * w + x];
            p = op(p);
        }
    };
    // A quadrant pixel and its mirror images, each distinct pixel once.
    auto emit = [&](i64 qx, i64 qy) {
        plot(ox + qx, oy - qy);
        if (qx > 0) plot(ox - qx, oy - qy);
        if (qy > 0) {
            plot(ox + qx, oy + qy);
            if (qx > 0) plot(ox - qx, oy + qy);
        }
    };
    Span columns = visibleOffsets(ox, width_), rows = visibleOffsets(oy, height_);
    if (columns.empty() || rows.empty()) return;

    i64 extentX = 0, extentY = 0;
    if (a == 0 || b == 0) {
        // Flat: a line through the centre, as long as the unflattened axis.
        extentX = a == 0 ? 0 : clampFar(std::ceil(a - 0.5));
        extentY = b == 0 ? 0 : clampFar(std::ceil(b - 0.5));
        if (b == 0) {
            for (i64 x = columns.lo; x <= std::min(columns.hi, extentX); ++x) emit(x, 0);
        } else {
            for (i64 y = rows.lo; y <= std::min(rows.hi, extentY); ++y) emit(0, y);
        }
    } else {
        EllipseQuadrant q(a, b);
        extentX = q.rightX();
        extentY = q.topY();
        // Columns: each covers from its own y up to just below its left neighbour.
        i64 xFrom = columns.lo, xTo = std::min(columns.hi, q.lastColumn());
        if (xFrom <= xTo) {
            i64 previous = xFrom > 0 ? static_cast<i64>(q.columnY(xFrom - 1)) : 0;
            for (i64 x = xFrom; x <= xTo; ++x) {
                i64 y = static_cast<i64>(q.columnY(x));
                i64 top = x > 0 ? std::max(y, previous - 1) : y;
                for (i64 t = std::max(y, rows.lo); t <= std::min(top, rows.hi); ++t) emit(x, t);
                previous = y;
            }
        }
        q.join(columns, emit);
        // Rows: each covers from its own x right to just before its lower neighbour.
        i64 yFrom = rows.lo, yTo = std::min(rows.hi, q.lastRow());
        if (yFrom <= yTo) {
            i64 previous = yFrom > 0 ? static_cast<i64>(q.rowX(yFrom - 1)) : 0;
            for (i64 y = yFrom; y <= yTo; ++y) {
                i64 x = static_cast<i64>(q.rowX(y));
                i64 right = y > 0 ? std::max(x, previous - 1) : x;
                for (i64 t = std::max(x, columns.lo); t <= std::min(right, columns.hi); ++t) emit(t, y);
                previous = x;
            }
        }
    }
    i64 left = std::max<i64>(ox - extentX, 0), right = std::min<i64>(ox + extentX + 1, w);
    i64 top = std::max<i64>(oy - extentY, 0), bottom = std::min<i64>(oy + extentY + 1, h);
    if (left < right && top < bottom)
        markDirty(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
}

namespace {

// The picture's pixel (0xAARRGGBB, not premultiplied) over the canvas's,
// each channel rounded to nearest: s * a / 255 + d * (255 - a) / 255.
inline uint32_t sourceOver(uint32_t source, uint32_t canvas) {
    const unsigned alpha = source >> 24, rest = 255 - alpha;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned s = (source >> shift) & 0xFF, d = (canvas >> shift) & 0xFF;
        out |= ((s * alpha + d * rest + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

void Canvas::PaintPicture(const Picture& picture, double x, double y) {
    if (picture.isEmpty()) return;
    i64 left = nearest(x), top = nearest(y);
    i64 x0 = std::max<i64>(left, 0), x1 = std::min<i64>(left + picture.width(), width_);
    i64 y0 = std::max<i64>(top, 0), y1 = std::min<i64>(top + picture.height(), height_);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t* source = picture.pixels().data();
    const bool blended = picture.blended();
    for (i64 row = y0; row < y1; ++row) {
        const uint32_t* from = source + (row - top) * picture.width() + (x0 - left);
        uint32_t* to = bits_.data() + row * width_ + x0;
        for (i64 i = 0; i < x1 - x0; ++i) {
            const uint32_t s = from[i];
            const uint32_t alpha = s >> 24;
            if (alpha == 0) continue;
            to[i] = blended && alpha != 255 ? sourceOver(s, to[i]) : s & kRgbMask;
        }
    }
    markDirty(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
}

namespace {

// The text split at CR LF, LF and CR.
std::vector<std::u32string_view> splitLines(const std::u32string& text) {
    std::vector<std::u32string_view> lines;
    std::u32string_view rest(text);
    size_t start = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != U'\r' && rest[i] != U'\n') continue;
        lines.push_back(rest.substr(start, i - start));
        if (rest[i] == U'\r' && i + 1 < rest.size() && rest[i + 1] == U'\n') ++i;
        start = i + 1;
    }
    lines.push_back(rest.substr(start));
    return lines;
}

// Coverage 0..255 of the fore colour over the screen, per channel, rounded.
inline uint32_t blend(uint32_t screen, uint32_t fore, unsigned coverage) {
    unsigned rest = 255 - coverage;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        unsigned s = (screen >> shift) & 0xFF, f = (fore >> shift) & 0xFF;
        out |= ((s * rest + f * coverage + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

void Canvas::Print(const std::string& utf8, bool endLine) {
    auto& engine = text::FontEngine::instance();
    text::FontMetrics metrics = engine.metrics(font);
    std::u32string all = text::decodeUtf8(utf8);
    std::vector<std::u32string_view> lines = splitLines(all);
    uint32_t fore = swapRedBlue(ForeColor) & kRgbMask;
    for (size_t n = 0; n < lines.size(); ++n) {
        text::LineLayout layout = engine.layout(font, lines[n]);
        i64 originX = nearest(CurrentX), top = nearest(CurrentY);
        i64 baseline = top + metrics.ascent;
        i64 left = width_, right = 0, upper = height_, lower = 0;
        auto touch = [&](i64 x0, i64 y0, i64 x1, i64 y1) {
            left = std::min(left, x0);
            upper = std::min(upper, y0);
            right = std::max(right, x1);
            lower = std::max(lower, y1);
        };
        for (const text::PlacedGlyph& g : layout.glyphs) {
            const text::GlyphImage& image = *g.image;
            i64 gx = originX + g.x + image.left, gy = baseline - image.top;
            i64 x0 = std::max<i64>(gx, 0), x1 = std::min<i64>(gx + image.width, width_);
            i64 y0 = std::max<i64>(gy, 0), y1 = std::min<i64>(gy + image.height, height_);
            if (x0 >= x1 || y0 >= y1) continue;
            for (i64 y = y0; y < y1; ++y) {
                const uint8_t* coverage = image.coverage.data() + (y - gy) * image.width;
                uint32_t* row = bits_.data() + y * width_;
                for (i64 x = x0; x < x1; ++x) {
                    unsigned c = coverage[x - gx];
                    if (c == 255) row[x] = fore;
                    else if (c) row[x] = blend(row[x], fore, c);
                }
            }
            touch(x0, y0, x1, y1);
        }
        if (font.underline && layout.advance > 0) {
            i64 uy = baseline + metrics.underlineTop;
            i64 x0 = std::max<i64>(originX, 0), x1 = std::min<i64>(originX + layout.advance, width_);
            i64 y0 = std::max<i64>(uy, 0), y1 = std::min<i64>(uy + metrics.underlineThickness, height_);
            if (x0 < x1 && y0 < y1) {
                for (i64 y = y0; y < y1; ++y) std::fill(bits_.data() + y * width_ + x0, bits_.data() + y * width_ + x1, fore);
                touch(x0, y0, x1, y1);
            }
        }
        if (left < right && upper < lower)
            markDirty(static_cast<int>(left), static_cast<int>(upper), static_cast<int>(right), static_cast<int>(lower));
        if (n + 1 < lines.size() || endLine) {
            CurrentX = 0;
            CurrentY += metrics.height;
        } else {
            CurrentX += layout.advance;
        }
    }
}

int Canvas::TextWidth(const std::string& utf8) const {
    auto& engine = text::FontEngine::instance();
    std::u32string all = text::decodeUtf8(utf8);
    int widest = 0;
    for (std::u32string_view line : splitLines(all)) widest = std::max(widest, engine.layout(font, line).advance);
    return widest;
}

int Canvas::TextHeight(const std::string& utf8) const {
    std::u32string all = text::decodeUtf8(utf8);
    return static_cast<int>(splitLines(all).size()) * text::FontEngine::instance().metrics(font).height;
}

}  // namespace framlet
