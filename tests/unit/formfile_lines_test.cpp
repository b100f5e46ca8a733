#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "state/DesignerState.h"
#include "output/vb/FormFileGenerator.h"
#include "output/shared/ShapeSnapshot.h"
#include "platform/CodePage.h"
#include "platform/TextFile.h"
#include "support/Iconv.h"
#include "support/TempFolder.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// Lines 1-22 of every form file, typed from the format's table.
const std::vector<std::string> kHeader = {
    "Version 5.00",
    "Begin VB.Form Form1",
    "   BorderStyle     = 0    'None",
    "   Caption         = \"Form1\"",
    "   ClientHeight    = 3195",
    "   ClientLeft      = 0",
    "   ClientTop       = 0",
    "   ClientWidth     = 4680",
    "   LinkTopic       = \"Form1\"",
    "   ScaleHeight     = 3195",
    "   ScaleWidth      = 4680",
    "   ShowInTaskbar   = 0     'False",
    "   StartUpPosition = 2    'CenterScreen",
    "   WindowState     = 2    'Maximized",
    "End",
    "Attribute VB_Name = \"Form1\"",
    "Attribute VB_GlobalNameSpace = False",
    "Attribute VB_Creatable = False",
    "Attribute VB_PredeclaredId = True",
    "Attribute VB_Exposed = False",
    "''''''''''''''''''''''声明 API 函数",
    "Private Declare Function SetWindowRgn Lib \"user32\" (ByVal hWnd As Long, ByVal hRgn As Long, ByVal bRedraw As Boolean) As Long",
};

// The first list is taken by value and extended, so the shared constants stay unchanged and calls
// can be nested to join several blocks in order.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Lines 23-38 of the triangle file, then 39-50.
const std::vector<std::string> kTriangleUpToFormLoad = {
    "Private Declare Function CreatePolygonRgn Lib \"gdi32\" (lpPoint As POINTAPI, ByVal nCount As Long, ByVal nPolyFillMode As Long) As Long",
    "''''''''''''''''''''''声明 API 类型",
    "Private Type POINTAPI",
    "        X As Long",
    "        Y As Long",
    "End Type",
    "",
    "Const ALTERNATE = 1  '声明常量",
    "",
    "''''''''''''''''''''''声明多边形窗体的顶点数",
    "Dim Points(3) As POINTAPI",
    "",
    "''''''''''''''''''''''初始化窗体过程",
    "Private Sub Form_Load()",
    "",
    "",
};
// Vertex (100, 80) is written as 90 and 41: the offset of 10 is taken from both coordinates, and Y
// loses the canvas top of 29 as well, so 80 - 10 - 29 = 41. A number that is not negative has a
// space where the minus sign would stand, and one more space follows each number.
const std::vector<std::string> kTriangleVerticesToEnd = {
    "''''''''''''''''''''''定义各个顶点坐标",
    "    Points(0).X = 90 ",
    "    Points(0).Y = 41 ",
    "    Points(1).X = 290 ",
    "    Points(1).Y = 41 ",
    "    Points(2).X = 190 ",
    "    Points(2).Y = 211 ",
    "",
    "''''''''''''''''''''''生成多边形窗体",
    "    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 3, ALTERNATE), True",
    "",
    "End Sub",
};

class FormFileTest : public ::testing::Test {
protected:
    const std::vector<POINTAPI>& triangle = kWorkedTriangle;

    static ShapeSnapshot polygon(const std::vector<POINTAPI>& vertices) { return workedPolygon(vertices); }
    static ShapeSnapshot ellipse() { return workedEllipse(); }
};

}  // namespace

TEST_F(FormFileTest, TriangleIsFiftyLinesAnd1460Bytes) {
    GeneratedText file = generateFormFile(polygon(triangle));
    // The three blocks have 22, 16 and 12 lines, which gives the 50 lines checked below.
    std::string expected = joinLines(with(with(kHeader, kTriangleUpToFormLoad), kTriangleVerticesToEnd));
    EXPECT_EQ(file.text(), expected);
    EXPECT_EQ(file.lineCount(), 50u);
    std::string bytes = EncodeCodePage(file.text());
    // The size is counted after encoding: a Chinese character takes two bytes in code page 936 but
    // three in the UTF-8 text held in memory.
    EXPECT_EQ(bytes.size(), 1460u);
    // Decoded independently, the Chinese lines read back as written.
    EXPECT_EQ(fromCp936(bytes), expected);
    EXPECT_NE(bytes.find("\x27\xC9\xF9\xC3\xF7\xB3\xA3\xC1\xBF"), std::string::npos);  // '声明常量 in GBK
}

TEST_F(FormFileTest, WrittenThroughTheTextFileTheTriangleIs1460Bytes) {
    GeneratedText file = generateFormFile(polygon(triangle));
    std::string path = ::testing::TempDir() + "framlet_formfile_triangle.frm";
    TextFile::WriteText(path, file.text());
    std::string bytes = ReadFile(path);
    // The file is removed before the checks, so that a failing one leaves nothing behind in the
    // temporary folder.
    std::remove(path.c_str());
    EXPECT_EQ(bytes.size(), 1460u);
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "End Sub\r\n");  // nothing after the last line end
    EXPECT_EQ(fromCp936(bytes),
              joinLines(with(with(kHeader, kTriangleUpToFormLoad), kTriangleVerticesToEnd)));
}

TEST_F(FormFileTest, ColourAndPictureAddSixLinesBeforeTheVertices) {
    ShapeSnapshot s = polygon(triangle);
    s.ColorChosen = true;
    s.BackRed = 255;
    s.PicturePath = "C:\\pic\\face.bmp";
    GeneratedText file = generateFormFile(s);
    std::string expected =
        joinLines(with(with(with(kHeader, kTriangleUpToFormLoad), kWorkedColourAndPicture), kTriangleVerticesToEnd));
    EXPECT_EQ(file.text(), expected);
    // The colour and the picture add three lines each, a blank one included, so 50 becomes 56.
    EXPECT_EQ(file.lineCount(), 56u);
    EXPECT_EQ(EncodeCodePage(file.text()).size(), 1675u);
}

TEST_F(FormFileTest, ColourAndPictureBlocksAreIndependent) {
    ShapeSnapshot s = polygon(triangle);
    s.ColorChosen = true;
    s.BackRed = 1;
    s.BackGreen = 22;
    s.BackBlue = 133;
    auto colourOnly = generateFormFile(s).lines();
    // One block alone gives 50 + 3 lines. It begins at index 38, and the vertex heading moves from
    // there to index 41.
    ASSERT_EQ(colourOnly.size(), 53u);
    EXPECT_EQ(colourOnly[38], kWorkedColourAndPicture[0]);
    EXPECT_EQ(colourOnly[39], "Me.BackColor = RGB(1,22,133)");
    EXPECT_EQ(colourOnly[40], "");
    EXPECT_EQ(colourOnly[41], kTriangleVerticesToEnd[0]);

    // The three colour components keep their values; the flag alone decides whether the colour
    // block is written.
    s.ColorChosen = false;
    s.PicturePath = "D:\\图片\\脸.jpg";
    auto pictureOnly = generateFormFile(s).lines();
    ASSERT_EQ(pictureOnly.size(), 53u);
    EXPECT_EQ(pictureOnly[38], "    Me.Picture = LoadPicture(\"D:\\图片\\脸.jpg\")    '装入窗体的背景图片");
    EXPECT_EQ(pictureOnly[39], kWorkedColourAndPicture[4]);
    EXPECT_EQ(pictureOnly[40], "");
    EXPECT_EQ(pictureOnly[41], kTriangleVerticesToEnd[0]);
}

TEST_F(FormFileTest, EllipseIsThirtyOneLinesAnd1020Bytes) {
    GeneratedText file = generateFormFile(ellipse());
    // An ellipse has no type, constant or array to declare, so only nine lines follow the 22 of
    // the header.
    std::string expected = joinLines(with(kHeader, {
        "Private Declare Function CreateEllipticRgn Lib \"gdi32\" (ByVal X1 As Long, ByVal Y1 As Long, ByVal X2 As Long, ByVal Y2 As Long) As Long",
        "",
        "''''''''''''''''''''''初始化窗体过程",
        "Private Sub Form_Load()",
        "",
        "",
        "SetWindowRgn Me.hWnd, CreateEllipticRgn( 210 , 111 , 370 , 211 ), True",
        "",
        "End Sub",
    }));
    EXPECT_EQ(file.text(), expected);
    EXPECT_EQ(file.lineCount(), 31u);
    std::string bytes = EncodeCodePage(file.text());
    EXPECT_EQ(bytes.size(), 1020u);
    EXPECT_EQ(fromCp936(bytes), expected);
}

TEST_F(FormFileTest, EllipseHasAPictureButNeverAColour) {
    ShapeSnapshot s = ellipse();
    // The colour is chosen here and still must not appear: the file grows by the three picture
    // lines only, from 31 to 34, and they come before the SetWindowRgn line.
    s.ColorChosen = true;
    s.BackRed = 255;
    s.PicturePath = "C:\\pic\\face.bmp";
    auto lines = generateFormFile(s).lines();
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[27], "");
    EXPECT_EQ(lines[28], kWorkedColourAndPicture[3]);
    EXPECT_EQ(lines[29], kWorkedColourAndPicture[4]);
    EXPECT_EQ(lines[30], "");
    EXPECT_EQ(lines[31], "SetWindowRgn Me.hWnd, CreateEllipticRgn( 210 , 111 , 370 , 211 ), True");
    EXPECT_EQ(generateFormFile(s).text().find("BackColor"), std::string::npos);
}

TEST_F(FormFileTest, FractionalOffsetShowsInTheEllipseButIsFlooredForVertices) {
    // The ellipse passes its corners straight to the call and keeps the fraction, while a vertex
    // is rounded down to a whole number after the offset is taken off.
    ShapeSnapshot e = ellipse();
    e.OffsetXText = "2.5";
    e.OffsetYText = "-0.25";
    auto lines = generateFormFile(e).lines();
    // X: 220 - 2.5, 380 - 2.5; Y: 150 + 0.25 - 29, 250 + 0.25 - 29
    EXPECT_EQ(lines[28], "SetWindowRgn Me.hWnd, CreateEllipticRgn( 217.5 , 121.25 , 377.5 , 221.25 ), True");

    ShapeSnapshot p = polygon(triangle);
    p.OffsetXText = "2.5";
    p.OffsetYText = "-0.25";
    auto vertices = generateFormFile(p).lines();
    EXPECT_EQ(vertices[39], "    Points(0).X = 97 ");   // floor(97.5)
    EXPECT_EQ(vertices[40], "    Points(0).Y = 51 ");   // floor(51.25)
}

TEST_F(FormFileTest, PointsLeftOfOrAboveThePictureAreNegative) {
    std::vector<POINTAPI> v{{5, 30}, {-20, 39}, {40, 40}};
    ShapeSnapshot s = polygon(v);
    auto lines = generateFormFile(s).lines();
    // X loses 10 and Y loses 39, so the first vertex (5, 30) becomes -5 and -9. The minus sign
    // takes the place of the leading space, while a result of 0 keeps the space.
    EXPECT_EQ(lines[39], "    Points(0).X =-5 ");
    EXPECT_EQ(lines[40], "    Points(0).Y =-9 ");
    EXPECT_EQ(lines[41], "    Points(1).X =-30 ");
    EXPECT_EQ(lines[42], "    Points(1).Y = 0 ");
    EXPECT_EQ(lines[44], "    Points(2).Y = 1 ");

    // Fractional negative offsets floor downwards: 5 - 5.5 = -0.5 -> -1.
    s.OffsetXText = "5.5";
    EXPECT_EQ(generateFormFile(s).lines()[39], "    Points(0).X =-1 ");
}

TEST_F(FormFileTest, NoVerticesGivesAnEmptyPointsArray) {
    std::vector<POINTAPI> none;
    auto lines = generateFormFile(polygon(none)).lines();
    // The 50 lines of the triangle less its six coordinate lines. The heading, the array and the
    // call are still written, with 0 as the count.
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(lines[32], "Dim Points(0) As POINTAPI");
    EXPECT_EQ(lines[38], kTriangleVerticesToEnd[0]);
    EXPECT_EQ(lines[39], "");
    EXPECT_EQ(lines[41], "    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 0, ALTERNATE), True");
}

TEST_F(FormFileTest, OffsetTextsAreReadLikeTheOffsetFields) {
    ShapeSnapshot s = polygon(triangle);
    s.OffsetXText = "0";
    s.OffsetYText = "abc";  // no number: offset 0
    auto lines = generateFormFile(s).lines();
    EXPECT_EQ(lines[39], "    Points(0).X = 100 ");
    EXPECT_EQ(lines[40], "    Points(0).Y = 51 ");  // 80 - 29
    // The leading space does not spoil the number: X becomes 100 + 999 = 1099. The other offset
    // gives 80 - 1000 - 29 = -949.
    s.OffsetXText = " -999";
    s.OffsetYText = "1000";
    lines = generateFormFile(s).lines();
    EXPECT_EQ(lines[39], "    Points(0).X = 1099 ");
    EXPECT_EQ(lines[40], "    Points(0).Y =-949 ");
}

TEST_F(FormFileTest, EveryToolButTheCircleWritesAPolygon) {
    // The list mixes named tools with the bare values 0 and 7; a tool number without a case of its
    // own must also end in the polygon form.
    for (int32_t tool : {0, ToolId::Line, ToolId::FreeHand, ToolId::Arc, 7}) {
        ShapeSnapshot s = polygon(triangle);
        s.DrawTool = tool;
        EXPECT_EQ(generateFormFile(s).text(), generateFormFile(polygon(triangle)).text()) << tool;
    }
}

TEST_F(FormFileTest, EveryVertexIsWrittenInOrder) {
    std::vector<POINTAPI> v;
    for (int i = 0; i < 1234; ++i) v.push_back({i * 7 % 500, i * 13 % 400});
    GeneratedText file = generateFormFile(polygon(v));
    // 44 lines do not depend on the vertices, and each vertex adds one line for X and one for Y:
    // 44 + 2468 = 2512.
    EXPECT_EQ(file.lineCount(), 44u + 2 * 1234);
    auto lines = file.lines();
    ASSERT_EQ(lines.size(), file.lineCount());
    EXPECT_EQ(lines[32], "Dim Points(1234) As POINTAPI");
    // Builds the printed number separately from the generator: a space or the minus sign, the
    // digits, then a space. The first vertex (0, 0) gives "-10 " for X and "-39 " for Y.
    auto printForm = [](int n) { return (n < 0 ? std::string() : std::string(" ")) + std::to_string(n) + " "; };
    // The X line of vertex i is at index 39 + 2i and its Y line right after it, so a vertex left
    // out or swapped shows at once. ASSERT stops at the first mismatch instead of reporting
    // thousands.
    for (int i = 0; i < 1234; ++i) {
        std::string index = std::to_string(i);
        ASSERT_EQ(lines[39 + 2 * i], "    Points(" + index + ").X =" + printForm(v[i].X - 10)) << i;
        ASSERT_EQ(lines[40 + 2 * i], "    Points(" + index + ").Y =" + printForm(v[i].Y - 39)) << i;
    }
    EXPECT_EQ(lines[lines.size() - 3], "    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 1234, ALTERNATE), True");
}

TEST_F(FormFileTest, SnapshotTakesTheShapeButNotThePendingArcPoint) {
    DesignerState state;
    state.DrawTool = ToolId::Arc;
    state.CanvasTop = 29;
    // The list holds four points but VertexCount is 3: the last one is the arc point still being
    // placed. The snapshot must cut the list at the count, or (999, 999) would become a fourth
    // vertex.
    state.Vertices = {{100, 80}, {300, 80}, {200, 250}, {999, 999}};
    state.VertexCount = 3;
    state.ColorChosen = true;
    state.BackRed = 255;
    ShapeSnapshot s = ShapeSnapshot::of(state, "C:\\pic\\face.bmp", "10", "10");
    EXPECT_EQ(s.VertexCount(), 3);
    std::string expected =
        joinLines(with(with(with(kHeader, kTriangleUpToFormLoad), kWorkedColourAndPicture), kTriangleVerticesToEnd));
    EXPECT_EQ(generateFormFile(s).text(), expected);
}

TEST_F(FormFileTest, DrainedInPiecesTheFileIsTheSame) {
    std::vector<POINTAPI> v;
    for (int i = 0; i < 5000; ++i) v.push_back({i % 1900, 29 + i % 1000});
    ShapeSnapshot s = polygon(v);
    s.PicturePath = "/home/用户/脸.bmp";
    GeneratedText whole = generateFormFile(s);

    std::string pieces;
    size_t count = 0;
    // Given a function and a size, GeneratedText passes its text on in pieces while the generator
    // runs. Each piece must end with a line, so that no CR LF pair or two-byte character is split
    // between two writes.
    GeneratedText drained(
        [&](std::string_view piece) {
            ++count;
            EXPECT_TRUE(piece.ends_with("\r\n")) << "a piece must end with a whole line";
            pieces.append(piece);
        },
        4096);
    generateFormFile(s, drained);
    // 5000 vertices make 10000 lines of more than 20 bytes, over 200000 bytes in all. At about
    // 4096 bytes a piece that is well above 30 calls; a single call at the end would fail here.
    EXPECT_GT(count, 30u);
    EXPECT_EQ(pieces, whole.text());
    EXPECT_EQ(drained.lineCount(), whole.lineCount());
    // The generator hands out the last, shorter piece before it returns, so nothing is left in the
    // buffer, while the line count still covers the whole file.
    EXPECT_TRUE(drained.text().empty());

    // Straight into the text file, as the Build writes a large shape.
    std::string path = ::testing::TempDir() + "framlet_formfile_drained.frm";
    {
        TextFile file(path);
        GeneratedText out([&](std::string_view piece) { file.writeText(piece); }, 4096);
        generateFormFile(s, out);
        // Commit comes after the generator has returned, when the last piece has been written. The
        // block then closes the file before it is read back.
        file.commit();
    }
    std::string bytes = ReadFile(path);
    std::remove(path.c_str());
    EXPECT_EQ(bytes, EncodeCodePage(whole.text()));
}

TEST_F(FormFileTest, AFailingDrainEndsTheGeneration) {
    std::vector<POINTAPI> v(3000, POINTAPI{50, 60});
    size_t calls = 0;
    GeneratedText out(
        [&](std::string_view) {
            // The second piece fails, as a full disk would. The exception must come out of the
            // generator, and the count of 2 shows that no further piece was offered after it.
            if (++calls == 2) throw std::runtime_error("disk full");
        },
        1024);
    EXPECT_THROW(generateFormFile(polygon(v), out), std::runtime_error);
    EXPECT_EQ(calls, 2u);
}
