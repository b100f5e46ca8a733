#include "tracer/Bridge.h"

#include <algorithm>
#include <cstdlib>

namespace framlet::tracer {

namespace {

long long Distance2(POINTAPI a, POINTAPI b) {
    const long long dx = a.X - b.X, dy = a.Y - b.Y;
    return dx * dx + dy * dy;
}

// The point of a ring nearest its exact corner: the kept corner at or
// before it, or the one after, whichever lies nearer to target.
int NearestKept(const Rings& rings, const std::vector<int32_t>& kept, int r, int corner, POINTAPI target) {
    const int32_t* first = kept.data() + rings.starts[r];
    const int n = rings.size(r);
    const int32_t* at = std::upper_bound(first, first + n, corner);
    const int before = at == first ? n - 1 : int(at - first) - 1;
    const int after = (before + 1) % n;
    const POINTAPI* p = rings.ring(r);
    return Distance2(p[after], target) < Distance2(p[before], target) ? after : before;
}


bool Collinear(POINTAPI a, POINTAPI b, POINTAPI c) {
    return (long long)(b.X - a.X) * (c.Y - a.Y) == (long long)(b.Y - a.Y) * (c.X - a.X);
}

// Where a bridge leaves the parent ring and meets the child: near the
// neighbour found on the scan line, the pair of points whose bridge goes on
// along a side at either end, each such end saving its repeated point, and
// among equals the shortest.
struct Foot {
    int attach;  // point of the parent
    int entry;   // point of the child
};

Foot BestFoot(const Rings& rings, int parentRing, int base, int childRing) {
    constexpr int kAround = 12;
    const POINTAPI* p = rings.ring(parentRing);
    const POINTAPI* c = rings.ring(childRing);
    const int np = rings.size(parentRing), nc = rings.size(childRing);
    const int pSpan = std::min(kAround, (np - 1) / 2);
    const int cSpan = std::min(kAround, (nc - 1) / 2);
    Foot best{base, 0};
    int bestSaving = -1;
    long long bestLength = 0;
    // Indices near a point, wrapped without dividing: spans are below a
    // ring's size.
    auto wrap = [](int k, int n) { return k < 0 ? k + n : (k >= n ? k - n : k); };
    // Outwards from the neighbour: 0, -1, 1, -2, 2, ...
    auto step = [](int k) { return k % 2 ? -(k + 1) / 2 : k / 2; };
    for (int ka = 0; ka <= 2 * pSpan; ++ka) {
        const int da = step(ka);
        const int i = wrap(base + da, np);
        const POINTAPI a = p[i], aBefore = p[wrap(i - 1, np)], aAfter = p[wrap(i + 1, np)];
        for (int kc = 0; kc <= 2 * cSpan; ++kc) {
            const int dc = step(kc);
            const int j = wrap(dc, nc);
            const POINTAPI b = c[j], bBefore = c[wrap(j - 1, nc)], bAfter = c[wrap(j + 1, nc)];
            const int saving = int(Collinear(aBefore, a, b) || Collinear(b, a, aAfter)) +
                               int(Collinear(a, b, bAfter) || Collinear(bBefore, b, a));
            const long long length = Distance2(a, b);
            if (saving > bestSaving || (saving == bestSaving && length < bestLength)) {
                best = {i, j};
                bestSaving = saving;
                bestLength = length;
                // The neighbour itself, or nearly: a bridge for free.
                if (saving == 2 && std::abs(da) + std::abs(dc) <= 1) return best;
            }
        }
    }
    return best;
}

struct Frame {
    int32_t ring;
    int32_t vertex;  // next vertex to run through, counted from the ring's first
    int32_t child;   // next of its children, an index into order
    bool at;         // vertex already written
};

}  // namespace

std::vector<POINTAPI> JoinRings(const Rings& rings, const std::vector<int32_t>& kept,
                                const std::vector<RingNeighbour>& neighbours) {
    std::vector<POINTAPI> out;
    const int count = rings.count();
    if (count == 0) return out;

    // Every ring after the first hangs by its first point from a point of an
    // earlier ring: the tree that the outline runs around depth first.
    std::vector<int32_t> parent(size_t(count), -1), attach(size_t(count), 0), entry(size_t(count), 0);
    std::vector<int32_t> childStart(size_t(count) + 1, 0);
    for (int k = 1; k < count; ++k) {
        const RingNeighbour& n = neighbours[size_t(k)];
        const bool near = n.ring >= 0 && n.ring < k;
        const int p = near ? n.ring : k - 1;
        parent[size_t(k)] = p;
        const int base = near ? NearestKept(rings, kept, n.ring, n.corner, rings.ring(k)[0]) : 0;
        const Foot foot = BestFoot(rings, p, base, k);
        attach[size_t(k)] = foot.attach;
        entry[size_t(k)] = foot.entry;
        ++childStart[size_t(p) + 1];
    }
    // Children by where their parent's run passes them: the parent's
    // points counted from its own entry.
    for (int k = 1; k < count; ++k) {
        const int p = parent[size_t(k)], n = rings.size(p);
        attach[size_t(k)] = (attach[size_t(k)] - entry[size_t(p)] + n) % n;
    }
    for (int r = 0; r < count; ++r) childStart[size_t(r) + 1] += childStart[size_t(r)];
    std::vector<int32_t> order(size_t(count > 0 ? count - 1 : 0));
    {
        std::vector<int32_t> fill(childStart.begin(), childStart.end() - 1);
        for (int k = 1; k < count; ++k) order[size_t(fill[size_t(parent[size_t(k)])]++)] = k;
    }
    // Children in the order their ring runs past them; rings added in scan
    // order mostly arrive sorted already.
    for (int r = 0; r < count; ++r) {
        auto b = order.begin() + childStart[size_t(r)], e = order.begin() + childStart[size_t(r) + 1];
        auto byAttach = [&](int32_t a, int32_t c) { return attach[size_t(a)] < attach[size_t(c)]; };
        if (!std::is_sorted(b, e, byAttach)) std::stable_sort(b, e, byAttach);
    }

    out.reserve(rings.points.size() + size_t(count) * 2);
    // A point on the line through the one before and the next adds
    // nothing under the even-odd rule: the two sides it joins cross every
    // scan line where their union does, or, doubling back, cross it twice
    // more at the same place. So a bridge that goes on along a side, or
    // rings that touch at a point, cost no extra point.
    auto put = [&](POINTAPI p) {
        while (!out.empty()) {
            if (out.back() == p) return;
            if (out.size() < 2 || !Collinear(out[out.size() - 2], out.back(), p)) break;
            out.pop_back();
        }
        out.push_back(p);
    };
    std::vector<Frame> stack;
    stack.push_back({0, 0, childStart[0], false});
    while (!stack.empty()) {
        Frame& f = stack.back();
        const int n = rings.size(f.ring);
        const POINTAPI* p = rings.ring(f.ring);
        const int e = entry[size_t(f.ring)];
        if (f.vertex == n) {
            if (stack.size() > 1) put(p[e]);  // the ring closes at the bridge's foot
            stack.pop_back();
            if (!stack.empty()) {
                const Frame& up = stack.back();
                const int at = entry[size_t(up.ring)] + up.vertex, un = rings.size(up.ring);
                put(rings.ring(up.ring)[at < un ? at : at - un]);
            }
            continue;
        }
        if (!f.at) {
            const int at = e + f.vertex;
            put(p[at < n ? at : at - n]);
            f.at = true;
        }
        if (f.child < childStart[size_t(f.ring) + 1] && attach[size_t(order[size_t(f.child)])] == f.vertex) {
            const int32_t c = order[size_t(f.child++)];
            stack.push_back({c, 0, childStart[size_t(c)], false});
            continue;
        }
        ++f.vertex;
        f.at = false;
    }
    // The same where the outline closes.
    while (out.size() > 2) {
        const size_t n = out.size();
        if (out[n - 1] == out[0] || Collinear(out[n - 2], out[n - 1], out[0])) out.pop_back();
        else if (Collinear(out[n - 1], out[0], out[1])) out.erase(out.begin());
        else break;
    }
    if (out.size() < 3) out.clear();  // nothing left with an inside
    return out;
}

}  // namespace framlet::tracer
