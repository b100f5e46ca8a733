#include "platform/Region.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace framlet {

namespace {

constexpr int64_t kLimit = kRegionLimit;

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Floor and ceiling of a / b for b > 0.
__int128 FloorDiv(__int128 a, __int128 b) {
    __int128 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
__int128 CeilDiv(__int128 a, __int128 b) {
    __int128 q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// Appends [x0, x1) of row y, joining it to a span it touches.
void Emit(std::vector<Span>& out, int32_t y, int32_t x0, int32_t x1) {
    if (x0 >= x1) return;
    if (!out.empty() && out.back().y == y && out.back().x1 == x0) {
        out.back().x1 = x1;
        return;
    }
    out.push_back({y, x0, x1});
}

// One non-horizontal polygon edge, walked down the rows it crosses. Row y is
// sampled at y + 0.5; the crossing's pixel is the first whose centre lies at
// or right of the edge, i.e. ceil(xEdge - 0.5). In doubled units that is
// xTop + ceil(v / D) with v = (2y + 1 - 2yTop) * dx - dy and D = 2 dy; x and r
// keep that quotient exactly (v = (x - xTop) * D - r, 0 <= r < D) and move it
// one row on without division.
struct Edge {
    int64_t x;
    int64_t r;
    int64_t stepX;  // floor(2 dx / D)
    int64_t stepR;  // 2 dx - stepX * D
    int64_t D;
    int32_t top;     // first row
    int32_t bottom;  // first row after
    int32_t dir;     // +1 downwards, -1 upwards (for the winding rule)
};

bool MakeEdge(POINTAPI from, POINTAPI to, Edge& e) {
    if (from.Y == to.Y) return false;
    e.dir = from.Y < to.Y ? 1 : -1;
    const POINTAPI a = from.Y < to.Y ? from : to;
    const POINTAPI b = from.Y < to.Y ? to : from;
    // Rows whose centre line y + 0.5 lies in [a.Y, b.Y).
    const int64_t top = std::max<int64_t>(a.Y, -kLimit);
    const int64_t bottom = std::min<int64_t>(b.Y, kLimit);
    if (top >= bottom) return false;
    const int64_t dy = int64_t(b.Y) - a.Y;
    const int64_t dx = int64_t(b.X) - a.X;
    e.D = 2 * dy;
    const int64_t rowsIn = 2 * top + 1 - 2 * int64_t(a.Y);
    // Screen-sized edges stay within 64 bits, where division is several
    // times cheaper; only far-off coordinates need the wide product.
    constexpr int64_t kNarrow = int64_t(1) << 30;
    if (rowsIn < kNarrow && dx > -kNarrow && dx < kNarrow) {
        const int64_t v = rowsIn * dx - dy;
        const int64_t q = v / e.D + ((v % e.D != 0 && v > 0) ? 1 : 0);
        e.x = int64_t(a.X) + q;
        e.r = q * e.D - v;
        const int64_t twice = 2 * dx;
        e.stepX = twice / e.D - ((twice % e.D != 0 && twice < 0) ? 1 : 0);
    } else {
        const __int128 v = __int128(rowsIn) * dx - dy;
        const __int128 q = CeilDiv(v, e.D);
        e.x = int64_t(a.X) + int64_t(q);
        e.r = int64_t(q * e.D - v);
        e.stepX = int64_t(FloorDiv(2 * dx, e.D));
    }
    e.stepR = 2 * dx - e.stepX * e.D;
    e.top = int32_t(top);
    e.bottom = int32_t(bottom);
    return true;
}

void Step(Edge& e) {
    e.x += e.stepX;
    e.r -= e.stepR;
    if (e.r < 0) {
        e.r += e.D;
        e.x += 1;
    }
}

void InsertionSort(int32_t* v, size_t n) {
    for (size_t i = 1; i < n; ++i) {
        const int32_t key = v[i];
        size_t j = i;
        for (; j > 0 && v[j - 1] > key; --j) v[j] = v[j - 1];
        v[j] = key;
    }
}

// Turns one row's crossings into spans. Crossings are pixel positions,
// already clamped to [-kLimit, kLimit]; for the winding rule each carries its
// direction in the lowest bit (x * 2 + 1 downwards, x * 2 upwards), so that
// sorting the keys sorts by x.
class RowFiller {
public:
    RowFiller(bool winding, std::vector<Span>& out, std::vector<int32_t>& counts)
        : winding_(winding), out_(out), counts_(counts) {}

    void fill(int32_t y, std::vector<int32_t>& keys) {
        const size_t n = keys.size();
        if (n < 2) return;
        if (n <= 24) {
            InsertionSort(keys.data(), n);
            fillSorted(y, keys);
            return;
        }
        int32_t lo = keys[0], hi = keys[0];
        for (int32_t k : keys) {
            lo = std::min(lo, k);
            hi = std::max(hi, k);
        }
        const int shift = winding_ ? 1 : 0;
        const int64_t range = (int64_t(hi >> shift) - (lo >> shift)) + 1;
        // Many crossings in a narrow row: counting beats sorting.
        if (range <= int64_t(n) * 8) {
            fillDense(y, keys, lo >> shift, size_t(range));
        } else {
            std::sort(keys.begin(), keys.end());
            fillSorted(y, keys);
        }
    }

private:
    void fillSorted(int32_t y, const std::vector<int32_t>& keys) {
        if (!winding_) {
            for (size_t i = 0; i + 1 < keys.size(); i += 2) Emit(out_, y, keys[i], keys[i + 1]);
            return;
        }
        int w = 0;
        int32_t start = 0;
        for (int32_t k : keys) {
            const int32_t x = k >> 1;
            const int before = w;
            w += (k & 1) ? 1 : -1;
            if (before == 0 && w != 0) start = x;
            else if (before != 0 && w == 0) Emit(out_, y, start, x);
        }
    }

    void fillDense(int32_t y, const std::vector<int32_t>& keys, int32_t origin, size_t range) {
        if (counts_.size() < range + 1) counts_.resize(range + 1, 0);
        int32_t* c = counts_.data();
        if (winding_) {
            for (int32_t k : keys) c[(k >> 1) - origin] += (k & 1) ? 1 : -1;
        } else {
            for (int32_t k : keys) c[k - origin] ^= 1;
        }
        int32_t state = 0;
        int32_t start = 0;
        for (size_t i = 0; i < range; ++i) {
            const int32_t before = state;
            state = winding_ ? state + c[i] : state ^ c[i];
            c[i] = 0;
            if ((before == 0) != (state == 0)) {
                const int32_t x = origin + int32_t(i);
                if (before == 0) start = x;
                else Emit(out_, y, start, x);
            }
        }
    }

    bool winding_;
    std::vector<Span>& out_;
    std::vector<int32_t>& counts_;  // all zero between rows
};

// Working memory kept per thread: building many small regions (a window
// shaped anew on every change) then costs no allocation beyond the result.
// Memory kept is bounded: after a huge outline it is given back.
struct Scratch {
    std::vector<Edge> edges, active, sorted;
    std::vector<int32_t> keys, counts, starts;

    void trim() {
        constexpr size_t kKeep = 1 << 14;
        if (edges.capacity() > kKeep) edges = {};
        if (active.capacity() > kKeep) active = {};
        if (sorted.capacity() > kKeep) sorted = {};
        if (keys.capacity() > kKeep) keys = {};
        if (counts.capacity() > kKeep) counts = {};
        if (starts.capacity() > kKeep) starts = {};
    }
};

// Edges in order of their first row. Rows are few beside the edges of a
// long outline: counting them beats comparing 56-byte edges.
void SortByTop(std::vector<Edge>& edges, int32_t yMin, int32_t yMax, Scratch& scratch) {
    const int64_t rows = int64_t(yMax) - yMin + 1;
    if (edges.size() < 64 || rows > int64_t(edges.size()) * 4) {
        std::stable_sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
        return;
    }
    std::vector<int32_t>& starts = scratch.starts;
    starts.assign(size_t(rows) + 1, 0);
    for (const Edge& e : edges) ++starts[size_t(e.top - yMin) + 1];
    for (size_t r = 1; r < starts.size(); ++r) starts[r] += starts[r - 1];
    std::vector<Edge>& sorted = scratch.sorted;
    sorted.resize(edges.size());
    for (const Edge& e : edges) sorted[size_t(starts[size_t(e.top - yMin)]++)] = e;
    edges.swap(sorted);
}

}  // namespace

Region::Region(std::vector<Span> normalisedSpans) : spans_(std::move(normalisedSpans)) {
    if (spans_.empty()) return;
    top_ = spans_.front().y;
    bottom_ = spans_.back().y + 1;
    left_ = spans_.front().x0;
    right_ = spans_.front().x1;
    for (const Span& s : spans_) {
        left_ = std::min(left_, s.x0);
        right_ = std::max(right_, s.x1);
    }
}

Region Region::Polygon(const POINTAPI* points, int count, int fillMode) {
    if (points == nullptr || count < 3) return Region();
    thread_local Scratch scratch;
    std::vector<Edge>& edges = scratch.edges;
    std::vector<Edge>& active = scratch.active;
    std::vector<int32_t>& keys = scratch.keys;
    edges.clear();
    active.clear();
    int32_t yMin = INT32_MAX, yMax = INT32_MIN;
    for (int i = 0; i < count; ++i) {
        Edge e;
        if (!MakeEdge(points[i], points[(i + 1) % count], e)) continue;
        edges.push_back(e);
        yMin = std::min(yMin, e.top);
        yMax = std::max(yMax, e.bottom);
    }
    if (edges.empty()) return Region();
    SortByTop(edges, yMin, yMax, scratch);

    const bool winding = fillMode == FillMode::Winding;
    std::vector<Span> spans;
    // One span a row is the usual need; a degenerate outline (zero area over
    // a million rows) must not reserve for rows it never fills.
    spans.reserve(std::min<size_t>(size_t(yMax - yMin), 1 << 16));
    RowFiller filler(winding, spans, scratch.counts);
    size_t next = 0;
    int32_t y = edges.front().top;
    while (next < edges.size() || !active.empty()) {
        if (active.empty()) y = std::max(y, edges[next].top);
        while (next < edges.size() && edges[next].top == y) active.push_back(edges[next++]);
        keys.clear();
        for (size_t i = 0; i < active.size();) {
            Edge& e = active[i];
            const int32_t x = int32_t(Clamp(e.x, -kLimit, kLimit));
            keys.push_back(winding ? x * 2 + (e.dir > 0 ? 1 : 0) : x);
            if (e.bottom == y + 1) {
                e = active.back();
                active.pop_back();
            } else {
                Step(e);
                ++i;
            }
        }
        filler.fill(y, keys);
        ++y;
    }
    scratch.trim();
    return Region(std::move(spans));
}

Region Region::Ellipse(int left, int top, int right, int bottom) {
    // Boxes are clamped to +/-2^30 so that the exact test below fits 128 bits;
    // only boxes a thousand times larger than any screen are changed by it.
    constexpr int64_t kBox = int64_t(1) << 30;
    int64_t l = Clamp(std::min(left, right), -kBox, kBox), r = Clamp(std::max(left, right), -kBox, kBox);
    int64_t t = Clamp(std::min(top, bottom), -kBox, kBox), b = Clamp(std::max(top, bottom), -kBox, kBox);
    const int64_t w = r - l, h = b - t;
    if (w == 0 || h == 0) return Region();
    // Doubled coordinates about the centre: X = 2x + 1 - (l + r), Y likewise.
    // A pixel is inside when X^2 h^2 + Y^2 w^2 < w^2 h^2.
    const __int128 h2 = __int128(h) * h, w2 = __int128(w) * w;
    const int64_t parity = (w + 1) & 1;  // X is odd when w is even
    std::vector<Span> spans;
    const int64_t rowFirst = std::max(t, -kLimit), rowEnd = std::min(b, kLimit);
    for (int64_t y = rowFirst; y < rowEnd; ++y) {
        const int64_t Y = 2 * y + 1 - (t + b);
        const __int128 rhs = w2 * (h2 - __int128(Y) * Y);
        auto inside = [&](int64_t X) { return __int128(X) * X * h2 < rhs; };
        const long double bound = (long double)w * std::sqrt(1.0L - ((long double)Y * Y) / ((long double)h * h));
        // The widest |X| of the right parity inside; the estimate is only a start.
        int64_t X = int64_t(bound);
        if ((X & 1) != parity) --X;
        if (X < parity) X = parity;
        while (X > parity && !inside(X)) X -= 2;
        if (!inside(X)) continue;
        while (inside(X + 2)) X += 2;
        const int64_t x0 = (l + r - 1 - X) / 2;  // exact: the parity makes it even
        const int64_t x1 = x0 + X + 1;
        const int64_t c0 = Clamp(x0, -kLimit, kLimit), c1 = Clamp(x1, -kLimit, kLimit);
        if (c0 < c1) spans.push_back({int32_t(y), int32_t(c0), int32_t(c1)});
    }
    return Region(std::move(spans));
}

Region Region::Rect(int left, int top, int right, int bottom) {
    const int64_t l = Clamp(std::min(left, right), -kLimit, kLimit), r = Clamp(std::max(left, right), -kLimit, kLimit);
    const int64_t t = Clamp(std::min(top, bottom), -kLimit, kLimit), b = Clamp(std::max(top, bottom), -kLimit, kLimit);
    if (l == r || t == b) return Region();
    std::vector<Span> spans;
    spans.reserve(size_t(b - t));
    for (int64_t y = t; y < b; ++y) spans.push_back({int32_t(y), int32_t(l), int32_t(r)});
    return Region(std::move(spans));
}

Region Region::FromSpans(std::vector<Span> spans) {
    std::erase_if(spans, [](const Span& s) { return s.x0 >= s.x1; });
    auto before = [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; };
    if (!std::is_sorted(spans.begin(), spans.end(), before)) std::sort(spans.begin(), spans.end(), before);
    std::vector<Span> merged;
    merged.reserve(spans.size());
    for (const Span& s : spans) {
        if (!merged.empty() && merged.back().y == s.y && s.x0 <= merged.back().x1) {
            merged.back().x1 = std::max(merged.back().x1, s.x1);
        } else {
            merged.push_back(s);
        }
    }
    return Region(std::move(merged));
}

bool Region::contains(int x, int y) const {
    // The last span that starts at or before (x, y) is the only candidate.
    auto it = std::upper_bound(spans_.begin(), spans_.end(), Span{y, x, x}, [](const Span& probe, const Span& s) {
        return probe.y != s.y ? probe.y < s.y : probe.x0 < s.x0;
    });
    if (it == spans_.begin()) return false;
    --it;
    return it->y == y && x < it->x1;
}

int64_t Region::area() const {
    int64_t sum = 0;
    for (const Span& s : spans_) sum += int64_t(s.x1) - s.x0;
    return sum;
}

}  // namespace framlet
