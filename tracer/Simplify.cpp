#include "tracer/Simplify.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <thread>

namespace framlet::tracer {

namespace {

struct Vec {
    double x, y;
};
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

// The directions from a segment's start that pass within the tolerance of
// every corner seen so far: an arc narrower than half a turn, or any while
// no corner has been far enough to narrow it.
class Cone {
public:
    explicit Cone(double tolerance) : t_(tolerance), t2_(tolerance * tolerance) {}

    bool admits(Vec d) const { return open_ || (Cross(lo_, d) >= 0 && Cross(d, hi_) >= 0); }

    // False when no direction is left.
    bool narrow(Vec d) {
        const double r2 = d.x * d.x + d.y * d.y;
        if (r2 <= t2_) return true;
        // The two tangents from the start to the circle of the tolerance
        // around the corner, both scaled by the corner's distance.
        const double w = std::sqrt(r2 - t2_);
        const Vec lo{d.x * w + d.y * t_, d.y * w - d.x * t_};
        const Vec hi{d.x * w - d.y * t_, d.y * w + d.x * t_};
        if (open_) {
            lo_ = lo;
            hi_ = hi;
            open_ = false;
            return true;
        }
        // Two arcs under half a turn meet in one arc or not at all; its ends
        // are ends of the two that lie in the other.
        Vec nlo, nhi;
        if (Within(lo, lo_, hi_)) nlo = lo;
        else if (Within(lo_, lo, hi)) nlo = lo_;
        else return false;
        if (Within(hi, lo_, hi_)) nhi = hi;
        else if (Within(hi_, lo, hi)) nhi = hi_;
        else return false;
        lo_ = nlo;
        hi_ = nhi;
        return true;
    }

private:
    static bool Within(Vec d, Vec lo, Vec hi) { return Cross(lo, d) >= 0 && Cross(d, hi) >= 0; }

    const double t_, t2_;
    bool open_ = true;
    Vec lo_{}, hi_{};
};

int Heading(POINTAPI a, POINTAPI b) {
    if (b.X > a.X) return 1;
    if (b.X < a.X) return 2;
    return b.Y > a.Y ? 4 : 8;
}

// The furthest corners weighed for the walk's next step.
constexpr int kLooked = 4;

// What one ring's fit works out, kept from ring to ring so that a mask of
// thousands of rings allocates for its largest, not for each.
struct FitScratch {
    std::vector<double> x, y;         // the corners twice round, so no index wraps
    std::vector<int32_t> fourWays;    // per corner: see RingFit::fourWays
    std::vector<int32_t> reach;       // per corner: -1 until asked
    std::vector<int32_t> looked;      // per corner: its last kLooked sides' ends
    std::vector<uint8_t> lookedCount;
};

// One ring's corners p[0, n), counted on past n around the ring, and the
// sides that may join them. A side from i to j is admitted when every corner
// between lies within the tolerance of its line and, as in potrace's
// straight paths, the corners between never run in all four directions, so
// no side cuts across a spike or a U-turn. The corners a side from i can
// reach need not be a run: one may miss the line that a later one fits.
class RingFit {
public:
    RingFit(const POINTAPI* p, int n, double tolerance, FitScratch& scratch)
        : n_(n), tolerance_(tolerance), s_(scratch) {
        const size_t twice = size_t(n) * 2;
        s_.x.resize(twice);
        s_.y.resize(twice);
        for (size_t k = 0; k < twice; ++k) {
            const POINTAPI q = p[k < size_t(n) ? k : k - size_t(n)];
            s_.x[k] = double(q.X);
            s_.y[k] = double(q.Y);
        }
        // Where the headings from each corner on first have run all four
        // ways: the next step of each heading, from the back, twice round
        // so that every corner of the first round sees a whole round ahead.
        s_.fourWays.resize(size_t(n));
        int next[9] = {};
        for (int k = 2 * n - 2; k >= 0; --k) {
            next[Heading(at(k), at(k + 1))] = k;
            if (k < n) s_.fourWays[size_t(k)] = std::max({next[1], next[2], next[4], next[8]});
        }
        s_.reach.assign(size_t(n), -1);
        s_.looked.resize(size_t(n) * kLooked);
        s_.lookedCount.resize(size_t(n));
    }

    int size() const { return n_; }
    // The furthest corner a side from i reaches; i in [0, 2 n). Worked out
    // when first asked: a walk asks for few.
    int reach(int i) const {
        const int local = i < n_ ? i : i - n_;
        return known(local) + (i - local);
    }
    // The last kLooked corners (or fewer) that a side from i reaches, into
    // ends; their count. i in [0, 2 n).
    int looked(int i, int* ends) const {
        const int local = i < n_ ? i : i - n_;
        known(local);
        const int count = s_.lookedCount[size_t(local)];
        for (int k = 0; k < count; ++k) ends[k] = s_.looked[size_t(local) * kLooked + size_t(k)] + i;
        return count;
    }
    bool admits(int i, int j) const {
        bool found = j == i + 1;
        if (!found && j <= reach(i)) sides(i, j, [&](int k) { found = found || k == j; });
        return found;
    }

    // Calls admitted(j) for each corner j in (i, limit] that a side from i
    // can end at, in order, and returns the last; i + 1 always is one. A
    // polygon has at least three sides, so none spans more than all but two
    // of the corners. i in [0, 2 n), limit below 2 n.
    template <class Admitted>
    int sides(int i, int limit, Admitted admitted) const {
        // Past the corner where the headings have run all four ways no
        // side goes.
        const int local = i < n_ ? i : i - n_;
        limit = std::min({limit, i + n_ - 2, s_.fourWays[size_t(local)] + (i - local)});
        const double sx = s_.x[size_t(i)], sy = s_.y[size_t(i)];
        const double* x = s_.x.data();
        const double* y = s_.y.data();
        Cone cone(tolerance_);
        int last = i + 1;
        admitted(last);
        for (int j = i + 2; j <= limit; ++j) {
            if (!cone.narrow(Vec{x[j - 1] - sx, y[j - 1] - sy})) break;
            if (cone.admits(Vec{x[j] - sx, y[j] - sy})) {
                last = j;
                admitted(j);
            }
        }
        return last;
    }

private:
    POINTAPI at(int k) const {
        return {int32_t(s_.x[size_t(k)]), int32_t(s_.y[size_t(k)])};
    }
    // The reach of corner local in [0, n), worked out with its last sides'
    // ends on the first ask.
    int known(int local) const {
        int32_t& r = s_.reach[size_t(local)];
        if (r >= 0) return r;
        int32_t* ends = &s_.looked[size_t(local) * kLooked];
        int count = 0;
        r = sides(local, local + n_ - 2, [&](int j) { ends[count++ % kLooked] = j - local; });
        s_.lookedCount[size_t(local)] = uint8_t(std::min(count, kLooked));
        return r;
    }

    const int n_;
    const double tolerance_;
    FitScratch& s_;
};

// Few corners around the ring, from a start within the first corner's
// reach: from each corner the walk goes on to the one of the last
// few corners its side admits that itself reaches furthest, and closes as
// soon as a side reaches back to its start.
void FewestCorners(const RingFit& fit, std::vector<int32_t>& walk, std::vector<int32_t>& best) {
    const int n = fit.size();
    const int lastStart = std::min(fit.reach(0), n - 1);
    // Each start costs a pass around the ring and saves at most a corner of
    // all the ring's: only a short ring, where a corner counts, tries more.
    const int startsTried = n > 64 ? 1 : 8;
    best.clear();
    for (int s = 0, tried = 0; s <= lastStart && tried < startsTried; ++s, ++tried) {
        walk.clear();
        walk.push_back(s);
        bool closed = false;
        for (int at = s; !closed;) {
            if (!best.empty() && walk.size() + 1 >= best.size()) break;
            int last[kLooked], count = 0;
            if (fit.reach(at) < s + n) {
                // Short of the start: the sides worked out for the reach.
                count = fit.looked(at, last);
            } else {
                fit.sides(at, s + n, [&](int j) {
                    if (j == s + n) closed = true;
                    else last[count++ % kLooked] = j;
                });
                if (closed) break;
                count = std::min(count, kLooked);
            }
            int next = at + 1, nextReach = -1;
            for (int k = 0; k < count; ++k) {
                const int j = last[k], r = fit.reach(j);
                if (r > nextReach || (r == nextReach && j > next)) {
                    next = j;
                    nextReach = r;
                }
            }
            walk.push_back(next < n ? next : next - n);
            at = next;
        }
        if (closed && (best.empty() || walk.size() < best.size())) best = walk;
    }
}

// A ring whose walk closed with two corners: the third corner between
// whose sides are admitted and that spans the largest triangle.
bool Triangle(const POINTAPI* p, const RingFit& fit, std::vector<int32_t>& corners) {
    const int n = fit.size();
    int a = corners[0], b = corners[1];
    if (b < a) std::swap(a, b);
    const POINTAPI pa = p[a], pb = p[b];
    long long bestArea = 0;
    int bestK = -1;
    for (int k = 0; k < n; ++k) {
        if (k == a || k == b) continue;
        // Unrolled: the sides run a -> k -> b or b -> k -> a + n.
        const bool between = k > a && k < b;
        const int from = between ? a : b;
        const int ku = between ? k : (k < a ? k + n : k);
        const int to = between ? b : a + n;
        const long long area = std::llabs((long long)(pb.X - pa.X) * (p[k].Y - pa.Y) -
                                          (long long)(pb.Y - pa.Y) * (p[k].X - pa.X));
        if (area <= bestArea) continue;
        const int kLocal = ku < n ? ku : ku - n;
        if (!fit.admits(from, ku) || !fit.admits(kLocal, to - (ku - kLocal))) continue;
        bestArea = area;
        bestK = k;
    }
    if (bestK < 0) return false;
    corners = {a, b, bestK};
    if (bestK < a) corners = {bestK, a, b};
    else if (bestK < b) corners = {a, bestK, b};
    return true;
}

// Where a simplified ring may turn: every corner of the exact ring, and the
// points of its sides near a corner, where the best polygon often turns
// just before or after the staircase does. The points between are on a
// straight side and need no check of their own: a distance to a line grows
// at most linearly along it.
void Candidates(const POINTAPI* p, int n, int near, std::vector<POINTAPI>& points, std::vector<int32_t>& cornerOf) {
    points.clear();
    cornerOf.clear();
    for (int i = 0; i < n; ++i) {
        const POINTAPI a = p[i], b = p[(i + 1) % n];
        const int dx = (b.X > a.X) - (b.X < a.X), dy = (b.Y > a.Y) - (b.Y < a.Y);
        const int length = std::abs(b.X - a.X) + std::abs(b.Y - a.Y);
        for (int k = 0; k < length; ++k) {
            if (k > near && k < length - near) k = length - near;
            points.push_back({a.X + dx * k, a.Y + dy * k});
            cornerOf.push_back(i);
        }
    }
}

long long TwiceArea(const POINTAPI* p, int n) {
    long long a = 0;
    for (int i = 0; i < n; ++i) {
        const POINTAPI u = p[i], v = p[(i + 1) % n];
        a += (long long)u.X * v.Y - (long long)v.X * u.Y;
    }
    return a;
}

// The fewest corners for one ring at one tolerance, as indices into
// candidates; false when no polygon of three or more fits.
bool FitRing(const std::vector<POINTAPI>& candidates, double tolerance, FitScratch& scratch,
             std::vector<int32_t>& walk, std::vector<int32_t>& corners) {
    const RingFit fit(candidates.data(), static_cast<int>(candidates.size()), tolerance, scratch);
    FewestCorners(fit, walk, corners);
    // Ring order from the lowest index, so that kept indices ascend.
    std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
    return corners.size() >= 3 || Triangle(candidates.data(), fit, corners);
}

}  // namespace

namespace {

// Rings [first, last) of exact, simplified into out, which holds what came
// before them.
void SimplifyRange(const Rings& exact, double tolerance, int first, int last, Simplified& out) {
    std::vector<int32_t> corners, cornerOf, walk;
    FitScratch scratch;
    std::vector<POINTAPI> candidates, polygon;
    for (int r = first; r < last; ++r) {
        const POINTAPI* p = exact.ring(r);
        const int n = exact.size(r);
        bool fitted = false;
        if (tolerance > 0 && n > 3) {
            const long long exactArea = TwiceArea(p, n);
            // A polygon that turns the other way than its ring has folded
            // over itself somewhere: a thin piece at a large tolerance. It
            // is fitted again closer, down to half a pixel, then kept exact.
            for (double t = tolerance; t >= 0.5 && !fitted; t /= 2) {
                Candidates(p, n, static_cast<int>(std::ceil(t)), candidates, cornerOf);
                if (!FitRing(candidates, t, scratch, walk, corners)) continue;
                polygon.clear();
                for (int32_t i : corners) polygon.push_back(candidates[size_t(i)]);
                const long long area = TwiceArea(polygon.data(), int(polygon.size()));
                fitted = area != 0 && (exactArea == 0 || (area > 0) == (exactArea > 0));
            }
        }
        if (fitted) {
            for (size_t k = 0; k < corners.size(); ++k) {
                out.rings.points.push_back(polygon[k]);
                out.kept.push_back(cornerOf[size_t(corners[k])]);
            }
        } else {
            for (int i = 0; i < n; ++i) {
                out.rings.points.push_back(p[i]);
                out.kept.push_back(i);
            }
        }
        out.rings.holes.push_back(exact.holes[size_t(r)]);
        out.rings.starts.push_back(static_cast<int32_t>(out.rings.points.size()));
    }
}

// Below this many corners a ring's fits take less than starting a thread.
constexpr size_t kCornersPerThread = 100000;
constexpr unsigned kMostThreads = 4;

}  // namespace

Simplified SimplifyRings(const Rings& exact, double tolerance) {
    // Rings are fitted each on its own: a large mask's are shared out among
    // a few threads in runs of about equal corners, and the runs joined in
    // order, so the result is the same however many there are.
    const size_t total = exact.points.size();
    const unsigned threads = tolerance > 0
                                 ? unsigned(std::clamp<size_t>(total / kCornersPerThread, 1,
                                                               std::max(1u, std::min(kMostThreads,
                                                                                     std::thread::hardware_concurrency()))))
                                 : 1;
    std::vector<Simplified> parts(threads);
    std::vector<int> bounds{0};
    for (unsigned k = 1; k < threads; ++k) {
        const auto share = static_cast<int32_t>(total * k / threads);
        const int r = int(std::lower_bound(exact.starts.begin(), exact.starts.end(), share) - exact.starts.begin());
        bounds.push_back(std::clamp(r, bounds.back(), exact.count()));
    }
    bounds.push_back(exact.count());
    for (unsigned k = 0; k < threads; ++k) {
        const size_t points = size_t(exact.starts[size_t(bounds[k + 1])] - exact.starts[size_t(bounds[k])]);
        parts[k].rings.points.reserve(points / 2 + 16);
        parts[k].kept.reserve(points / 2 + 16);
    }
    if (threads == 1) {
        SimplifyRange(exact, tolerance, 0, exact.count(), parts[0]);
        return std::move(parts[0]);
    }
    std::vector<std::exception_ptr> failures(threads);
    {
        std::vector<std::thread> running;
        for (unsigned k = 1; k < threads; ++k)
            running.emplace_back([&, k] {
                try {
                    SimplifyRange(exact, tolerance, bounds[k], bounds[k + 1], parts[k]);
                } catch (...) {
                    failures[k] = std::current_exception();
                }
            });
        try {
            SimplifyRange(exact, tolerance, bounds[0], bounds[1], parts[0]);
        } catch (...) {
            failures[0] = std::current_exception();
        }
        for (std::thread& t : running) t.join();
    }
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);

    Simplified out = std::move(parts[0]);
    for (unsigned k = 1; k < threads; ++k) {
        const auto base = static_cast<int32_t>(out.rings.points.size());
        const Simplified& part = parts[k];
        out.rings.points.insert(out.rings.points.end(), part.rings.points.begin(), part.rings.points.end());
        out.kept.insert(out.kept.end(), part.kept.begin(), part.kept.end());
        out.rings.holes.insert(out.rings.holes.end(), part.rings.holes.begin(), part.rings.holes.end());
        for (size_t r = 1; r < part.rings.starts.size(); ++r) out.rings.starts.push_back(base + part.rings.starts[r]);
    }
    return out;
}

}  // namespace framlet::tracer
