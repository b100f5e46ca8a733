/*
 * Turns the help window's leader lines and the toolbar controls' own pixels into two finished
 * pictures. The layouts take each leader's meeting point from HelpWindowLayout and convert it from
 * twips to picture pixels. compose trims every piece to its visible columns, hands widths and
 * leaders to arrange, and copies the pixels to the places it gets back. arrange uses leftmost as
 * its test of whether a given deviation fits, then places the pieces within the ranges that
 * rangeFor worked out.
 */
#include "help/ToolbarCallouts.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "help/HelpWindowLayout.h"

namespace framlet::ToolbarCallouts {

namespace {

using HelpWindowLayout::kTwipsPerPixel;

// A leader at least this far inside its piece, where the piece allows.
constexpr int kLeaderInset = 2;
// Nothing touches the picture's edges.
constexpr int kEdge = 1;

// The x where the leader named `line` meets the picture at `place`.
std::optional<int> leaderOf(const char* line, const HelpWindowLayout::PicturePlace& place) {
    const HelpWindowLayout::Leader* l = HelpWindowLayout::findLeader(line);
    // An unknown line name gives no leader, so its control is placed like one without a callout.
    if (!l) return std::nullopt;
    // Measured from the picture's left edge and cut to whole pixels: at 15 twips to the pixel,
    // 1500 becomes 100.
    return (l->topX() - place.left) / kTwipsPerPixel;
}

Layout makeLayout(const HelpWindowLayout::PicturePlace& place, std::initializer_list<std::pair<Item, const char*>> items) {
    Layout layout{{}, place.width / kTwipsPerPixel, place.height / kTwipsPerPixel};
    for (const auto& [item, line] : items)
        layout.spots.push_back({item, line ? leaderOf(line, place) : std::nullopt});
    return layout;
}

// Where a piece may stand so that its leader lies inside it, and where it
// stands best (its leader in the middle).
struct Range {
    int low, high, best;
};

Range rangeFor(int width, std::optional<int> leader, int pictureWidth) {
    // Without a leader the piece may stand anywhere. A quarter of the int range leaves headroom
    // for sums made with these values.
    if (!leader) return {std::numeric_limits<int>::min() / 4, std::numeric_limits<int>::max() / 4, std::numeric_limits<int>::min() / 4};
    // A piece narrower than five pixels cannot keep the full inset on both sides, so the inset
    // shrinks: width 3 gives 1, width 1 gives 0.
    const int inset = std::min(kLeaderInset, (width - 1) / 2);
    // With width 24 and a leader at 100 the left edge may run from 79 to 98, best at 88. At 79 the
    // leader meets column 21, two before the last.
    return {*leader - (width - 1 - inset), *leader - inset, *leader - width / 2};
}

// Leftmost places within `deviation` of each piece's best place; empty when
// the pieces do not fit so.
std::vector<int> leftmost(const std::vector<int>& widths, const std::vector<Range>& ranges,
                          const std::vector<bool>& aimed, int deviation, int pictureWidth) {
    // Each piece takes the smallest place allowed to it, which leaves the most room for those
    // after it, so a failure here means that no arrangement in this order fits. An empty list of
    // widths gives an empty result too.
    std::vector<int> at(widths.size());
    int next = kEdge;
    for (size_t i = 0; i < widths.size(); ++i) {
        int low = ranges[i].low, high = ranges[i].high;
        if (aimed[i]) {
            low = std::max(low, ranges[i].best - deviation);
            high = std::min(high, ranges[i].best + deviation);
        }
        at[i] = std::max(next, low);
        if (at[i] > high) return {};
        next = at[i] + widths[i] + kGap;
    }
    if (!widths.empty() && at.back() + widths.back() > pictureWidth - kEdge) return {};
    return at;
}

// Sets alpha to 0xFF so that colours compare by red, green and blue alone: 0x00C0C0C0 and
// 0xFFC0C0C0 count as equal.
uint32_t opaque(uint32_t argb) { return argb | 0xFF000000u; }

}  // namespace

// Built on the first call and kept, so the leaders are looked up once. The order of the spots is
// the order of the controls from left to right.
const Layout& leftPicture() {
    static const Layout layout = makeLayout(HelpWindowLayout::kLeftToolbarPicture,
                                            {{Item::Open, "Line3"},
                                             {Item::LoadPicture, "Line4"},
                                             {Item::Preview, "Line5"},
                                             {Item::Copy, "Line6"},
                                             {Item::Build, "Line7"},
                                             {Item::OffsetY, "Line8"},
                                             {Item::OffsetX, "Line9"},
                                             {Item::Grid, "Line10"}});
    return layout;
}

const Layout& rightPicture() {
    static const Layout layout = makeLayout(HelpWindowLayout::kRightToolbarPicture,
                                            {{Item::Line, "Line11"},
                                             {Item::FreeHand, nullptr},
                                             {Item::Arc, "Line12"},
                                             {Item::Circle, "Line13"},
                                             {Item::Right, "Line14"},
                                             {Item::Wrong, "Line17"},
                                             {Item::Color, "Line18"},
                                             {Item::Help, "Line19"},
                                             {Item::Readout, "Line20"},
                                             {Item::Exit, "Line21"}});
    return layout;
}

// Finds the smallest deviation that fits, then moves the pieces as far right towards their best
// places as it permits. Widths 20 and 20 with leaders at 30 and 40 in a width of 100 have best
// places 20 and 30, which overlap. A deviation of 5 fails and 6 fits, so they land at 14 and 36,
// each 6 pixels off and 2 apart.
std::vector<Placed> arrange(const std::vector<int>& widths, const std::vector<std::optional<int>>& leaders, int width) {
    const size_t n = widths.size();
    std::vector<Range> ranges(n);
    std::vector<bool> aimed(n);
    for (size_t i = 0; i < n; ++i) {
        ranges[i] = rangeFor(widths[i], i < leaders.size() ? leaders[i] : std::nullopt, width);
        aimed[i] = i < leaders.size() && leaders[i].has_value();
    }
    // The least deviation from the best places that still fits.
    int low = 0, high = width;
    if (leftmost(widths, ranges, aimed, high, width).empty()) {
        // The leaders cannot all be met: each piece as near its best place
        // as leaves room for the rest, in order, so that most still are.
        std::fill(aimed.begin(), aimed.end(), false);
        for (size_t i = 0; i < n; ++i) {
            const bool leader = i < leaders.size() && leaders[i].has_value();
            ranges[i] = {std::numeric_limits<int>::min() / 4, std::numeric_limits<int>::max() / 4,
                         leader ? ranges[i].best : std::numeric_limits<int>::min() / 4};
        }
    }
    // Bisection is valid because a larger deviation only widens the ranges. When no piece is
    // aimed, the deviation has no effect on the places.
    while (low < high) {
        const int mid = (low + high) / 2;
        if (leftmost(widths, ranges, aimed, mid, width).empty())
            low = mid + 1;
        else
            high = mid;
    }
    const int deviation = low;
    auto lowOf = [&](size_t i) { return aimed[i] ? std::max(ranges[i].low, ranges[i].best - deviation) : ranges[i].low; };
    auto highOf = [&](size_t i) { return aimed[i] ? std::min(ranges[i].high, ranges[i].best + deviation) : ranges[i].high; };
    // The rightmost place each piece may take with the rest still fitting.
    std::vector<int> latest(n);
    // Goes from the last piece back, because each limit depends on the latest place of the
    // right-hand neighbour.
    for (size_t k = n; k-- > 0;) {
        const int limit = k + 1 == n ? width - kEdge - widths[k] : latest[k + 1] - kGap - widths[k];
        latest[k] = std::min(limit, highOf(k));
    }
    std::vector<Placed> out(n);
    int next = kEdge;
    for (size_t i = 0; i < n; ++i) {
        const int earliest = std::max(next, lowOf(i));
        const int wanted = std::max(ranges[i].best, earliest);
        // std::clamp needs its upper bound not below the lower one. When the pieces are too wide
        // together, latest can fall below earliest; the piece then stands at earliest and may run
        // past the right edge.
        out[i] = {std::clamp(wanted, earliest, std::max(earliest, latest[i])), widths[i]};
        next = out[i].left + widths[i] + kGap;
    }
    // A piece without a callout stands in the middle of the room it has.
    for (size_t i = 0; i < n; ++i) {
        if (i < leaders.size() && leaders[i]) continue;
        const int from = i == 0 ? kEdge : out[i - 1].left + out[i - 1].width + kGap;
        const int to = i + 1 == n ? width - kEdge : out[i + 1].left - kGap;
        // Room from 50 to 80 for a width of 20 gives 55. With less room than its width the piece
        // stays put.
        if (to - from >= widths[i]) out[i].left = from + (to - from - widths[i]) / 2;
    }
    return out;
}

Picture columns(const Picture& p, int left, int width) {
    // Taken before left is clamped, so that a negative left also loses its hidden columns: left -5
    // and width 10 give columns 0 to 4.
    const int right = std::clamp(left + std::max(0, width), 0, p.width());
    left = std::clamp(left, 0, p.width());
    width = right - left;
    if (width <= 0 || p.height() == 0) return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * p.height());
    for (int y = 0; y < p.height(); ++y)
        for (int x = left; x < left + width; ++x) pixels.push_back(p.pixel(x, y));
    return Picture(width, p.height(), std::move(pixels));
}

Picture compose(const std::vector<Piece>& pieces, int width, int height, uint32_t background) {
    if (width <= 0 || height <= 0) return {};
    background = opaque(background);
    // Each piece's rows that the picture shows, and its columns that differ
    // from the background.
    struct Cut {
        const Picture* picture;
        int top, left, width;
    };
    std::vector<Cut> cuts;
    std::vector<int> widths;
    std::vector<std::optional<int>> leaders;
    for (const Piece& piece : pieces) {
        const Picture& p = piece.picture;
        // An odd surplus row comes off the top: 36 rows shown in 33 lose two above and one below.
        // A shorter piece loses none and is centred by offsetY further down.
        const int top = std::max(0, (p.height() - height + 1) / 2);
        const int rows = std::min(height, p.height() - top);
        int first = p.width(), last = -1;
        for (int x = 0; x < p.width(); ++x)
            for (int y = top; y < top + rows; ++y)
                if (opaque(p.pixel(x, y)) != background) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                    break;
                }
        // A piece all of the background's colour keeps its size.
        if (last < first) {
            first = 0;
            last = p.width() - 1;
        }
        cuts.push_back({&p, top, first, last - first + 1});
        widths.push_back(std::max(0, last - first + 1));
        leaders.push_back(piece.leaderX);
    }
    const std::vector<Placed> places = arrange(widths, leaders, width);
    std::vector<uint32_t> pixels(size_t(width) * height, background);
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Cut& c = cuts[i];
        const Picture& p = *c.picture;
        const int rows = std::min(height, p.height() - c.top);
        const int offsetY = std::max(0, (height - p.height()) / 2);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int tx = places[i].left + x, ty = offsetY + y;
                // Pieces that did not fit are cut off at the picture's edge here.
                if (tx < 0 || tx >= width || ty >= height) continue;
                pixels[size_t(ty) * width + tx] = opaque(p.pixel(c.left + x, c.top + y));
            }
    }
    return Picture(width, height, std::move(pixels));
}

}  // namespace framlet::ToolbarCallouts
