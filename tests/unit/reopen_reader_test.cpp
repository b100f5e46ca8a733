// Reading a shape from the text of a form file or of the clipboard code:
// any line ends, blank lines and indents, forms written by hand around the
// same statements, code page 936 in string literals; and for every needed
// statement that is missing or unreadable, a message that says which.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "output/vb/ClipboardCodeGenerator.h"
#include "output/vb/ClipboardCodeReader.h"
#include "output/vb/FormFileGenerator.h"
#include "output/vb/FormFileReader.h"
#include "platform/CodePage.h"
#include "support/Iconv.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// The worked triangle with the colour red and the picture C:\pic\face.bmp,
// as Build writes it (UTF-8 here).
std::string triangleForm() {
    ShapeSnapshot s = workedPolygon(kWorkedTriangle);
    s.ColorChosen = true;
    s.BackRed = 255;
    s.PicturePath = "C:\\pic\\face.bmp";
    return generateFormFile(s).text();
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

std::string withoutLastLineEnd(std::string text) {
    while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos) text.pop_back();
    return text;
}

void expectTriangle(const ReopenedShape& shape) {
    EXPECT_FALSE(shape.ellipse);
    EXPECT_EQ(shape.points, (std::vector<POINTAPI>{{90, 41}, {290, 41}, {190, 211}}));
    ASSERT_TRUE(shape.colour.has_value());
    EXPECT_EQ(shape.colour->red, 255);
    EXPECT_EQ(shape.colour->green, 0);
    EXPECT_EQ(shape.colour->blue, 0);
    EXPECT_EQ(shape.picturePath, "C:\\pic\\face.bmp");
}

TEST(ReopenReaderTest, AnyLineEndsBlankLinesAndIndentsReadTheSameShape) {
    const std::string crlf = triangleForm();
    const std::string lf = replaceAll(crlf, "\r\n", "\n");
    const struct {
        const char* name;
        std::string text;
    } variants[] = {
        {"CR LF", crlf},
        {"LF", lf},
        {"CR", replaceAll(lf, "\n", "\r")},
        {"mixed", replaceAll(replaceAll(crlf, "Y = 41 \r\n", "Y = 41 \n"), "End Type\r\n", "End Type\r")},
        {"blank lines doubled, no last line end", withoutLastLineEnd(replaceAll(crlf, "\r\n", "\r\n\r\n  \t\r\n"))},
        {"tabs for the indents", replaceAll(crlf, "    ", "\t")},
        {"blank lines before the version line", "\r\n \r\n" + crlf},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        expectTriangle(readFormFile(toCp936(v.text)));
        expectTriangle(readClipboardCode(v.text));  // a whole form pasted as text
    }
}

// A form of the user's own: other properties and code around the same
// statements, keywords in any case, the vertices in another order.
const char* const kHandWrittenForm =
    "VERSION 5.00\r\n"
    "Begin VB.Form frmShaped\r\n"
    "   BackColor       =   &H8000000F&\r\n"
    "   Caption         =   \"Points(0).X = 1\"\r\n"
    "End\r\n"
    "Attribute VB_Name = \"frmShaped\"\r\n"
    "Option Explicit\r\n"
    "Private Type POINTAPI\r\n"
    "    x As Long\r\n"
    "    y As Long\r\n"
    "End Type\r\n"
    "Private PointsUsed As Long\r\n"
    "Private points(4) As POINTAPI   ' one spare\r\n"
    "\r\n"
    "Public Sub Form_Load ( )\r\n"
    "    Dim i As Integer\r\n"
    "    Me.Caption = \"shaped\"\r\n"
    "    BACKCOLOR = rgb(1, 2, 3)\r\n"
    "    Set Me.Picture = LoadPicture(\"pics\" & Chr(92) & \"a \"\"b\"\".bmp\")\r\n"
    "    points(2).y = -7 ' the tip\r\n"
    "    points(2).x = 5\r\n"
    "    Points (1) . X = +20\r\n"
    "    points(1).Y=0\r\n"
    "    points(0).X = 0: \r\n"
    "    points(0).y = 0\r\n"
    "    setwindowrgn me.hwnd, createpolygonrgn(points(0), 3, 1), true\r\n"
    "End Sub\r\n"
    "\r\n"
    "Private Sub Form_Click()\r\n"
    "    SetWindowRgn Me.hWnd, CreateEllipticRgn(0, 0, 9, 9), True\r\n"
    "End Sub\r\n";

TEST(ReopenReaderTest, AFormWrittenByHandReadsItsShape) {
    // The statement separator is no part of what is read: the line must fail.
    EXPECT_THROW(readFormFile(kHandWrittenForm), ShapeTextError);
    const std::string form = replaceAll(kHandWrittenForm, "points(0).X = 0: ", "points(0).X = 0");
    const ReopenedShape shape = readFormFile(form);
    EXPECT_FALSE(shape.ellipse);
    EXPECT_EQ(shape.points, (std::vector<POINTAPI>{{0, 0}, {20, 0}, {5, -7}}));
    ASSERT_TRUE(shape.colour.has_value());
    EXPECT_EQ(shape.colour->blue, 3);
    EXPECT_EQ(shape.picturePath, "pics\\a \"b\".bmp");
}

TEST(ReopenReaderTest, TextOfCodePage936AndOfUtf8ReadsThePathInUtf8) {
    const std::string path = "D:\\图片\\窗体背景.bmp";
    ShapeSnapshot s = workedPolygon(kWorkedTriangle);
    s.PicturePath = path;
    const std::string form = generateFormFile(s).text();
    EXPECT_EQ(readFormFile(toCp936(form)).picturePath, path);
    EXPECT_EQ(readFormFile("\xEF\xBB\xBF" + form).picturePath, path);
    EXPECT_EQ(readFormFile(form).picturePath, path) << "UTF-8 without the mark";
    EXPECT_EQ(readClipboardCode(generateClipboardCode(s).text()).picturePath, path);
    // The second byte of a double-byte character may be a backslash or a
    // letter; neither ends the literal or starts a statement.
    const std::string tricky = "\xD6\x5C\xB7\x41";  // two characters of code page 936
    s.PicturePath = fromCp936(tricky);
    EXPECT_EQ(readFormFile(toCp936(generateFormFile(s).text())).picturePath, fromCp936(tricky));
}

TEST(ReopenReaderTest, EllipseBoxIsReadWithFractionsAndInEitherOrder) {
    ShapeSnapshot s = workedEllipse();
    s.OffsetXText = "2.5";
    const ReopenedShape fromFile = readFormFile(toCp936(generateFormFile(s).text()));
    ASSERT_TRUE(fromFile.ellipse);
    EXPECT_EQ(fromFile.box.X1, 217.5);
    EXPECT_EQ(fromFile.box.Y1, 111);
    EXPECT_EQ(fromFile.box.X2, 377.5);
    EXPECT_EQ(fromFile.box.Y2, 211);
    EXPECT_FALSE(fromFile.colour.has_value());

    const ReopenedShape swapped =
        readClipboardCode("SetWindowRgn Me.hWnd, CreateEllipticRgn(370,211,210,111), True\n");
    EXPECT_EQ(swapped.box.X1, 210);
    EXPECT_EQ(swapped.box.Y1, 111);
    EXPECT_EQ(swapped.box.X2, 370);
    EXPECT_EQ(swapped.box.Y2, 211);
}

// A file without a byte-order mark is UTF-8 only when all of it is
// well-formed UTF-8 with a character beyond ASCII; a single byte that is not
// (a code page 936 comment, an overlong form, a surrogate) makes it code
// page 936, and the files Build writes read back as they were written.
TEST(ReopenReaderTest, AFileWithoutTheMarkIsUtf8OnlyWhenWellFormed) {
    ShapeSnapshot s = workedPolygon(kWorkedTriangle);
    s.PicturePath = "D:\\图片\\背景.bmp";
    const std::string utf8 = generateFormFile(s).text();
    const std::string comment = "' 窗体\r\n";
    const struct {
        const char* name;
        std::string bytes;
        bool asUtf8;
    } cases[] = {
        {"UTF-8", utf8, true},
        {"UTF-8 with a comment of code page 936", utf8 + toCp936(comment), false},
        {"overlong slash", utf8 + "' \xC0\xAF\r\n", false},
        {"surrogate", utf8 + "' \xED\xA0\x80\r\n", false},
        {"cut short at the end", utf8 + "' \xE5\x9B", false},
        {"four-byte character", utf8 + "' \xF0\x9F\x98\x80\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = readFormFile(c.bytes).picturePath;
        if (c.asUtf8) EXPECT_EQ(path, s.PicturePath);
        else EXPECT_EQ(path, CodePage(936).decode(s.PicturePath)) << "read as code page 936";
    }
    for (const char* picture : {"C:\\图片\\窗体背景.bmp", "背景", "D:\\新建文件夹\\中文路径（副本）.jpg", "C:\\pic\\face.bmp"}) {
        s.PicturePath = picture;
        const std::string written = toCp936(generateFormFile(s).text());
        const ReopenedShape shape = readFormFile(written);
        EXPECT_EQ(shape.picturePath, picture);
        s.PicturePath = shape.picturePath;
        EXPECT_EQ(toCp936(generateFormFile(s).text()), written) << picture;
    }
}

// Whether a missing colour line means "no colour chosen": only where the
// writer would have put one.
TEST(ReopenReaderTest, AMissingColourLineCountsOnlyWhereTheWriterPutsOne) {
    EXPECT_TRUE(readFormFile(generateFormFile(workedPolygon(kWorkedTriangle)).text()).colourStated);
    EXPECT_FALSE(readFormFile(generateFormFile(workedEllipse()).text()).colourStated);
    EXPECT_FALSE(readClipboardCode(generateClipboardCode(workedPolygon(kWorkedTriangle)).text()).colourStated);
    EXPECT_TRUE(readClipboardCode(generateClipboardCode(workedEllipse()).text()).colourStated);
}

// Each broken text names what is missing or which line cannot be read.
struct Broken {
    const char* name;
    std::string from, to;  // replaced in the triangle's form file
    const char* message;   // part of the message
};

const Broken kBroken[] = {
    {"NoVersionLine", "Version 5.00", "Versions", "文件开头没有 VERSION 行"},
    {"NoFormLoad", "Private Sub Form_Load()", "Private Sub Form_Click()", "没有 Form_Load 过程"},
    {"NoEndSub", "End Sub", "End Function", "缺少 End Sub"},
    {"NoRegionCall", "    SetWindowRgn Me.hWnd", "'   SetWindowRgn Me.hWnd", "Form_Load 过程中没有设置窗体形状的语句（SetWindowRgn）"},
    {"NoDeclaration", "Dim Points(3) As POINTAPI", "", "缺少 Points 数组的声明"},
    {"DeclarationTooShort", "Dim Points(3)", "Dim Points(1)", "第 50 行顶点序号 2 超出了 Points 数组的声明（上界 1）"},
    {"UnreadableDeclaration", "Dim Points(3)", "Dim Points(n)", "第 33 行无法读取 Points 数组的声明"},
    {"CountAboveVertices", "(Points(0), 3,", "(Points(0), 4,", "顶点数不符：CreatePolygonRgn 要用 4 个顶点，但定义了 3 个"},
    {"CountBeyondDeclaration", "(Points(0), 3,", "(Points(0), 5,", "放不下 CreatePolygonRgn 的 5 个顶点"},
    {"TooFewVertices", "(Points(0), 3,", "(Points(0), 0,", "多边形只有 0 个顶点，至少需要 3 个"},
    {"MissingY", "    Points(1).Y = 41 \r\n", "", "缺少顶点 1 的 Y 坐标"},
    {"FractionalCoordinate", "Points(2).X = 190 ", "Points(2).X = 190.5 ",
     "第 50 行无法读取顶点坐标（坐标应为 32 位整数）：\nPoints(2).X = 190.5"},
    {"CoordinateBeyondLong", "Points(0).X = 90 ", "Points(0).X = 2147483648 ", "坐标应为 32 位整数"},
    {"CoordinateTwice", "Points(1).Y = 41 ", "Points(1).X = 41 ", "顶点 1 的 X 坐标写了两次"},
    {"WindingFill", "ALTERNATE), True", "WINDING), True", "只能读取 ALTERNATE 填充方式的多边形"},
    {"RectangleRegion", "CreatePolygonRgn(Points(0), 3, ALTERNATE)", "CreateRectRgn(0, 0, 9, 9)",
     "只能读取 CreatePolygonRgn 或 CreateEllipticRgn 的区域"},
    {"TwoRegions", "    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 3, ALTERNATE), True",
     "    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 3, ALTERNATE), True\r\n"
     "    SetWindowRgn Me.hWnd, CreateEllipticRgn(0,0,9,9), True",
     "第 55 行窗体的形状设置了两次（另一次在第 54 行）"},
    {"ColourBeyondByte", "RGB(255,0,0)", "RGB(256,0,0)", "无法读取背景颜色（应为 RGB(红,绿,蓝)，各 0 到 255）"},
    {"UnclosedPicturePath", "face.bmp\")", "face.bmp)", "无法读取背景图片的文件名"},
    {"TwoColours", "Me.BackColor = RGB(255,0,0)", "Me.BackColor = RGB(255,0,0)\r\n    Me.BackColor = RGB(0,0,9)",
     "第 41 行背景颜色设置了两次（另一次在第 40 行）：\nMe.BackColor = RGB(0,0,9)"},
    {"TwoPictures", "face.bmp\")", "face.bmp\")\r\n    Me.Picture = LoadPicture()",
     "第 43 行背景图片设置了两次（另一次在第 42 行）：\nMe.Picture = LoadPicture()"},
};

void PrintTo(const Broken& b, std::ostream* out) { *out << b.name; }

class ReopenBrokenTextTest : public ::testing::TestWithParam<Broken> {};

TEST_P(ReopenBrokenTextTest, SaysWhatIsMissing) {
    const Broken& b = GetParam();
    const std::string form = triangleForm();
    const size_t at = form.find(b.from);
    ASSERT_NE(at, std::string::npos) << b.from;
    std::string broken = form;
    broken.replace(at, b.from.size(), b.to);
    // LF alone must not change the line numbers of the message.
    for (const std::string& text : {broken, replaceAll(broken, "\r\n", "\n")}) {
        try {
            readFormFile(toCp936(text));
            ADD_FAILURE() << "read without complaint";
        } catch (const ShapeTextError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ReopenBrokenTextTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReopenReaderTest, ClipboardTextWithoutTheStatementsSaysSo) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "剪贴板中没有文本"},
        {" \r\n\t\r\n", "剪贴板中没有文本"},
        {"Hello, world", "剪贴板的文本中没有设置窗体形状的语句（SetWindowRgn）"},
        {"Dim Points(3) As POINTAPI\r\n    Points(0).X = 1\r\n", "剪贴板的文本中没有设置窗体形状的语句"},
        {"    Points(0).X = 1\r\n    Points(0).Y = 1\r\n"
         "SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 1, ALTERNATE), True",
         "缺少 Points 数组的声明"},
        {"SetWindowRgn Me.hWnd, CreateEllipticRgn(1,2,3), True", "第 1 行无法读取 CreateEllipticRgn 的参数"},
    };
    for (const auto& c : cases) {
        try {
            readClipboardCode(c.text);
            ADD_FAILURE() << "read without complaint: " << c.text;
        } catch (const ShapeTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// An index far beyond what the text could hold is refused before anything
// is allocated for it.
TEST(ReopenReaderTest, AHugeVertexIndexIsRefusedNotAllocated) {
    const std::string code =
        "Dim Points(2000000000) As POINTAPI\r\n"
        "    Points(1999999999).X = 1\r\n"
        "SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 2000000000, ALTERNATE), True\r\n";
    try {
        readClipboardCode(code);
        ADD_FAILURE() << "read without complaint";
    } catch (const ShapeTextError& e) {
        EXPECT_NE(std::string(e.what()).find("第 2 行顶点序号 1999999999 过大"), std::string::npos) << e.what();
    }
}

}  // namespace
