/*
 * Cuts the designer's toolbar into pieces, one for each control the help page explains, and has
 * ToolbarCallouts assemble them into two pictures. Rows captures the toolbar rows once, when it is
 * constructed, and later cuts come from those captures. A layout's spots say which pieces are
 * wanted and in what order. Color, Help, Exit and the readout come from the second row when the
 * designer has moved them there, so a caller need not know which row holds a control.
 */
#include "designer/HelpToolbarPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "designer/Form1.h"
#include "designer/MainToolbarButtons.h"
#include "help/ToolbarCallouts.h"
#include "platform/Host.h"

namespace framlet {

namespace {

using ToolbarCallouts::Item;

// Where Color, Help and Exit stand on the second row of a narrow screen.
constexpr int kSecondRowColor = 2;
constexpr int kSecondRowHelp = 4;
constexpr int kSecondRowExit = 6;

// Control positions are in twips, taken here at a fixed 15 to the pixel: 1000 twips give 66.67, so
// 67.
int pixels(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// The two rows as drawn now, once each.
class Rows {
public:
    explicit Rows(Form1& d) : d_(d), first_(d.host().toolbarPicture(*d.Toolbar1)) {
        // With Toolbar2 hidden, second_ stays empty, which onSecondRow() takes as there being no
        // second row.
        if (d.Toolbar2->Visible()) second_ = d.host().toolbarPicture(*d.Toolbar2);
    }

    // The first row's face, where nothing stands: left of its first button.
    uint32_t background() const { return first_.isEmpty() ? 0xFFD4D0C8u : first_.pixel(0, first_.height() - 1); }
    int height() const { return first_.height(); }

    Picture piece(Item item) const {
        switch (item) {
            case Item::Open: return button(MainButton::Open);
            case Item::LoadPicture: return hosted(*d_.Check1, *d_.Check1);
            case Item::Preview: return button(MainButton::Preview);
            case Item::Copy: return button(MainButton::Copy);
            case Item::Build: return button(MainButton::Build);
            // An offset field is cut together with its spin control: from the left edge of
            // Picture2 to the right edge of UpDown1.
            case Item::OffsetY: return hosted(*d_.Picture2, *d_.UpDown1);
            case Item::OffsetX: return hosted(*d_.Picture3, *d_.UpDown2);
            case Item::Grid: return hosted(*d_.Check2, *d_.Check2);
            case Item::Line: return button(MainButton::Line);
            case Item::FreeHand: return button(MainButton::FreeHand);
            case Item::Arc: return button(MainButton::Arc);
            case Item::Circle: return button(MainButton::Circle);
            case Item::Right: return button(MainButton::Right);
            case Item::Wrong: return button(MainButton::Wrong);
            case Item::Color: return movable(MainButton::Color, kSecondRowColor);
            case Item::Help: return movable(MainButton::Help, kSecondRowHelp);
            case Item::Readout:
                // The readout has a separate control on each row: Picture5 on the second, Picture4
                // on the first.
                return onSecondRow() ? hosted(*d_.Picture5, *d_.Picture5, second_) : hosted(*d_.Picture4, *d_.Picture4);
            case Item::Exit: return movable(MainButton::Exit, kSecondRowExit);
        }
        // Reached only by a value that is none of the cases; the piece is then empty.
        return {};
    }

private:
    // Color's button stands for the whole movable group: hidden on the first row, with a second
    // row captured, it means the group has moved.
    bool onSecondRow() const { return !d_.Toolbar1->Buttons(MainButton::Color).Visible() && !second_.isEmpty(); }

    static Picture buttonOf(const Toolbar& bar, const Picture& row, int index) {
        return ToolbarCallouts::columns(row, bar.buttonLeft(index), bar.buttonWidth(index));
    }
    Picture button(int index) const { return buttonOf(*d_.Toolbar1, first_, index); }
    // The two indexes name the same button on different bars: first counts on Toolbar1, second on
    // Toolbar2.
    Picture movable(int first, int second) const {
        return onSecondRow() ? buttonOf(*d_.Toolbar2, second_, second) : button(first);
    }
    // The columns from the left edge of one hosted control to the right edge of another.
    Picture hosted(const Control& from, const Control& to) const { return hosted(from, to, first_); }
    static Picture hosted(const Control& from, const Control& to, const Picture& row) {
        // Both edges are rounded before subtracting, so the cut ends on the control's own edge.
        // Left 1010 and width 500 give 67 and 101, hence 34 columns; rounding the width alone
        // would give 33.
        const int left = pixels(from.Left()), right = pixels(to.Left() + to.Width());
        return ToolbarCallouts::columns(row, left, right - left);
    }

    // Held by reference for control positions, so a Rows must not outlive the designer.
    Form1& d_;
    Picture first_, second_;
};

Picture compose(const Rows& rows, const ToolbarCallouts::Layout& layout) {
    std::vector<ToolbarCallouts::Piece> pieces;
    for (const ToolbarCallouts::Spot& spot : layout.spots) pieces.push_back({rows.piece(spot.item), spot.leaderX});
    return ToolbarCallouts::compose(pieces, layout.width, layout.height, rows.background());
}

}  // namespace

HelpToolbarPictures takeHelpToolbarPictures(Form1& designer) {
    // One capture serves both pictures, so they show the toolbar in the same state.
    const Rows rows(designer);
    return {compose(rows, ToolbarCallouts::leftPicture()), compose(rows, ToolbarCallouts::rightPicture())};
}

}  // namespace framlet
