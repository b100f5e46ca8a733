// The help page's pictures of the designer's toolbar: the controls' own
// pixels, unscaled, each under its callout's leader line, from whichever
// toolbar row holds the control; and the arrangement that spaces them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "designer/Form1.h"
#include "designer/HelpToolbarPictures.h"
#include "help/HelpWindowLayout.h"
#include "platform/controls/Label.h"
#include "help/ToolbarCallouts.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;
using ToolbarCallouts::Item;

namespace {

constexpr uint32_t kFace = 0xFFD4D0C8u;

// A piece of `width` x 35 with `ink` columns of `colour` in its middle and
// background on both sides, as a flat toolbar button shows its icon.
Picture piece(int width, int ink, uint32_t colour) {
    std::vector<uint32_t> px(size_t(width) * 35, kFace);
    const int from = (width - ink) / 2;
    for (int y = 4; y < 30; ++y)
        for (int x = from; x < from + ink; ++x) px[size_t(y) * width + x] = colour;
    return Picture(width, 35, std::move(px));
}

uint32_t colourOf(int i) { return 0xFF000000u | uint32_t(0x101010 * (i + 1) + 0x000080); }

}  // namespace

TEST(HelpToolbarLayout, EachPictureListsItsControlsWithTheLeadersOfThePage) {
    const ToolbarCallouts::Layout& left = ToolbarCallouts::leftPicture();
    const ToolbarCallouts::Layout& right = ToolbarCallouts::rightPicture();
    EXPECT_EQ(left.width, 388);
    EXPECT_EQ(left.height, 33);
    EXPECT_EQ(right.width, 388);
    EXPECT_EQ(right.height, 34);
    // Where each leader meets its picture, pixels: the page's twips / 15.
    const std::vector<std::pair<Item, int>> expectedLeft = {{Item::Open, 16},    {Item::LoadPicture, 45},
                                                            {Item::Preview, 104}, {Item::Copy, 128},
                                                            {Item::Build, 168},   {Item::OffsetY, 216},
                                                            {Item::OffsetX, 280}, {Item::Grid, 320}};
    ASSERT_EQ(left.spots.size(), expectedLeft.size());
    for (size_t i = 0; i < expectedLeft.size(); ++i) {
        EXPECT_EQ(left.spots[i].item, expectedLeft[i].first) << i;
        EXPECT_EQ(left.spots[i].leaderX, expectedLeft[i].second) << i;
    }
    const std::vector<std::pair<Item, int>> expectedRight = {
        {Item::Line, 24},   {Item::FreeHand, -1}, {Item::Arc, 80},   {Item::Circle, 112},  {Item::Right, 144},
        {Item::Wrong, 176}, {Item::Color, 216},   {Item::Help, 264}, {Item::Readout, 312}, {Item::Exit, 360}};
    ASSERT_EQ(right.spots.size(), expectedRight.size());
    for (size_t i = 0; i < expectedRight.size(); ++i) {
        EXPECT_EQ(right.spots[i].item, expectedRight[i].first) << i;
        EXPECT_EQ(right.spots[i].leaderX.value_or(-1), expectedRight[i].second) << i;
    }
    // Every leader of the page meets one of the pictures: 17 in all.
    EXPECT_EQ(HelpWindowLayout::leaders().size(), 17u);
}

// Widths as the designer's toolbar shows them: 24-pixel icons, the check
// boxes, the offset fields and readouts of several lengths; and the
// untrimmed widths a plain row gives.
TEST(HelpToolbarLayout, EveryLeaderFallsInsideItsPieceAndThePiecesKeepApart) {
    struct Case {
        const char* name;
        const ToolbarCallouts::Layout& layout;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"left, icons", ToolbarCallouts::leftPicture(), {24, 43, 24, 24, 24, 64, 64, 46}},
        {"left, whole buttons", ToolbarCallouts::leftPicture(), {31, 44, 31, 31, 31, 65, 65, 47}},
        {"right, icons", ToolbarCallouts::rightPicture(), {31, 24, 24, 24, 24, 24, 24, 24, 60, 24}},
        {"right, long readout", ToolbarCallouts::rightPicture(), {31, 24, 24, 24, 24, 24, 24, 24, 80, 24}},
        {"right, short readout", ToolbarCallouts::rightPicture(), {31, 24, 24, 24, 24, 24, 24, 24, 20, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::optional<int>> leaders;
        for (const auto& s : c.layout.spots) leaders.push_back(s.leaderX);
        const auto placed = ToolbarCallouts::arrange(c.widths, leaders, c.layout.width);
        ASSERT_EQ(placed.size(), c.widths.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].width, c.widths[i]);
            EXPECT_GE(placed[i].left, 1) << i;
            EXPECT_LE(placed[i].left + placed[i].width, c.layout.width - 1) << i;
            if (i > 0) {
                EXPECT_GE(placed[i].left, placed[i - 1].left + placed[i - 1].width + ToolbarCallouts::kGap) << i;
            }
            if (leaders[i]) {
                EXPECT_GE(*leaders[i], placed[i].left + 2) << i;
                EXPECT_LE(*leaders[i], placed[i].left + placed[i].width - 3) << i;
            }
        }
    }
}

// The readout may show a long text: the pieces then still stand in order
// inside the picture, and the leaders the room allows are met.
TEST(HelpToolbarLayout, LeadersThatCannotAllBeMetStillMeetWhatTheRoomAllows) {
    const auto placed = ToolbarCallouts::arrange({100, 100, 100}, {50, 60, 300}, 388);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].left, 1);
    EXPECT_EQ(placed[1].left, 103);
    EXPECT_EQ(placed[2].left, 250);
    EXPECT_LE(placed[2].left + 100, 387);
    EXPECT_GE(300, placed[2].left);
}

TEST(HelpToolbarCompose, CopiesEachPiecesInkUnscaledUnderItsLeader) {
    const ToolbarCallouts::Layout& layout = ToolbarCallouts::rightPicture();
    std::vector<ToolbarCallouts::Piece> pieces;
    for (size_t i = 0; i < layout.spots.size(); ++i)
        pieces.push_back({piece(i == 8 ? 93 : 31, i == 8 ? 50 : 22, colourOf(int(i))), layout.spots[i].leaderX});
    const Picture p = ToolbarCallouts::compose(pieces, layout.width, layout.height, kFace);
    ASSERT_EQ(p.width(), 388);
    ASSERT_EQ(p.height(), 34);
    // The 35 rows lose their first; ink rows 4..29 stand at 3..28.
    std::map<uint32_t, int> counts;
    for (uint32_t px : p.pixels()) ++counts[px];
    for (size_t i = 0; i < pieces.size(); ++i) {
        const uint32_t c = colourOf(int(i));
        EXPECT_EQ(counts[c], (i == 8 ? 50 : 22) * 26) << "piece " << i << " is not whole or not alone";
        if (layout.spots[i].leaderX) {
            EXPECT_EQ(p.pixel(*layout.spots[i].leaderX, 3), c) << "leader of piece " << i;
            EXPECT_EQ(p.pixel(*layout.spots[i].leaderX, 28), c) << "leader of piece " << i;
        }
    }
    EXPECT_EQ(p.pixel(0, 0), kFace);
    EXPECT_EQ(p.pixel(387, 33), kFace);
    // A piece of the background's colour alone keeps its width.
    const Picture plain = ToolbarCallouts::compose({{piece(31, 0, kFace), 16}}, 40, 33, kFace);
    ASSERT_EQ(plain.width(), 40);
    for (uint32_t px : plain.pixels()) EXPECT_EQ(px, kFace);
    EXPECT_TRUE(ToolbarCallouts::compose({}, 0, 33, kFace).isEmpty());
}

TEST(HelpToolbarCompose, ColumnsAreClippedToThePicture) {
    const Picture p = piece(10, 4, 0xFF0000FFu);
    EXPECT_EQ(ToolbarCallouts::columns(p, 3, 4).width(), 4);
    EXPECT_EQ(ToolbarCallouts::columns(p, 3, 4).pixel(0, 10), 0xFF0000FFu);
    EXPECT_EQ(ToolbarCallouts::columns(p, 8, 10).width(), 2);
    EXPECT_TRUE(ToolbarCallouts::columns(p, 12, 4).isEmpty());
    EXPECT_EQ(ToolbarCallouts::columns(p, -5, 8).width(), 3);
}

namespace {

// A headless host whose toolbars draw each visible button and each hosted
// control as a block of a colour of its own, so that the pictures show
// which control lies where.
class PaintingHost : public HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    using HeadlessHost::toolbarPicture;
    std::map<uint32_t, std::string> owner;  // colour -> what drew it

    Picture toolbarPicture(Toolbar& bar) override {
        const int w = bar.Width() / 15, h = bar.Height() / 15;
        std::vector<uint32_t> px(size_t(w) * h, kFace);
        auto fill = [&](int left, int top, int width, int height, const std::string& what) {
            const uint32_t c = 0xFF000000u | uint32_t(std::hash<std::string>{}(what) & 0x7F7F7F);
            owner[c] = what;
            for (int y = std::max(0, top); y < std::min(h, top + height); ++y)
                for (int x = std::max(0, left); x < std::min(w, left + width); ++x) px[size_t(y) * w + x] = c;
        };
        for (int i = 1; i <= bar.count(); ++i) {
            const ToolbarButton& b = bar.Buttons(i);
            if (!b.Visible() || (b.Style() != ButtonStyle::Default && b.Style() != ButtonStyle::Check)) continue;
            fill(bar.buttonLeft(i) + 4, 5, 23, 23, bar.name() + ":" + b.Image());
        }
        for (Control* c : bar.children()) {
            if (!c->Visible()) continue;
            if (c->children().empty()) {
                fill(c->Left() / 15, c->Top() / 15, c->Width() / 15, c->Height() / 15, c->name());
                continue;
            }
            // A box on the face with a caption in it: the caption's text only, 7 pixels a character.
            for (Control* k : c->children())
                if (auto* label = dynamic_cast<Label*>(k))
                    fill((c->Left() + k->Left()) / 15, (c->Top() + k->Top()) / 15,
                         7 * static_cast<int>(label->Caption().size()), k->Height() / 15, c->name());
        }
        return Picture(w, h, std::move(px));
    }
};

}  // namespace

TEST(HelpToolbarPictures, EachLeaderEndsOnItsControlFromWhicheverRowHoldsIt) {
    struct Case {
        int width;
        const char* colorHelpExit;  // the row that holds them
        const char* readout;
    };
    for (const Case& c : {Case{1024, "Toolbar1", "Picture4"}, Case{799, "Toolbar2", "Picture5"},
                          Case{640, "Toolbar2", "Picture5"}}) {
        SCOPED_TRACE(c.width);
        PaintingHost host(c.width, 600);
        Form1 designer(host);
        designer.Show();
        host.advance(1);
        const HelpToolbarPictures pictures = takeHelpToolbarPictures(designer);
        ASSERT_EQ(pictures.left.width(), 388);
        ASSERT_EQ(pictures.left.height(), 33);
        ASSERT_EQ(pictures.right.width(), 388);
        ASSERT_EQ(pictures.right.height(), 34);
        const std::string row = c.colorHelpExit;
        const std::map<Item, std::vector<std::string>> owners = {
            {Item::Open, {"Toolbar1:Open"}},     {Item::LoadPicture, {"Check1"}},
            {Item::Preview, {"Toolbar1:Preview"}}, {Item::Copy, {"Toolbar1:Copy"}},
            {Item::Build, {"Toolbar1:Build"}},   {Item::OffsetY, {"Picture2", "Text1", "UpDown1"}},
            {Item::OffsetX, {"Picture3", "Text2", "UpDown2"}}, {Item::Grid, {"Check2"}},
            {Item::Line, {"Toolbar1:Line"}},     {Item::Arc, {"Toolbar1:Arc"}},
            {Item::Circle, {"Toolbar1:Circle"}}, {Item::Right, {"Toolbar1:Right"}},
            {Item::Wrong, {"Toolbar1:Wrong"}},   {Item::Color, {row + ":Color"}},
            {Item::Help, {row + ":Help"}},       {Item::Readout, {c.readout, c.readout == std::string("Picture4") ? "Label3" : "Label4"}},
            {Item::Exit, {row + ":Exit"}},
        };
        auto check = [&](const Picture& p, const ToolbarCallouts::Layout& layout) {
            for (const ToolbarCallouts::Spot& s : layout.spots) {
                if (!s.leaderX) continue;
                // Row 10 of the picture is row 11 of the toolbar: every block covers it.
                const auto it = host.owner.find(p.pixel(*s.leaderX, 10));
                const std::string found = it == host.owner.end() ? "the background" : it->second;
                const auto& allowed = owners.at(s.item);
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), found), allowed.end())
                    << "the leader at " << *s.leaderX << " ends on " << found << ", not on " << allowed.front();
            }
        };
        check(pictures.left, ToolbarCallouts::leftPicture());
        check(pictures.right, ToolbarCallouts::rightPicture());
    }
}
