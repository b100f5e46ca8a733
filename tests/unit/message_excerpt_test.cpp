// Outside text quoted in messages: cut at whole characters to a readable
// length, a path keeping its start and its file name; and the designer's
// messages about a form file quote only that much of a 10 MB picture path,
// a path beyond the system's limit or a line of megabytes.
#include <gtest/gtest.h>

#include <string>

#include "output/vb/FormFileGenerator.h"
#include "platform/text/Excerpt.h"
#include "support/DesignerHarness.h"
#include "support/Iconv.h"
#include "support/TempFolder.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// Counts characters by skipping UTF-8 continuation bytes, those of the form 10xxxxxx: 图 takes
// three bytes and counts as 1, as does the ellipsis.
size_t characters(const std::string& utf8) {
    size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string repeated(const std::string& piece, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// The ellipsis comes on top of the limit: abcdef cut to 5 gives six characters, five letters and
// the mark. Text of exactly the limit gets no mark.
TEST(MessageExcerptTest, TextIsCutAtWholeCharacters) {
    const struct {
        const char* name;
        std::string text;
        size_t limit;
        std::string expected;
    } cases[] = {
        {"short", "abc", 5, "abc"},
        {"exactly the limit", "abcde", 5, "abcde"},
        {"one more", "abcdef", 5, "abcde…"},
        {"Chinese", "一二三四五六", 4, "一二三四…"},
        {"four-byte characters", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x81…"},
        {"empty", "", 3, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text::excerpt(c.text, c.limit), c.expected) << c.name;
}

TEST(MessageExcerptTest, APathKeepsItsStartAndItsName) {
    EXPECT_EQ(text::pathExcerpt("/home/a/b.bmp", 20), "/home/a/b.bmp");
    // Here the ellipsis counts within the limit: 7 characters of slash and name and 1 of ellipsis
    // leave 4 of the 12 for the start, /012.
    EXPECT_EQ(text::pathExcerpt("/0123456789/abcdefghij/图片.bmp", 12), "/012…/图片.bmp");
    const std::string huge = "/图片/" + std::string(10 << 20, 'x') + "/末尾的名字.bmp";
    const std::string shown = text::pathExcerpt(huge);
    EXPECT_EQ(characters(shown), text::kQuotedPathCharacters);
    EXPECT_TRUE(shown.starts_with("/图片/xxx")) << shown;
    EXPECT_TRUE(shown.ends_with("xxx/末尾的名字.bmp")) << shown;
    EXPECT_NE(shown.find("…"), std::string::npos);
}

// The designer's messages stay short whatever the file holds.
class LongQuotesTest : public ::testing::Test {
protected:
    // The expectation doesn't end the test, so with no message the caller gets an empty string
    // instead of back() on an empty list. It is static because a reference to it is returned.
    const std::string& onlyMessage() {
        EXPECT_EQ(d.host.msgBoxes.size(), 1u);
        static const std::string none;
        return d.host.msgBoxes.empty() ? none : d.host.msgBoxes.back().text;
    }
    TempFolder folder_{"framlet-excerpt"};
    DesignerHarness d;
};

constexpr size_t kShortMessage = 600;  // characters: a few readable lines

TEST_F(LongQuotesTest, ATenMegabytePicturePathIsQuotedShortened) {
    ShapeSnapshot s = workedPolygon(kWorkedTriangle);
    // The repeated folder is 7 characters of three bytes and a backslash, 22 bytes in UTF-8, so
    // the division gives 476625 repeats, just under 10 MB.
    s.PicturePath = "D:\\图片\\" + repeated("很长的文件夹名\\", (10 << 20) / 22) + "末尾.bmp";
    const std::string file = folder_.write("long-picture.frm", toCp936(generateFormFile(s).text()));
    d.form.openShapeFile(file);
    const std::string& message = onlyMessage();
    // Failure output is cut to 400 bytes, or a message quoting the whole path would print
    // megabytes.
    EXPECT_TRUE(message.starts_with("图形已打开，但背景图片无法装入：\nD:\\图片\\很长的文件夹名")) << message.substr(0, 400);
    EXPECT_NE(message.find("很长的文件夹名\\末尾.bmp\n"), std::string::npos) << message.substr(0, 400);
    EXPECT_LT(characters(message), kShortMessage) << message.substr(0, 400);
    EXPECT_TRUE(d.state().ShapeClosed) << "the shape opens all the same";
}

TEST_F(LongQuotesTest, APathBeyondTheSystemsLimitIsQuotedShortened) {
    // 50000 names of 7 bytes make 350,000 bytes, far above Linux's 4096 for a path, so opening it
    // fails whatever the folder holds.
    const std::string path = folder_.path() + "/" + repeated("名字/", 50000) + "形状.frm";
    d.form.openShapeFile(path);
    const std::string& message = onlyMessage();
    EXPECT_TRUE(message.starts_with("无法打开窗体文件：\n" + folder_.path() + "/名字/")) << message.substr(0, 400);
    EXPECT_NE(message.find("名字/形状.frm\n\n原因："), std::string::npos) << message.substr(0, 400);
    EXPECT_LT(characters(message), kShortMessage) << message.substr(0, 400);
}

TEST_F(LongQuotesTest, ALineOfMegabytesIsQuotedShortened) {
    std::string form = generateFormFile(workedPolygon(kWorkedTriangle)).text();
    const size_t at = form.find("Points(2).X = 190 ");
    ASSERT_NE(at, std::string::npos);
    // The 18 characters replaced include the space after 190, so the first 九 touches the digits
    // and the coordinate is no plain number. replace() throws when given npos, hence the assertion
    // before it.
    form.replace(at, 18, "Points(2).X = 190" + repeated("九", 4 << 20));
    d.form.openShapeFile(folder_.write("long-line.frm", toCp936(form)));
    const std::string& message = onlyMessage();
    EXPECT_NE(message.find("无法读取顶点坐标"), std::string::npos) << message.substr(0, 400);
    EXPECT_NE(message.find("：\nPoints(2).X = 190九九"), std::string::npos) << message.substr(0, 400);
    // Unlike a path, the line keeps nothing of its end, so the ellipsis closes the message.
    EXPECT_TRUE(message.ends_with("九…")) << message.substr(message.size() - 40);
    EXPECT_LT(characters(message), kShortMessage);
}

}  // namespace
