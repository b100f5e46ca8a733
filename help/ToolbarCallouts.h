#pragma once
// The help page's two pictures of the designer's toolbar, put together from
// the controls as the toolbar shows them: each control's own pixels, never
// scaled, spaced so that each callout's leader line ends on its control.
// The toolbar itself is wider than a picture and, on a narrow screen, split
// over two rows; the pictures show every control either way.
#include <optional>
#include <vector>

#include "platform/Picture.h"

namespace framlet::ToolbarCallouts {

// The designer's toolbar controls the pictures show.
enum class Item {
    Open, LoadPicture, Preview, Copy, Build, OffsetY, OffsetX, Grid,
    Line, FreeHand, Arc, Circle, Right, Wrong, Color, Help, Readout, Exit
};

// A control in a picture and where its leader meets the picture (x in
// pixels of the picture); FreeHand has no callout of its own.
struct Spot {
    Item item;
    std::optional<int> leaderX;
};

struct Layout {
    std::vector<Spot> spots;  // left to right
    int width, height;        // pixels
};
const Layout& leftPicture();   // Image2: Open to the grid switch
const Layout& rightPicture();  // Image3: Line to Exit

// One control's pixels as the toolbar shows it, the toolbar's full height.
struct Piece {
    Picture picture;
    std::optional<int> leaderX;
};

// Lays the pieces out left to right on the toolbar's background colour
// (0xAARRGGBB), each cut to the columns where it differs from the
// background and at least kGap apart, so that every leader falls inside its
// piece, as near its middle as the others allow. Rows are cut evenly from
// top and bottom when the pieces are taller than the picture.
constexpr int kGap = 2;
Picture compose(const std::vector<Piece>& pieces, int width, int height, uint32_t background);

// Where compose put each piece: its left edge and width in the picture.
struct Placed {
    int left, width;
};
std::vector<Placed> arrange(const std::vector<int>& widths, const std::vector<std::optional<int>>& leaders, int width);

// Columns left to left + width of a picture, all rows; clipped to the picture.
Picture columns(const Picture& p, int left, int width);

}  // namespace framlet::ToolbarCallouts
