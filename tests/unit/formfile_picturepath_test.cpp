/*
 * Checks how a picture path is written into the LoadPicture line of a generated form file. Each
 * path goes through the worked triangle, and the line is compared with its fixed start and end
 * around the expected literal. Whatever the path holds, the file must keep its 53 lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/DesignerState.h"
#include "output/vb/FormFileGenerator.h"
#include "output/shared/ShapeSnapshot.h"
#include "platform/CodePage.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

ShapeSnapshot triangleWithPicture(const std::string& path) {
    ShapeSnapshot s = workedPolygon(kWorkedTriangle);
    s.PicturePath = path;
    return s;
}

const std::string kBefore = "    Me.Picture = LoadPicture(";
const std::string kAfter = ")    '装入窗体的背景图片";

struct PathCase {
    const char* what;
    std::string path;
    std::string literal;
};

}  // namespace

TEST(FormFilePicturePath, AnyPathStaysOneLiteralOnOneLine) {
    const PathCase cases[] = {
        {"ordinary", "C:\\pic\\face.bmp", "\"C:\\pic\\face.bmp\""},
        {"Chinese", "/home/用户/图片/脸 1.png", "\"/home/用户/图片/脸 1.png\""},
        {"quote", "C:\\a\"b.bmp", "\"C:\\a\"\"b.bmp\""},
        {"quotes only", "\"\"", "\"\"\"\"\"\""},
        {"line feed", "/tmp/a\nb.bmp", "\"/tmp/a\" & Chr(10) & \"b.bmp\""},
        {"carriage return", "/tmp/a\rb.bmp", "\"/tmp/a\" & Chr(13) & \"b.bmp\""},
        {"CR LF", "/tmp/a\r\nb.bmp", "\"/tmp/a\" & Chr(13) & Chr(10) & \"b.bmp\""},
        {"tab", "/tmp/a\tb.bmp", "\"/tmp/a\" & Chr(9) & \"b.bmp\""},
        {"other controls", std::string("\x01/x\x1f\x7f", 5), "Chr(1) & \"/x\" & Chr(31) & Chr(127)"},
        {"NUL", std::string("a\0b", 3), "\"a\" & Chr(0) & \"b\""},
        {"quote before a break", "a\"\nb", "\"a\"\"\" & Chr(10) & \"b\""},
        {"Unicode line breaks", "a\u2028b\u0085", "\"a\" & ChrW(8232) & \"b\" & ChrW(133)"},
        {"not UTF-8", "a\xff\xc3(b", "\"a?" "?(b\""},
    };
    for (const PathCase& c : cases) {
        GeneratedText file = generateFormFile(triangleWithPicture(c.path));
        auto lines = file.lines();
        ASSERT_EQ(lines.size(), 53u) << c.what;
        EXPECT_EQ(lines[38], kBefore + c.literal + kAfter) << c.what;
        EXPECT_EQ(lines[39], "''''''''''''''''''''''''''''''''''最好在属性窗口中加入此图片") << c.what;
        // No CR or LF of the path reaches the file.
        size_t ends = 0;
        for (char ch : file.text()) ends += ch == '\n' || ch == '\r';
        // Each of the 53 lines ends in CR and LF, so 106 such characters are expected; one more
        // would come from the path.
        EXPECT_EQ(ends, 2 * 53u) << c.what;
    }
}

TEST(FormFilePicturePath, CharactersOutsideCodePage936BecomeQuestionMarks) {
    GeneratedText file = generateFormFile(triangleWithPicture("C:\\😀\\한\\脸.bmp"));
    std::string bytes = EncodeCodePage(file.text());
    std::string line = kBefore + "\"C:\\?\\?\\\xC1\xB3.bmp\")    '";  // 脸 is C1 B3
    EXPECT_NE(bytes.find(line), std::string::npos);
    // One byte per unrepresentable character: the ordinary file's size plus
    // the path's length difference.
    GeneratedText ordinary = generateFormFile(triangleWithPicture("C:\\a\\b\\c.bmp"));
    // The three names take 1 + 1 + 2 bytes against 1 + 1 + 1 for a, b and c, hence the one byte
    // more.
    EXPECT_EQ(bytes.size(), EncodeCodePage(ordinary.text()).size() + 1);
}
