// The bytes of text-file output: code page 936 (or another), CR LF after
// every line, '?' for what the code page lacks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/TextFile.h"
#include "support/TempFolder.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// GoogleTest builds a new fixture object, and so a new TempFolder, for each test: names such as
// form.frm can be used again without one test seeing the files of another.
class TextFileBytes : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return dir_.file(name); }
    TempFolder dir_{"framlet-textfile"};
};

}  // namespace

TEST(CodePageEncoding, CharactersAsWindowsConvertsThem) {
    // One '?' stands for one unit that can't be converted, not for one byte: the four-byte emoji
    // gives one, and so does the cut-off E4 B8. ED A0 80 gives three, since ED may not be followed
    // by A0 in UTF-8 and each byte is then malformed by itself.
    struct Case { const char* what; std::string utf8; std::string bytes; } cases[] = {
        {"ASCII", "Points(0).X =-5 ", "Points(0).X =-5 "},
        {"Chinese", "设置背景颜色", "\xC9\xE8\xD6\xC3\xB1\xB3\xBE\xB0\xD1\xD5\xC9\xAB"},
        {"full-width punctuation", "单击！，", "\xB5\xA5\xBB\xF7\xA3\xA1\xA3\xAC"},
        {"euro sign of code page 936", "€", "\x80"},
        {"emoji outside the code page", "a😀b", "a?b"},
        {"Korean outside the code page", "한국", "??"},
        {"mixed", "C:\\图片\\😀.bmp", "C:\\\xCD\xBC\xC6\xAC\\?.bmp"},
        {"malformed byte", "x\xFFy", "x?y"},
        {"sequence cut short", "x\xE4\xB8", "x?"},
        {"lone continuation bytes", "\x80\x80z", "??z"},
        {"encoded surrogate", "\xED\xA0\x80", "???"},
        {"empty", "", ""},
        {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    // One converter takes all the cases in turn, so state left behind by a malformed or cut-off
    // sequence would spoil the case after it.
    CodePage gbk;
    EXPECT_EQ(gbk.number(), 936);
    for (const Case& c : cases) {
        EXPECT_EQ(gbk.encode(c.utf8), c.bytes) << c.what;
        EXPECT_EQ(EncodeCodePage(c.utf8), c.bytes) << c.what;
    }
}

TEST(CodePageEncoding, OtherCodePagesAndUnknownOnes) {
    EXPECT_EQ(EncodeCodePage("café 中", 1252), "caf\xE9 ?");
    EXPECT_EQ(EncodeCodePage("日本", 932), "\x93\xFA\x96\x7B");
    try {
        CodePage none(4711);
        // Reached only if the constructor did not throw; FAIL() then ends the test.
        FAIL() << "code page 4711 accepted";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::InvalidProperty);
    }
}

TEST_F(TextFileBytes, LinesEndInCrLfInCodePage936) {
    const std::string path = file("form.frm");
    // The line end follows the last and the empty line too, so the second element comes out as a
    // bare CR LF.
    TextFile::WriteLines(path, {"VERSION 5.00", "", "'设置背景颜色", "Me.BackColor = RGB(255,0,0)", "😀"});
    EXPECT_EQ(ReadFile(path), "VERSION 5.00\r\n\r\n'\xC9\xE8\xD6\xC3\xB1\xB3\xBE\xB0\xD1\xD5\xC9\xAB\r\nMe.BackColor = RGB(255,0,0)\r\n?\r\n");

    // Text with its own line ends goes out as it is.
    TextFile::WriteText(path, "a\r\n中\r\n");
    EXPECT_EQ(ReadFile(path), "a\r\n\xD6\xD0\r\n");

    // No lines: an empty file.
    TextFile::WriteLines(path, {});
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(TextFileBytes, LongTextAcrossWritePiecesKeepsEveryCharacter) {
    // Several megabytes, with three-byte characters straddling every
    // possible piece boundary and lines of every length.
    std::string text;
    std::vector<std::string> lines;
    for (int i = 0; text.size() < (size_t(5) << 20); ++i) {
        // The run of 0 to 96 x's shifts the multi-byte characters from line to line, so they meet
        // the piece boundaries at different offsets. Every third line carries the emoji, which
        // shrinks from four bytes to one '?'.
        std::string line = std::string(size_t(i % 97), 'x') + (i % 3 ? "中文" : "a😀") + std::to_string(i);
        lines.push_back(line);
        text += line + "\r\n";
    }
    const std::string expected = EncodeCodePage(text);
    TextFile::WriteLines(file("lines.txt"), lines);
    // Compared with == inside EXPECT_TRUE because EXPECT_EQ would print megabytes on a mismatch.
    EXPECT_TRUE(ReadFile(file("lines.txt")) == expected) << "line by line differs";

    // One long text without line ends, then with only LF.
    std::string noEnds;
    while (noEnds.size() < (size_t(3) << 20)) noEnds += "中a文bc";
    TextFile::WriteText(file("text.txt"), noEnds);
    EXPECT_TRUE(ReadFile(file("text.txt")) == EncodeCodePage(noEnds)) << "text without line ends differs";
}

TEST_F(TextFileBytes, ChosenCodePageIsUsed) {
    TextFile file1252(file("latin.txt"), 1252);
    file1252.writeLine("Grüße");
    file1252.commit();
    // The literal is split because a hex escape takes in every hex digit after it: "\xDFe" would
    // be read as one escape that is too large for a char.
    EXPECT_EQ(ReadFile(file("latin.txt")), "Gr\xFC\xDF" "e\r\n");
}

TEST_F(TextFileBytes, NewFileHasTheUsualPermissions) {
    // The umask belongs to the whole process, so it is set to a known value and put back at once.
    // With 022 a usual new file gets 0666 & ~022 = 0644; a temporary file made private with 0600
    // and renamed as it is would fail here.
    const mode_t old = umask(022);
    TextFile::WriteLines(file("new.txt"), {"x"});
    umask(old);
    struct stat st{};
    ASSERT_EQ(stat(file("new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}
