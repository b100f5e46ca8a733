#include "tracer/Boundary.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace framlet::tracer {

namespace {

// A turning point of the boundary and the corners its two edges lead to.
struct Corner {
    int32_t x, y;
    int32_t across;  // along its horizontal edge
    int32_t along;   // along its vertical edge
};

uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Where the two rows first differ from p on, before end, to 32 bytes: the
// start of the first 32-byte piece that differs, or end. Rows mostly agree,
// so this loop is most of a sweep: it reads 256 bytes a test, is built for
// the machine's widest vectors as well, and the wider copy is taken where
// the processor has them. p and end are multiples of 32.
constexpr int kPiece = 32;
__attribute__((target_clones("avx2", "default"))) int FirstDifference(const uint8_t* a, const uint8_t* b, int p,
                                                                       int end) {
    typedef uint8_t Bytes __attribute__((vector_size(kPiece)));
    // Differing bits of the pieces from at on, OR-ed together.
    auto differ = [&](int at, int count) {
        Bytes d{};
        for (int i = 0; i < count; ++i) {
            Bytes x, y;
            std::memcpy(&x, a + at + i * kPiece, sizeof x);
            std::memcpy(&y, b + at + i * kPiece, sizeof y);
            d |= x ^ y;
        }
        uint64_t quarters[4];
        std::memcpy(quarters, &d, sizeof quarters);
        return (quarters[0] | quarters[1] | quarters[2] | quarters[3]) != 0;
    };
    for (; p + 8 * kPiece <= end; p += 8 * kPiece)
        if (differ(p, 8)) break;
    for (; p < end; p += kPiece)
        if (differ(p, 1)) return p;
    return end;
}

class Sweep {
public:
    explicit Sweep(const Mask& mask)
        : mask_(mask),
          w_(mask.width),
          openDown_(size_t(mask.width) + 1, -1),
          running_(size_t(mask.width) / 64 + 1, 0),
          blank_(size_t(mask.width), 0) {
        corners_.reserve(size_t(mask.width) * 2 + 64);
    }

    void run() {
        const int h = mask_.height;
        for (int y = 0; y <= h; ++y) {
            const uint8_t* above = y > 0 ? row(y - 1) : blank_.data();
            const uint8_t* below = y < h ? row(y) : blank_.data();
            line(y, above, below);
        }
    }

    std::vector<Corner>& corners() { return corners_; }
    std::vector<int32_t>& leftOf() { return leftOf_; }
    const std::vector<std::pair<int32_t, int32_t>>& saddles() const { return saddles_; }

private:
    const uint8_t* row(int y) const { return mask_.inside.data() + size_t(y) * w_; }

    // Corners of one pixel line. A corner turns only where a pixel on one
    // side of it differs from the pixel above, so whole blocks that agree
    // above and below are passed over at once, and in a word that does not
    // only the corners beside its differing bytes are looked at.
    void line(int y, const uint8_t* above, const uint8_t* below) {
        pendingAcross_ = -1;
        lastOnLine_ = -1;
        int checked = -1;  // corners up to here are done
        auto cornersFrom = [&](int from, int to) {
            for (int x = checked + 1 > from ? checked + 1 : from; x <= to; ++x) corner(x, y, above, below);
            checked = to;
        };
        auto word = [&](int p) {
            uint64_t differ = Load64(above + p) ^ Load64(below + p);
            if constexpr (std::endian::native == std::endian::little) {
                while (differ != 0) {
                    const int i = __builtin_ctzll(differ) >> 3;
                    cornersFrom(p + i, p + i + 1);
                    differ &= ~(uint64_t(0xFF) << (i * 8));
                }
            } else if (differ != 0) {
                cornersFrom(p, p + 8);
            }
        };
        const int pieces = w_ - w_ % kPiece;
        int p = 0;
        while ((p = FirstDifference(above, below, p, pieces)) < pieces) {
            for (int i = 0; i < kPiece; i += 8) word(p + i);
            p += kPiece;
        }
        for (; p + 8 <= w_; p += 8) word(p);
        cornersFrom(p, w_);
    }

    // opens: the corner may be a ring's first, the only kind whose
    // neighbour is asked for.
    int32_t add(int32_t x, int32_t y, bool opens) {
        const auto id = static_cast<int32_t>(corners_.size());
        corners_.push_back({x, y, -1, -1});
        leftOf_.push_back(lastOnLine_ >= 0 || !opens ? lastOnLine_ : edgeLeftOf(x));
        lastOnLine_ = id;
        return id;
    }
    // The first corner of a line has no corner left of it there; the
    // nearest edge that passes down through the line does, at its top. At
    // most one look a line, so the whole costs no more than a pass.
    int32_t edgeLeftOf(int x) const {
        // Nearest column below x with an edge running down: the highest set
        // bit of the words from x - 1 down.
        for (int c = x - 1; c >= 0;) {
            const uint64_t word = running_[size_t(c) >> 6] & (~uint64_t(0) >> (63 - (c & 63)));
            if (word != 0) return openDown_[size_t((c & ~63) + 63 - __builtin_clzll(word))];
            c = (c & ~63) - 1;
        }
        return -1;
    }
    void openDown(int x, int32_t id) {
        openDown_[size_t(x)] = id;
        running_[size_t(x) >> 6] |= uint64_t(1) << (x & 63);
    }
    void joinAcross(int32_t id) {
        corners_[id].across = pendingAcross_;
        corners_[pendingAcross_].across = id;
        pendingAcross_ = -1;
    }
    void joinAlong(int32_t id, int x) {
        corners_[id].along = openDown_[x];
        corners_[openDown_[x]].along = id;
        openDown_[x] = -1;
        running_[size_t(x) >> 6] &= ~(uint64_t(1) << (x & 63));
    }

    void corner(int x, int y, const uint8_t* above, const uint8_t* below) {
        const bool tl = x > 0 && above[x - 1];
        const bool tr = x < w_ && above[x];
        const bool bl = x > 0 && below[x - 1];
        const bool br = x < w_ && below[x];
        const bool up = tl != tr;
        const bool down = bl != br;
        if (up != down) {
            const int32_t id = add(x, y, !up && tl == bl);
            if (up) joinAlong(id, x);
            else openDown(x, id);
            if (tl != bl) joinAcross(id);
            else pendingAcross_ = id;
            return;
        }
        if (!up || tl == bl) return;  // nothing here, or an edge passing straight down
        // Four edges meet: two diagonal pixels. Each keeps its own path, so
        // the first corner takes the edge from above and the one of the
        // upper pixel's side, the second the rest.
        const int32_t first = add(x, y, false);
        const int32_t second = add(x, y, bool(tl));
        saddles_.push_back({first, second});
        joinAlong(first, x);
        openDown(x, second);
        if (tl) {
            joinAcross(first);  // upper-left pixel: its edges come from above and from the left
            pendingAcross_ = second;
        } else {
            joinAcross(second);  // upper-right pixel: from above and to the right
            pendingAcross_ = first;
        }
    }

    const Mask& mask_;
    const int w_;
    std::vector<int32_t> openDown_;  // per corner column: the corner whose edge runs down from it
    std::vector<uint64_t> running_;  // a bit per corner column: openDown_ holds a corner
    std::vector<uint8_t> blank_;
    std::vector<Corner> corners_;
    std::vector<int32_t> leftOf_;  // per corner: an earlier corner near it on the left, or -1
    std::vector<std::pair<int32_t, int32_t>> saddles_;  // the two corners where diagonal pixels meet
    int32_t pendingAcross_ = -1;
    int32_t lastOnLine_ = -1;
};

// Runs around the ring that starts at corner start, its first corner in
// scan order, calling visit(corner) for each.
template <class Visit>
void WalkRing(const std::vector<Corner>& corners, int32_t start, bool hole, Visit visit) {
    // Shape on the right: along the top edge to the right, or down the
    // hole's left side.
    bool acrossNext = !hole;
    int32_t c = start;
    do {
        visit(c);
        c = acrossNext ? corners[size_t(c)].across : corners[size_t(c)].along;
        acrossNext = !acrossNext;
    } while (c != start);
}

int32_t Root(std::vector<int32_t>& up, int32_t a) {
    while (up[size_t(a)] != a) a = up[size_t(a)] = up[size_t(up[size_t(a)])];
    return a;
}

}  // namespace

Boundary DecomposeBoundary(const Mask& mask) {
    Boundary out;
    if (mask.width <= 0 || mask.height <= 0 ||
        mask.inside.size() < static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height))
        return out;
    Sweep sweep(mask);
    sweep.run();
    std::vector<Corner>& corners = sweep.corners();
    const std::vector<int32_t>& leftOf = sweep.leftOf();

    // The first corner of a ring in scan order is its top-left one: the
    // pixel right below it is the shape for an outer edge, outside for a
    // hole.
    auto opensHole = [&](int32_t c) {
        const Corner& k = corners[size_t(c)];
        return !(k.x < mask.width && k.y < mask.height && mask.at(k.x, k.y));
    };

    // The paths of the 4-connected shape, counted; without two paths
    // meeting at a corner they are the rings, counted below.
    std::vector<int32_t> ringOf(corners.size(), -1);
    const bool meet = !sweep.saddles().empty();
    if (meet) {
        int32_t paths = 0;
        for (size_t start = 0; start < corners.size(); ++start) {
            if (ringOf[start] >= 0) continue;
            const bool hole = opensHole(int32_t(start));
            WalkRing(corners, int32_t(start), hole, [&](int32_t c) { ringOf[size_t(c)] = paths; });
            out.parts += hole ? 0 : 1;
            ++paths;
        }
        out.paths = paths;

        // Where two paths meet at a corner, the other pairing of its four
        // edges runs them as one: the same pixels, no bridge between them,
        // and one ring that a simplified side may cut across the corner.
        std::vector<int32_t> joined(static_cast<size_t>(paths));
        for (int32_t r = 0; r < paths; ++r) joined[size_t(r)] = r;
        for (auto [first, second] : sweep.saddles()) {
            const int32_t a = Root(joined, ringOf[size_t(first)]), b = Root(joined, ringOf[size_t(second)]);
            if (a == b) continue;
            joined[size_t(std::max(a, b))] = std::min(a, b);
            const int32_t fa = corners[size_t(first)].across, sa = corners[size_t(second)].across;
            corners[size_t(first)].across = sa;
            corners[size_t(sa)].across = first;
            corners[size_t(second)].across = fa;
            corners[size_t(fa)].across = second;
        }
        std::fill(ringOf.begin(), ringOf.end(), -1);
    }

    // The joined rings; each corner's ring and place in it, for the
    // neighbours.
    std::vector<int32_t> placeOf(corners.size());
    Rings& rings = out.rings;
    rings.points.reserve(corners.size());
    for (size_t start = 0; start < corners.size(); ++start) {
        if (ringOf[start] >= 0) continue;
        const auto r = static_cast<int32_t>(rings.holes.size());
        const bool hole = opensHole(int32_t(start));
        int32_t place = 0;
        WalkRing(corners, int32_t(start), hole, [&](int32_t c) {
            ringOf[size_t(c)] = r;
            placeOf[size_t(c)] = place++;
            rings.points.push_back({corners[size_t(c)].x, corners[size_t(c)].y});
        });
        rings.holes.push_back(hole ? 1 : 0);
        rings.starts.push_back(static_cast<int32_t>(rings.points.size()));
        if (!meet) {
            out.parts += hole ? 0 : 1;
            ++out.paths;
        }
        RingNeighbour n;
        if (leftOf[start] >= 0) {
            n.ring = ringOf[leftOf[start]];
            n.corner = placeOf[leftOf[start]];
        }
        out.neighbours.push_back(n);
    }
    return out;
}

}  // namespace framlet::tracer
