// framlet --trace run as a user runs it, without any display: the outline
// written to a file or the standard output, and every failure a message
// with status 1 or 2 and no file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "support/TempFolder.h"

namespace framlet::test {
namespace {

using framlet::testing::ReadFile;
using framlet::testing::TempFolder;

// The failure texts below are compared word for word, so all three locale variables are listed:
// one inherited from the caller could bring translated messages. QT_QPA_PLATFORM is listed as
// well, since a platform plugin chosen outside the test could hide a need for a display.
RunOptions noDisplay() {
    return RunOptions{{{"DISPLAY", std::nullopt},
                       {"WAYLAND_DISPLAY", std::nullopt},
                       {"QT_QPA_PLATFORM", std::nullopt},
                       {"LC_ALL", std::nullopt},
                       {"LC_MESSAGES", std::nullopt},
                       {"LANG", std::nullopt}},
                      {}};
}

// Encodes the picture in memory, ready to be written as a file's bytes. BMP keeps every pixel's
// colour exactly; a lossy format could smear the block's edge and move the corners that the test
// expects.
std::string Bitmap(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

// A white picture with a dark 6 x 4 block: an opaque picture, traced
// against its top-left pixel's colour.
std::string BlockPicture() {
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    // Both bounds are half open: columns 3 to 8 and rows 2 to 5 turn dark. The outline follows
    // pixel edges, so its corners lie at x 3 and 9 and at y 2 and 6.
    for (int y = 2; y < 6; ++y)
        for (int x = 3; x < 9; ++x) image.setPixel(x, y, qRgb(10, 10, 10));
    return Bitmap(image);
}

// Puts the program and its mode in front, so picture, -o, file becomes FRAMLET_APP, --trace,
// picture, -o, file. The parameter is a copy, so a case's own list stays unchanged.
std::vector<std::string> Trace(std::vector<std::string> args) {
    args.insert(args.begin(), {FRAMLET_APP, "--trace"});
    return args;
}

TEST(TraceCommandTest, WritesTheOutlineToAFileOrTheStandardOutput) {
    TempFolder folder;
    const std::string picture = folder.write("block.bmp", BlockPicture());
    const ProgramRun toFile = runProgram(Trace({picture, "-o", folder.file("block.frm")}), noDisplay());
    ASSERT_EQ(toFile.exitStatus, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(toFile.err, "");
    const std::string form = ReadFile(folder.file("block.frm"));
    // The block's four corners, relative to the picture's top-left pixel.
    EXPECT_NE(form.find("CreatePolygonRgn(Points(0), 4, ALTERNATE)"), std::string::npos) << form;
    // Four corners use the indices 0 to 3. A fifth point would mean a repeated start or a needless
    // point along a straight side.
    EXPECT_EQ(form.find("Points(4).X"), std::string::npos) << form;
    // A set leaves the starting corner and the direction open, yet a corner written twice leaves
    // fewer than four entries and fails the comparison.
    std::set<std::pair<int, int>> corners;
    for (int i = 0; i < 4; ++i) {
        // Reads the number right after the field's text; atoi stops at the first character that is
        // not a digit. A missing field gives -1, which is in none of the expected corners.
        const auto number = [&](const std::string& field) {
            const size_t at = form.find(field);
            return at == std::string::npos ? -1 : std::atoi(form.c_str() + at + field.size());
        };
        const std::string point = "    Points(" + std::to_string(i) + ").";
        corners.insert({number(point + "X = "), number(point + "Y = ")});
    }
    EXPECT_EQ(corners, (std::set<std::pair<int, int>>{{3, 2}, {9, 2}, {9, 6}, {3, 6}})) << form;

    // Without -o the same text goes to the standard output, byte for byte, so it must not depend
    // on where it is written.
    const ProgramRun printed = runProgram(Trace({picture}), noDisplay());
    ASSERT_EQ(printed.exitStatus, 0) << printed.err;
    EXPECT_EQ(printed.out, form);

    // One option takes its value after an equals sign and the other as a separate word, so both
    // spellings are covered.
    const ProgramRun svg = runProgram(Trace({picture, "--format=svg", "--tolerance", "1"}), noDisplay());
    ASSERT_EQ(svg.exitStatus, 0) << svg.err;
    EXPECT_NE(svg.out.find("<svg"), std::string::npos) << svg.out;
}

TEST(TraceCommandTest, FailuresPrintOneLineAndLeaveNoFile) {
    TempFolder folder;
    const std::string picture = folder.write("block.bmp", BlockPicture());
    // With a single colour, every pixel equals the top-left one that counts as background, so no
    // shape is left to trace.
    QImage blank(4, 4, QImage::Format_RGB32);
    blank.fill(qRgb(1, 2, 3));
    const std::string empty = folder.write("blank.bmp", Bitmap(blank));
    const std::string junk = folder.write("junk.png", "no picture here");
    const std::string out = folder.file("out.frm");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::string tryHelp = "\nTry 'framlet --help' for more information.\n";
    // Status 1 stands for a picture or an output file that fails, status 2 for an option value
    // that is refused. An empty err marks the case whose message is checked only in part.
    for (const Case& c : {
             Case{{folder.file("missing.png"), "-o", out}, 1,
                  "framlet: cannot trace '" + folder.file("missing.png") + "': no such file\n"},
             Case{{junk, "-o", out}, 1, "framlet: cannot trace '" + junk + "': not a picture, or a damaged one\n"},
             Case{{empty, "-o", out}, 1,
                  "framlet: cannot trace '" + empty + "': no pixel belongs to the shape (try --alpha or --key-colour)\n"},
             Case{{picture, "-o", folder.file("none/out.frm")}, 1, ""},
             Case{{picture, "--tolerance=-1", "-o", out}, 2,
                  "framlet: invalid tolerance '-1' (a whole number of pixels from 0 to 10)" + tryHelp},
             Case{{picture, "--alpha", "0", "-o", out}, 2,
                  "framlet: invalid alpha threshold '0' (a whole number from 1 to 255)" + tryHelp},
             Case{{picture, "--key-colour", "red", "-o", out}, 2,
                  "framlet: invalid colour 'red' (six hexadecimal digits, RRGGBB)" + tryHelp},
         }) {
        const ProgramRun r = runProgram(Trace(c.args), noDisplay());
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(r.exitStatus, c.status) << r.err;
        EXPECT_EQ(r.out, "");
        if (c.err.empty()) {
            // The reason after the path is left open, but the single line break still proves that
            // the message is one line.
            EXPECT_TRUE(r.err.starts_with("framlet: cannot write '" + folder.file("none/out.frm") + "': ")) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        } else {
            EXPECT_EQ(r.err, c.err);
        }
        // All cases share this path, so a file left behind by one would also fail those after it.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // Every write to /dev/full fails for lack of space, which a successful trace must still
    // report.
    const ProgramRun full = runProgram(Trace({picture}), RunOptions{noDisplay().env, "/dev/full"});
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_EQ(full.err, "framlet: write error\n");
}

}  // namespace
}  // namespace framlet::test
