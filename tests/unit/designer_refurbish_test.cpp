// The full redraw: picture at its offsets, the dot grid, the shape.
#include <gtest/gtest.h>

#include "support/DesignerHarness.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kWhite = RGB(255, 255, 255);

// A picture whose every pixel tells its own position.
Picture positionPicture(int w, int h) {
    // Pixels are listed row by row from the top, with x in the red byte, y in the green byte and a
    // constant blue. That blue keeps every pixel distinct from both white and black. Positions
    // repeat after 256, so row 970 carries 970 - 768 = 202.
    std::vector<uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.push_back(0xFF000000u | (static_cast<uint32_t>(x & 0xFF) << 16) | ((y & 0xFF) << 8) | 0x40);
    return Picture(w, h, std::move(px));
}

Color pictureColour(int x, int y) { return RGB(x & 0xFF, y & 0xFF, 0x40); }

}  // namespace

TEST(RefurbishGrid, DotsEveryFourPixelsOnLinesTwentyApart) {
    // Rows while j <= (Screen.Height / 10 - CanvasTop) / 20 + 1 and dots while
    // i <= Screen.Width / 15; columns while j <= Screen.Width / 200 + 1 and
    // dots while i <= Screen.Height / 15.
    struct Case { int w, h; int rows, lastRowDot, columns, lastColumnDot; };
    // Widths 799 and 800 straddle a limit. Counting 15 screen units to a pixel, 800 gives 12000 /
    // 200 + 1 = 61, which the inclusive test admits, while 799 gives 60.925 and stops at 60. The
    // lost row at 799 comes from a lower canvas top, as the height is the same.
    for (const Case k : {Case{1024, 768, 57, 1021, 77, 765}, Case{799, 600, 43, 797, 60, 597},
                         Case{800, 600, 44, 797, 61, 597}}) {
        SCOPED_TRACE(k.w);
        DesignerHarness d(k.w, k.h);
        d.form.Check2->setValue(1);
        std::vector<uint32_t> expected(static_cast<size_t>(k.w) * k.h, 0xFFFFFF);
        auto dot = [&](int x, int y) {
            // Rows and columns run past the canvas, such as row 57 at y = 1140, so dots outside
            // are dropped. Flipping twice would erase a dot, but the two sets never meet: dots in
            // rows have x = 1, 5, 9 and so on, while columns stand at multiples of 20.
            if (x < k.w && y < k.h) expected[static_cast<size_t>(y) * k.w + x] ^= 0xFFFFFF;
        };
        for (int j = 1; j <= k.rows; ++j)
            for (int i = 1; i <= k.lastRowDot; i += 4) dot(i, 20 * j);
        for (int j = 1; j <= k.columns; ++j)
            for (int i = 1; i <= k.lastColumnDot; i += 4) dot(20 * j, i);
        const auto actual = d.pixels();
        if (actual != expected)
            ADD_FAILURE() << writeSideBySide("refurbish_grid", k.w, k.h, actual, expected);
        // The grid needs a different line style. It has to be put back, or the shape drawn after
        // the grid would come out dotted.
        EXPECT_EQ(d.canvas().DrawStyle, DrawStyle::Solid);
    }
}

TEST(RefurbishGrid, LeftOutWhilePreviewingAndBackAfterwards) {
    DesignerHarness d;
    d.form.Check2->setValue(1);
    const auto withGrid = d.pixels();
    // Setting the flag alone repaints nothing, so each change is followed by F5. The check box
    // further down redraws by itself.
    d.state().Previewing = true;
    d.key(Key::F5);
    EXPECT_EQ(d.canvas().Point(1, 20), kWhite);
    d.state().Previewing = false;
    d.key(Key::F5);
    EXPECT_EQ(d.pixels(), withGrid);
    d.form.Check2->setValue(0);
    EXPECT_EQ(d.canvas().Point(1, 20), kWhite);
}

TEST(RefurbishPicture, AtTheOffsetsFromTheCanvasTop) {
    struct Case { const char* x; const char* y; int left; int top; };
    // Val: the leading number, 0 when there is none.
    for (const Case k : {Case{"10", "abc", 10, 29}, Case{"10", "10", 10, 39}, Case{"-5", "20x", -5, 49},
                         Case{"1e2", " 7", 100, 36}}) {
        SCOPED_TRACE(std::string(k.x) + " / " + k.y);
        DesignerHarness d;
        d.form.Picture1->setPicture(positionPicture(40, 30));
        d.form.LoadDialog->FileName = "picture.bmp";
        // Text2 holds the horizontal offset and Text1 the vertical one, the reverse of what their
        // numbers suggest.
        d.form.Text2->setText(k.x);
        d.form.Text1->setText(k.y);
        d.key(Key::F5);
        const Canvas& c = d.canvas();
        for (auto [px, py] : {std::pair{5, 0}, std::pair{0, 0}, std::pair{39, 29}, std::pair{17, 11}}) {
            if (k.left + px < 0) continue;  // left of the canvas
            EXPECT_EQ(c.Point(k.left + px, k.top + py), pictureColour(px, py)) << px << "," << py;
        }
        EXPECT_EQ(c.Point(k.left + 40, k.top), kWhite);
        EXPECT_EQ(c.Point(k.left + 10, k.top + 30), kWhite);
    }
}

TEST(RefurbishPicture, OnlyTheLowerPartAboveTheCanvasTopAndNoneWithoutAName) {
    DesignerHarness d;
    d.form.Picture1->setPicture(positionPicture(50, 1000));
    d.form.LoadDialog->FileName = "tall.bmp";
    d.form.Text2->setText("0");
    d.form.Text1->setText("-999");
    // Top edge at 29 - 999 = -970: canvas row 0 shows picture row 970.
    EXPECT_EQ(d.canvas().Point(3, 0), pictureColour(3, 970));
    // Row 29 shows picture row 29 + 970 = 999, the last one, so the picture ends here.
    EXPECT_EQ(d.canvas().Point(3, 29), pictureColour(3, 999));
    EXPECT_EQ(d.canvas().Point(3, 30), kWhite);

    // The picture object is still loaded. The empty name alone keeps it out of the redraw.
    d.form.LoadDialog->FileName.clear();
    d.key(Key::F5);
    EXPECT_EQ(d.canvas().Point(3, 0), kWhite);
}

TEST(RefurbishShape, OpenChainWithBandClosedWithClosingEdge) {
    DesignerHarness d;
    d.polygon({{100, 100}, {300, 100}, {300, 300}});
    d.move(500, 300);
    d.key(Key::F5);
    const Canvas& c = d.canvas();
    EXPECT_EQ(c.Point(200, 100), kBlack);  // edge 0-1
    EXPECT_EQ(c.Point(300, 200), kBlack);  // edge 1-2
    EXPECT_EQ(c.Point(400, 300), kBlack);  // the band
    // (200, 200) is the middle of the diagonal from (100, 100) to (300, 300), a place that only
    // the closing edge can cover.
    EXPECT_EQ(c.Point(200, 200), kWhite);  // no closing edge yet

    d.form.DrawOK();
    d.key(Key::F5);
    EXPECT_EQ(c.Point(200, 200), kBlack);
    EXPECT_EQ(c.Point(400, 300), kWhite);
    EXPECT_EQ(c.Point(105, 50), kWhite) << "DrawOK's pointer lines are not part of the redraw";
}

TEST(RefurbishShape, ArcCentreMarkerReachesThreeLeftAndFourRight) {
    DesignerHarness d;
    d.key(Key::F5);
    d.state().ArcCenterX = 200;
    d.state().ArcCenterY = 150;
    d.key(Key::F5);
    const Canvas& c = d.canvas();
    // The strokes run from -3 to +4, but a line leaves out its last pixel, so the marks seen reach
    // 3 on both sides. The centre is skipped because it comes out white.
    for (int k = -3; k <= 3; ++k) {
        if (k == 0) continue;
        EXPECT_EQ(c.Point(200 + k, 150), kBlack) << k;
        EXPECT_EQ(c.Point(200, 150 + k), kBlack) << k;
    }
    EXPECT_EQ(c.Point(204, 150), kWhite);
    EXPECT_EQ(c.Point(196, 150), kWhite);
    EXPECT_EQ(c.Point(200, 154), kWhite);
    EXPECT_EQ(c.Point(200, 150), kWhite) << "where the two strokes cross the pen inverts twice";
    // The Circle tool shows no arc centre.
    d.state().DrawTool = ToolId::Circle;
    d.key(Key::F5);
    EXPECT_EQ(c.Point(199, 150), kWhite);
}

TEST(RefurbishShape, CompletedEllipseThroughTheCorner) {
    struct Case { int ax, ay, px, py; double radius; bool drawn; };
    // The radius is the larger of the two distances from centre to corner: (400, 350) lies 100 and
    // 50 away and gives 100, (250, 150) lies 50 and 150 away and gives 150. In the last case the
    // width is 0, so the radius is 80 yet no ellipse appears, only the centre cross.
    for (const Case k : {Case{300, 300, 400, 350, 100, true}, Case{300, 300, 250, 150, 150, true},
                         Case{300, 300, 360, 240, 60, true}, Case{300, 300, 300, 380, 80, false}}) {
        SCOPED_TRACE(k.px);
        DesignerHarness d;
        d.closedEllipse({k.ax, k.ay}, {k.px, k.py});
        DesignerState& s = d.state();
        d.key(Key::F5);
        EXPECT_DOUBLE_EQ(s.Radius, k.radius);
        const Canvas& c = d.canvas();
        EXPECT_EQ(c.Point(k.ax + 3, k.ay), kBlack) << "centre cross";
        const int hx = std::abs(k.ax - k.px), hy = std::abs(k.ay - k.py);
        if (k.drawn) {
            EXPECT_EQ(c.Point(k.ax + hx, k.ay), kBlack);
            EXPECT_EQ(c.Point(k.ax - hx, k.ay), kBlack);
            EXPECT_EQ(c.Point(k.ax, k.ay - hy), kBlack);
            EXPECT_EQ(c.Point(k.ax, k.ay + hy), kBlack);
        } else {
            EXPECT_EQ(c.Point(k.ax, k.ay + hy), kWhite);
        }
        // Not completed: nothing of it.
        s.ShapeClosed = false;
        d.key(Key::F5);
        EXPECT_EQ(c.Point(k.ax + 3, k.ay), kWhite);
    }
}

// Used to draw a band from the first vertex to (0, 0) that no move erased.
TEST(RefurbishShape, NoBandWhileTheBandIsRecordedAsErased) {
    DesignerHarness d;
    d.move(400, 400);       // Idle: the band's end goes to (0, 0)
    d.click(400, 400);      // Armed: nothing on screen yet
    d.key(Key::F5);
    // (200, 200) lies on the line from (400, 400) to (0, 0), so it would be black if the recorded
    // end were drawn while the band is marked as erased.
    EXPECT_EQ(d.canvas().Point(200, 200), kWhite);
    d.move(500, 400);
    d.move(400, 500);
    d.key(Key::F5);
    const auto redrawn = d.pixels();
    // Erasing inverts the band drawn by the redraw, and drawing inverts it back. The pixels match
    // only if the redraw used the very end points that the move later erases from.
    d.move(400, 500);       // erase and redraw at the same place
    EXPECT_EQ(d.pixels(), redrawn);
    EXPECT_EQ(d.canvas().Point(200, 200), kWhite);
}
