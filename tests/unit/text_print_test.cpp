// Print, TextWidth and TextHeight: the canvas's own text rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/text/FontEngine.h"
#include "platform/text/FontResolver.h"
#include "support/ImageCompare.h"

namespace framlet {
namespace {

using namespace testing;

// BackColor has to be set before Cls, which fills the canvas with it. inkOf counts every pixel
// that is not exactly white as ink, so any other background would make the whole canvas look
// printed.
Canvas paper(int w, int h, Font font = Font{}) {
    Canvas c(w, h);
    c.BackColor = 0xFFFFFF;
    c.Cls();
    c.font = font;
    return c;
}

// The size is in points, not pixels, and may be fractional: 14.25 gives characters 19 pixels wide.
Font song(double size) {
    Font f;
    f.name = "宋体";
    f.size = size;
    return f;
}

// The box starts inside out, so the first inked pixel sets all four sides. Without ink, right
// stays at -1 and left stays huge, and a test for a minimum width then fails instead of passing by
// chance.
struct Ink {
    int count = 0, full = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
};

// Scans the whole canvas, not just the expected text area, so stray ink widens the box. Pixels of
// partial coverage raise only count; full needs the exact fore colour.
Ink inkOf(const Canvas& c, Color fore) {
    Ink ink;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            Color p = c.Point(x, y);
            if (p == 0xFFFFFF) continue;
            ++ink.count;
            if (p == fore) ++ink.full;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

TEST(TextFonts, SystemFontNamesMapToTheDebianFontsOfTheSameStyle) {
    EXPECT_EQ(text::FontResolver::familyFor("宋体"), "AR PL UMing CN");
    EXPECT_EQ(text::FontResolver::familyFor("隶书"), "AR PL UKai CN");
    EXPECT_EQ(text::FontResolver::familyFor("Arial"), "Arial");
    auto& engine = text::FontEngine::instance();
    EXPECT_EQ(engine.familyOf(song(9)), "AR PL UMing CN");
    Font lishu = song(12);
    lishu.name = "隶书";
    EXPECT_EQ(engine.familyOf(lishu), "AR PL UKai CN");
    // Which face replaces an unknown name depends on the fonts installed, so the test asks only
    // that there is one.
    Font missing = song(9);
    missing.name = "No Such Font Anywhere";
    EXPECT_FALSE(engine.familyOf(missing).empty());
}

TEST(TextFonts, PointsBecomePixelsAtNinetySixDotsPerInch) {
    struct Case {
        double points;
        int pixels;
    } cases[] = {{14.25, 19}, {9, 12}, {10.5, 14}, {12, 16}, {7.5, 10}, {0, 1}, {-3, 1}};
    // Points times 96/72, at least one pixel: 14.25 * 4 / 3 = 19 and 7.5 * 4 / 3 = 10, while 0 and
    // -3 both give 1.
    for (Case k : cases) EXPECT_EQ(text::FontEngine::pixelSize(k.points), k.pixels) << k.points;
    // A Chinese character of the Song face is one em wide.
    Canvas c = paper(10, 10, song(14.25));
    EXPECT_EQ(c.TextWidth("中文"), 38);
    c.font.size = 9;
    // A new size counts from the next measurement on: two characters of 12 pixels, where the line
    // before had two of 19.
    EXPECT_EQ(c.TextWidth("中文"), 24);
}

TEST(TextPrint, InkIsForeColorBlendedOverTheBackgroundInsideTheTextExtent) {
    const Color fore = RGB(0, 40, 160);
    for (const char* text : {"Framlet 设计 Ag", "单击左键添加顶点，双击结束。", "gjpqy|[]"}) {
        Canvas c = paper(400, 60, song(14.25));
        c.ForeColor = fore;
        c.CurrentX = 17.4;
        c.CurrentY = 9;
        int w = c.TextWidth(text), h = c.TextHeight(text);
        c.Print(text, false);
        Ink ink = inkOf(c, fore);
        // Also keeps the pixel loop below from passing merely because nothing was printed.
        ASSERT_GT(ink.count, 40) << text;
        EXPECT_GT(ink.full, 0) << text;
        EXPECT_GE(ink.left, 17) << text;
        EXPECT_LT(ink.right, 17 + w) << text;
        EXPECT_GE(ink.top, 9) << text;
        EXPECT_LT(ink.bottom, 9 + h) << text;
        // Every inked pixel lies between white and the fore colour, with the
        // same coverage in all three channels (to rounding).
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                Color p = c.Point(x, y);
                if (p == 0xFFFFFF) continue;
                // This is the coverage only because the fore colour has red 0. A red of 51 gives t
                // = 0.8, so green should be 255 - 0.8 * 215 = 83 and blue 255 - 0.8 * 95 = 179.
                double t = (255.0 - RedOf(p)) / 255;  // red has the widest range
                EXPECT_NEAR(255 - t * (255 - GreenOf(fore)), GreenOf(p), 1.01) << text << " at " << x << "," << y;
                EXPECT_NEAR(255 - t * (255 - BlueOf(fore)), BlueOf(p), 1.01) << text << " at " << x << "," << y;
            }
        PixelRect dirty = c.takeDirty();
        EXPECT_LE(dirty.left, ink.left);
        EXPECT_LE(dirty.top, ink.top);
        // Strictly greater, because the ink box is inclusive while the right and bottom of the
        // dirty rectangle lie one past the last pixel.
        EXPECT_GT(dirty.right, ink.right);
        EXPECT_GT(dirty.bottom, ink.bottom);
    }
}

TEST(TextPrint, EndingTheLineMovesToXZeroOfTheNextLineOtherwiseXMovesPastTheText) {
    Canvas c = paper(300, 120, song(9));
    int line = c.TextHeight("x");
    EXPECT_GT(line, 0);
    c.CurrentX = 40;
    c.CurrentY = 10;
    c.Print("设计器", false);
    EXPECT_EQ(c.CurrentX, 40 + c.TextWidth("设计器"));
    EXPECT_EQ(c.CurrentY, 10);
    c.Print("Framlet");
    EXPECT_EQ(c.CurrentX, 0);
    EXPECT_EQ(c.CurrentY, 10 + line);
    // An empty text still ends its line, so y moves down by a full line height.
    c.Print("");
    EXPECT_EQ(c.CurrentY, 10 + 2 * line);

    // Line breaks inside the text start new lines at x 0.
    c.CurrentX = 50;
    c.CurrentY = 0;
    // Two breaks make three lines, with CR LF counted as one break. The last line is not ended, so
    // y stops at 2 * line, and x is the width of "three" without the starting 50.
    c.Print("one\r\ntwo\nthree", false);
    EXPECT_EQ(c.CurrentX, c.TextWidth("three"));
    EXPECT_EQ(c.CurrentY, 2 * line);
    EXPECT_EQ(c.TextHeight("one\r\ntwo\nthree"), 3 * line);
    EXPECT_EQ(c.TextWidth("one\r\ntwo\nthree"), c.TextWidth("three"));
    EXPECT_EQ(c.TextWidth(""), 0);
    EXPECT_EQ(c.TextHeight(""), line);
}

TEST(TextPrint, PiecesPrintedWithoutEndingTheLineJoinLikeOneText) {
    Canvas whole = paper(300, 40, song(10.5)), pieces = paper(300, 40, song(10.5));
    whole.CurrentX = pieces.CurrentX = 3;
    whole.CurrentY = pieces.CurrentY = 5;
    whole.Print("中文 and 文字");
    // One space ends this piece and another begins the last one, so both must move the pen
    // although they leave no ink.
    pieces.Print("中文 ", false);
    pieces.Print("and", false);
    pieces.Print(" 文字");
    EXPECT_TRUE(sameImage(snapshot(pieces), snapshot(whole), 300, 40, "text-pieces"));
}

TEST(TextPrint, SameTextGivesTheSamePixelsEveryTimeAndIgnoresDrawMode) {
    Canvas first = paper(320, 50, song(14.25)), second = paper(320, 50, song(14.25));
    first.ForeColor = second.ForeColor = RGB(0, 0, 255);
    first.Print("单击左键添加顶点 Framlet");
    second.DrawMode = DrawMode::NotXorPen;
    second.Print("单击左键添加顶点 Framlet");
    EXPECT_TRUE(sameImage(snapshot(second), snapshot(first), 320, 50, "text-repeat"));
    second.Cls();
    // The position is not set again here: the images match only if Cls has also put the pen back
    // where the first text began.
    second.Print("单击左键添加顶点 Framlet");
    EXPECT_TRUE(sameImage(snapshot(second), snapshot(first), 320, 50, "text-repeat-after-cls"));
}

TEST(TextPrint, ChineseTextRendersInkWithTheSongAndKaiFaces) {
    for (const char* name : {"宋体", "隶书"}) {
        Font f = song(12);
        f.name = name;
        Canvas c = paper(200, 40, f);
        c.Print("形状窗口设计");
        Ink ink = inkOf(c, 0);
        EXPECT_GT(ink.count, 100) << name;
        // Six characters of 16 pixels take 96; the bound of 80 leaves room for the blank margins
        // of the outer glyphs.
        EXPECT_GE(ink.right - ink.left, 80) << name;
    }
    // A Western face without Chinese glyphs borrows them from another face.
    Font western = song(12);
    western.name = "DejaVu Sans";
    Canvas c = paper(200, 40, western);
    c.Print("形状");
    EXPECT_GT(inkOf(c, 0).count, 40);
    EXPECT_GE(c.TextWidth("形状"), 24);
}

TEST(TextPrint, BoldItalicAndUnderlineChangeTheInk) {
    auto draw = [](Font f) {
        Canvas c = paper(260, 40, f);
        // The margin of 4 leaves a column free on the left, which the underline check reads at x
        // 3.
        c.CurrentX = 4;
        c.CurrentY = 4;
        c.Print("Style 样式 HHHH");
        return c;
    };
    Font plain = song(14.25);
    Canvas regular = draw(plain);
    Ink regularInk = inkOf(regular, 0);

    Font bold = plain;
    bold.bold = true;
    Canvas b = draw(bold);
    EXPECT_GT(inkOf(b, 0).count, regularInk.count * 5 / 4);
    EXPECT_GT(b.TextWidth("Style 样式 HHHH"), regular.TextWidth("Style 样式 HHHH"));

    // Italic leans right: the top rows of the text move right, the bottom ones barely.
    Font italic = plain;
    italic.italic = true;
    Canvas i = draw(italic);
    // Mean x of the ink in rows y0 up to but not including y1, or 0 if those rows are blank.
    auto meanX = [](const Canvas& c, int y0, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.Point(x, y) != 0xFFFFFF) sum += x, ++n;
        return n ? sum / n : 0.0;
    };
    // The rows come from the upright text and serve both canvases, so the same heights are
    // compared. Testing the top shift against the bottom one cancels any shift of the whole text.
    int top = regularInk.top, bottom = regularInk.bottom;
    double shiftTop = meanX(i, top, top + 4) - meanX(regular, top, top + 4);
    double shiftBottom = meanX(i, bottom - 4, bottom + 1) - meanX(regular, bottom - 4, bottom + 1);
    EXPECT_GT(shiftTop, shiftBottom + 1.5);

    // Underline: a solid run of the fore colour across the text's width, below the baseline.
    Font underline = plain;
    underline.underline = true;
    Canvas u = draw(underline);
    int width = u.TextWidth("Style 样式 HHHH");
    int solidRows = 0;
    for (int y = regularInk.bottom - 4; y < u.height(); ++y) {
        bool solid = true;
        for (int x = 4; x < 4 + width; ++x) solid = solid && u.Point(x, y) == 0;
        if (solid) {
            ++solidRows;
            EXPECT_LT(y, 4 + u.TextHeight("x"));
            // The pixels just outside both ends must not be black, which fixes the line's length
            // at exactly the text width.
            EXPECT_NE(u.Point(3, y), 0u);
            EXPECT_NE(u.Point(4 + width, y), 0u);
        }
    }
    EXPECT_GE(solidRows, 1);
}

TEST(TextPrint, TextCutByTheEdgeOrFarAwayIsClippedSafely) {
    Canvas c = paper(60, 20, song(14.25));
    c.CurrentX = -25;
    c.CurrentY = -8;
    c.Print("单击左键添加顶点");
    EXPECT_GT(inkOf(c, 0).count, 0);
    EXPECT_EQ(c.CurrentX, 0);
    Canvas far = paper(60, 20, song(14.25));
    Image blank = snapshot(far);
    // One coordinate at a time goes far out while the other stays at 3, so each direction has to
    // be clipped by itself. 2e9 is close to the 32-bit limit of 2147483647.
    for (double at : {1e9, -1e9, 2e9}) {
        far.CurrentX = at;
        far.CurrentY = 3;
        far.Print("远处", false);
        far.CurrentX = 3;
        far.CurrentY = at;
        far.Print("远处");
    }
    EXPECT_EQ(snapshot(far), blank);
    // Malformed UTF-8 prints replacement marks, not a crash.
    Canvas bad = paper(120, 30, song(9));
    // C3 needs a continuation byte but is followed by an opening bracket, and E4 B8 is a
    // three-byte character cut off by the end of the text.
    bad.Print(std::string("a\xC3\x28z\xE4\xB8", 6));
    EXPECT_GT(inkOf(bad, 0).count, 0);
}

}  // namespace
}  // namespace framlet
