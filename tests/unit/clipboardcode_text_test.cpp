/*
 * Builds shape snapshots and compares the Visual Basic statements that generateClipboardCode makes
 * from them with the expected text, as a whole or by single lines. Polygons and ellipses start
 * from shared worked examples, and a test changes just the snapshot fields it is about before
 * generating. The last test fills a DesignerState instead and goes through ShapeSnapshot::of, so
 * the step from designer to snapshot is covered too. Expected lists pass through joinLines, which
 * has to use the same line ends as GeneratedText::text for the comparisons to hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/DesignerState.h"
#include "output/vb/ClipboardCodeGenerator.h"
#include "output/shared/ShapeSnapshot.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// Characters as the clipboard counts them: one per Unicode character, CR and
// LF one each.
size_t characterCount(const std::string& utf8) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so 声 with its three bytes
    // counts once.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

const std::string kPictureLine = "    Me.Picture = LoadPicture(\"C:\\pic\\face.bmp\")    '装入窗体的背景图片";
const std::string kPictureHint = "''''''''''''''''''''''''''''''''''最好在属性窗口中加入此图片";
const std::string kEllipseCall = "SetWindowRgn Me.hWnd, CreateEllipticRgn(210,111,370,211), True";

class ClipboardCodeTest : public ::testing::Test {
protected:
    const std::vector<POINTAPI>& triangle = kWorkedTriangle;

    // Any tool but the Circle writes the polygon; the clipboard tests take the freehand one.
    static ShapeSnapshot polygon(const std::vector<POINTAPI>& vertices) {
        return workedPolygon(vertices, ToolId::FreeHand);
    }
    static ShapeSnapshot ellipse() { return workedEllipse(); }
    static std::vector<std::string> triangleLines(bool picture) {
        std::vector<std::string> lines = {
            "",
            "Const ALTERNATE = 1  '声明常量",
            "",
            "''''''''''''''''''''''声明多边形窗体的顶点数",
            "Dim Points(3) As POINTAPI",
            "",
        };
        // The picture block stands between the Dim and the coordinates and brings its own blank
        // line: 16 lines become 19, and the block begins at index 6.
        if (picture) lines.insert(lines.end(), {kPictureLine, kPictureHint, ""});
        lines.insert(lines.end(), {
            "''''''''''''''''''''''定义各个顶点坐标",
            "    Points(0).X = 90",
            "    Points(0).Y = 41",
            "    Points(1).X = 290",
            "    Points(1).Y = 41",
            "    Points(2).X = 190",
            "    Points(2).Y = 211",
            "",
            "''''''''''''''''''''''生成多边形窗体",
            "    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 3, ALTERNATE), True",
        });
        return lines;
    }
};

}  // namespace

TEST_F(ClipboardCodeTest, TriangleIsSixteenLinesAnd371Characters) {
    GeneratedText code = generateClipboardCode(polygon(triangle));
    EXPECT_EQ(code.text(), joinLines(triangleLines(false)));
    EXPECT_EQ(code.lineCount(), 16u);
    EXPECT_EQ(characterCount(code.text()), 371u);
}

TEST_F(ClipboardCodeTest, PolygonTakesThePictureButNeverTheColour) {
    ShapeSnapshot s = polygon(triangle);
    s.PicturePath = "C:\\pic\\face.bmp";
    s.ColorChosen = true;
    s.BackRed = 255;
    GeneratedText code = generateClipboardCode(s);
    EXPECT_EQ(code.text(), joinLines(triangleLines(true)));
    EXPECT_EQ(code.lineCount(), 19u);

    // ColorChosen is still set, so this also shows that a polygon without a picture gets no colour
    // line.
    s.PicturePath.clear();
    EXPECT_EQ(generateClipboardCode(s).text(), joinLines(triangleLines(false)));
}

TEST_F(ClipboardCodeTest, EllipseIsFourLinesAnd70Characters) {
    GeneratedText code = generateClipboardCode(ellipse());
    EXPECT_EQ(code.text(), joinLines({"", "", "", kEllipseCall}));
    // The call itself has 62 characters; CR LF after each of the four lines, the last included,
    // adds 8.
    EXPECT_EQ(characterCount(code.text()), 70u);
}

TEST_F(ClipboardCodeTest, EllipseWithColourAndPictureIsTenLines) {
    ShapeSnapshot s = ellipse();
    s.ColorChosen = true;
    s.BackRed = 255;
    s.PicturePath = "C:\\pic\\face.bmp";
    EXPECT_EQ(generateClipboardCode(s).text(),
              joinLines({"", "", "", "''''''''''''''''''''''''''''''''''设置背景颜色", "Me.BackColor = RGB(255,0,0)", "",
                         kPictureLine, kPictureHint, "", kEllipseCall}));

    // Clearing the path removes all three picture lines, the blank one included; the colour block
    // keeps its own blank line, which leaves seven.
    s.PicturePath.clear();
    s.BackRed = 180;
    s.BackGreen = 20;
    s.BackBlue = 20;
    EXPECT_EQ(generateClipboardCode(s).text(),
              joinLines({"", "", "", "''''''''''''''''''''''''''''''''''设置背景颜色", "Me.BackColor = RGB(180,20,20)", "",
                         kEllipseCall}));
}

// The six coordinate lines drop out of the triangle's sixteen, but both headings around them and
// the call, now with a count of 0, remain.
TEST_F(ClipboardCodeTest, EmptyPolygonIsTenLines) {
    std::vector<POINTAPI> none;
    EXPECT_EQ(generateClipboardCode(polygon(none)).text(),
              joinLines({"", "Const ALTERNATE = 1  '声明常量", "", "''''''''''''''''''''''声明多边形窗体的顶点数",
                         "Dim Points(0) As POINTAPI", "", "''''''''''''''''''''''定义各个顶点坐标", "",
                         "''''''''''''''''''''''生成多边形窗体",
                         "    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 0, ALTERNATE), True"}));
}

TEST_F(ClipboardCodeTest, NumbersAreSignedForVerticesAndTrimmedForTheEllipse) {
    // 10 comes off each X and 39 off each Y, so (5, 30) becomes -5 and -9. The place after the
    // equals sign holds either a blank or the minus, hence "= 0" but "=-5".
    std::vector<POINTAPI> v{{5, 30}, {10, 39}, {8, 40}};
    auto lines = generateClipboardCode(polygon(v)).lines();
    EXPECT_EQ(lines[7], "    Points(0).X =-5");
    EXPECT_EQ(lines[8], "    Points(0).Y =-9");
    EXPECT_EQ(lines[9], "    Points(1).X = 0");

    // Offsets arrive as text and may carry a fraction. The right edge is 15 + 365 - 2.5 = 377.5,
    // written without the leading blank that vertices get.
    ShapeSnapshot e = ellipse();
    e.AnchorX = 15;
    e.OffsetXText = "2.5";
    e.OffsetYText = "500";
    // dx = 365: X1 = 15 - 365 - 2.5; Y1 = 150 - 500 - 29
    EXPECT_EQ(generateClipboardCode(e).lines()[3],
              "SetWindowRgn Me.hWnd, CreateEllipticRgn(-352.5,-379,377.5,-279), True");
}

TEST_F(ClipboardCodeTest, UnsafePathIsWrittenAsInTheFormFile) {
    ShapeSnapshot s = polygon(triangle);
    // Inside a VB literal a quote is doubled, and CR and LF have to leave the literal as Chr
    // calls. A raw line break would split the statement, which the unchanged count of 19 lines
    // rules out.
    s.PicturePath = "C:\\a\"\r\nb.bmp";
    GeneratedText code = generateClipboardCode(s);
    ASSERT_EQ(code.lineCount(), 19u);
    EXPECT_EQ(code.lines()[6],
              "    Me.Picture = LoadPicture(\"C:\\a\"\"\" & Chr(13) & Chr(10) & \"b.bmp\")    '装入窗体的背景图片");
}

TEST_F(ClipboardCodeTest, SnapshotOfTheDesignerGivesTheSameText) {
    DesignerState state;
    state.DrawTool = ToolId::Circle;
    // The corner is 80 right of and 50 below the centre. Left is 300 - 80 - 10 = 210 and right 380
    // - 10 = 370; vertically the canvas top comes off as well, so top is 200 - 50 - 10 - 29 = 111
    // and bottom 250 - 10 - 29 = 211.
    state.CanvasTop = 29;
    state.AnchorX = 300;
    state.AnchorY = 200;
    state.PointerX = 380;
    state.PointerY = 250;
    state.Vertices = {{1, 2}};  // a discarded polygon's array is not read
    state.VertexCount = 0;
    ShapeSnapshot s = ShapeSnapshot::of(state, "", "10", "10");
    EXPECT_EQ(generateClipboardCode(s).text(), joinLines({"", "", "", kEllipseCall}));
}
