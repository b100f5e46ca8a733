// The background picture switch, the open dialog with its error paths, the
// offset fields with their clamps and spin buttons, and the colour dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/DesignerHarness.h"
#include "support/TempFolder.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// The form's colour before one is chosen, expected wherever no picture pixel lies.
constexpr Color kWhite = RGB(255, 255, 255);
// The six pairs of old, then those of the formats read since.
const std::string kSixPairs =
    "所有图形文件|*.bmp;*.jpg;*.gif;*.wmf;*.emf;*.dib|JPEG文件(*.JPG)|*.jpg|位图文件(*.BMP *.DIB)|*.bmp;*.dib|"
    "GIF文件(*.GIF)|*.gif|元文件(*.WMF *.EMF)|*.wmf;*.emf|所有文件(*.*)|*.*";
// Each pair is a description and its patterns, split by a bar. The newer pairs come after the
// first six, which keep their positions. kSixPairs must be defined above this string, since both
// are initialised in order.
const std::string kFilter =
    kSixPairs +
    "|所有支持的图形文件|*.bmp;*.dib;*.jpg;*.jpeg;*.gif;*.wmf;*.emf;*.png;*.webp;*.tif;*.tiff;*.svg|"
    "PNG文件(*.PNG)|*.png|WebP文件(*.WEBP)|*.webp|TIFF文件(*.TIF *.TIFF)|*.tif;*.tiff|SVG文件(*.SVG)|*.svg";

// A 24-bit bottom-up BMP of one colour.
std::string writeBmp(const std::string& path, int w, int h, Color colour) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 20 gives 60 bytes as it is, a width
    // of 21 gives 63, padded to 64.
    const int rowBytes = (w * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels follow directly.
    const uint32_t size = 54 + rowBytes * h;
    std::vector<unsigned char> b(size, 0);
    // BMP numbers are little-endian, so the low byte goes first: 54 is stored as 36 00 00 00 in
    // hex.
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF; };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    // A positive height means that the bottom row is stored first. With a single colour the row
    // order cannot show.
    put32(22, static_cast<uint32_t>(h));
    // One plane and 24 bits per pixel are two-byte fields whose high bytes stay 0 from the fill.
    // The compression field also stays 0, which means uncompressed.
    b[26] = 1;
    b[28] = 24;
    put32(34, rowBytes * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels are stored blue, green, red, so the fixture's RGB(10, 200, 30) becomes 30,
            // 200, 10. Padding bytes keep their 0.
            unsigned char* p = &b[54 + y * rowBytes + x * 3];
            p[0] = static_cast<unsigned char>(BlueOf(colour));
            p[1] = static_cast<unsigned char>(GreenOf(colour));
            p[2] = static_cast<unsigned char>(RedOf(colour));
        }
    // The temporary stream closes at the end of this statement, so the file is written out before
    // its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    return path;
}

// Gives a file that exists and can be read but lacks the BM signature, which is a different case
// from a missing file.
std::string writeText(const std::string& path) {
    std::ofstream(path) << "this is no picture\n";
    return path;
}

// An accepted dialog answer; the last member is the colour, which a file dialog has no use for.
HeadlessHost::DialogAnswer choose(const std::string& file) { return {true, file, 0}; }

struct PictureTest : ::testing::Test {
    DesignerHarness d;
    const Color green = RGB(10, 200, 30);
    framlet::testing::TempFolder folder;
    // Members are initialised in the order of declaration, so green and folder must stay above the
    // two files that use them.
    std::string good = writeBmp(folder.file("good.bmp"), 20, 10, green);
    std::string bad = writeText(folder.file("bad.bmp"));
    // Where the picture's corner lies with the design offsets 10 and 10.
    Color atCorner() { return d.canvas().Point(10, 39); }
};

}  // namespace

TEST_F(PictureTest, OpenShowsThePictureAtTheOffsets) {
    d.host.openAnswers.push_back(choose(good));
    d.form.Toolbar1->click(MainButton::Open);
    ASSERT_EQ(d.host.dialogs.size(), 1u);
    EXPECT_EQ(d.host.dialogs[0].kind, "open");
    EXPECT_EQ(d.host.dialogs[0].filter, kFilter);
    EXPECT_TRUE(d.host.dialogs[0].filter.starts_with(kSixPairs + "|"));
    EXPECT_EQ(d.form.Check1->Value(), 1);
    EXPECT_EQ(d.form.LoadDialog->FileName, good);
    EXPECT_EQ(d.state().PictureFile, good);
    EXPECT_EQ(atCorner(), green);
    // The 20 x 10 picture starts at (10, 39) and covers x 10 to 29 and y 39 to 48. This is its
    // last pixel, and the next check is one column beyond it.
    EXPECT_EQ(d.canvas().Point(29, 48), green);
    EXPECT_EQ(d.canvas().Point(30, 48), kWhite);
}

TEST_F(PictureTest, CheckBoxHidesAndShowsWithoutReopening) {
    // Checking with no picture ever loaded opens the dialog.
    d.host.openAnswers.push_back(choose(good));
    d.form.Check1->setValue(1);
    EXPECT_EQ(d.host.dialogs.size(), 1u);
    EXPECT_EQ(atCorner(), green);

    d.form.Check1->setValue(0);
    // Unchecking empties the dialog's name but keeps PictureFile, from which the next check can
    // restore the picture without asking.
    EXPECT_EQ(d.form.LoadDialog->FileName, "");
    EXPECT_EQ(d.state().PictureFile, good);
    EXPECT_EQ(atCorner(), kWhite);

    d.form.Check1->setValue(1);
    EXPECT_EQ(d.host.dialogs.size(), 1u) << "no dialog the second time";
    EXPECT_EQ(d.form.LoadDialog->FileName, good);
    EXPECT_EQ(atCorner(), green);
}

TEST_F(PictureTest, CancelledDialogsChangeNothing) {
    d.form.OpenPicture();  // the empty answer queue cancels
    EXPECT_EQ(d.form.Check1->Value(), 0);
    EXPECT_EQ(d.form.LoadDialog->FileName, "");
    d.form.Check1->setValue(1);  // opens the dialog, cancelled again
    // One dialog came from OpenPicture and one from the check box, which returns to 0 when its
    // dialog is cancelled.
    EXPECT_EQ(d.host.dialogs.size(), 2u);
    EXPECT_EQ(d.form.Check1->Value(), 0);
    EXPECT_EQ(d.state().PictureFile, "");
    EXPECT_EQ(atCorner(), kWhite);

    // With a picture loaded, a cancelled Open keeps it.
    d.host.openAnswers.push_back(choose(good));
    // The first call uses up the only queued answer, so the second finds the queue empty and
    // counts as cancelled.
    d.form.OpenPicture();
    d.form.OpenPicture();
    EXPECT_EQ(d.form.Check1->Value(), 1);
    EXPECT_EQ(atCorner(), green);
}

TEST_F(PictureTest, AnInvalidPictureSaysSoAndOpensTheDialogAgain) {
    // A single OpenPicture call takes both answers in turn, because the rejected file makes it ask
    // again.
    d.host.openAnswers.push_back(choose(bad));
    d.host.openAnswers.push_back(choose(good));
    d.form.OpenPicture();
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_EQ(d.host.msgBoxes[0].text, "打开了无效的图像文件!");
    EXPECT_EQ(d.host.msgBoxes[0].style, 16);
    ASSERT_EQ(d.host.dialogs.size(), 2u);
    EXPECT_EQ(d.host.dialogs[1].fileName, "") << "the name was cleared before the second dialog";
    EXPECT_EQ(d.form.Check1->Value(), 1);
    EXPECT_EQ(d.state().PictureFile, good);
    EXPECT_EQ(atCorner(), green);
}

TEST_F(PictureTest, AnInvalidPictureThenCancelLeavesNoPicture) {
    d.host.openAnswers.push_back(choose(good));
    d.form.OpenPicture();
    d.host.openAnswers.push_back(choose(bad));
    d.form.OpenPicture();  // the second dialog is cancelled
    // The three are the good file, the bad one and the cancelled retry. Unlike a plain cancel,
    // this path also drops the picture that was shown before.
    EXPECT_EQ(d.host.dialogs.size(), 3u);
    EXPECT_EQ(d.form.Check1->Value(), 0);
    EXPECT_EQ(d.form.LoadDialog->FileName, "");
    EXPECT_EQ(d.state().PictureFile, "");
    EXPECT_TRUE(d.form.Picture1->picture().isEmpty());
    EXPECT_EQ(atCorner(), kWhite);
}

// Used to keep the missing file's name as the active picture, which the
// generated form file would then point at.
TEST_F(PictureTest, AFileThatCannotBeReadIsNotKept) {
    d.host.openAnswers.push_back(choose("/nonexistent/framlet/missing.bmp"));
    d.form.OpenPicture();
    // A file that cannot be read ends the call without a box here, while an invalid one brings a
    // message and another dialog.
    EXPECT_TRUE(d.host.msgBoxes.empty());
    EXPECT_EQ(d.form.Check1->Value(), 0);
    EXPECT_EQ(d.form.LoadDialog->FileName, "");

    // With a picture shown, the old one stays active.
    d.host.openAnswers.push_back(choose(good));
    d.form.OpenPicture();
    d.host.openAnswers.push_back(choose("/nonexistent/framlet/missing.bmp"));
    d.form.OpenPicture();
    EXPECT_EQ(d.form.Check1->Value(), 1);
    EXPECT_EQ(d.form.LoadDialog->FileName, good);
    // Switching off and on restores the picture from the remembered name, so this would reveal a
    // missing file's name kept there.
    d.form.Check1->setValue(0);
    d.form.Check1->setValue(1);
    EXPECT_EQ(d.form.LoadDialog->FileName, good);
    EXPECT_EQ(atCorner(), green);
}

TEST_F(PictureTest, OffsetsClampAndMoveThePicture) {
    d.host.openAnswers.push_back(choose(good));
    d.form.OpenPicture();
    struct Case { const char* typed; const char* stays; };
    for (const Case k : {Case{"1234", "1000"}, Case{"1000", "1000"}, Case{"-999", "-999"}, Case{"-9999", "-999"},
                         Case{"abc", "abc"}, Case{"55", "55"}}) {
        // Each case types over the one before, and 55 must stay last because the pixel checks
        // below rely on it. A limit of four characters would by itself turn -9999 into -999; the
        // setText call below tests the lower clamp without it.
        d.form.Text2->typeText(k.typed);
        EXPECT_EQ(d.form.Text2->Text(), k.stays) << k.typed;
    }
    EXPECT_EQ(d.canvas().Point(55, 39), green);
    d.form.Text1->setText("-1500");  // code may set more than four characters
    EXPECT_EQ(d.form.Text1->Text(), "-999");
    d.form.Text1->setText("20");
    // Text2 moves the picture across and Text1 moves it down: the top row was 39 at offset 10, so
    // it is 49 at offset 20, and row 48 is bare again.
    EXPECT_EQ(d.canvas().Point(55, 49), green);
    EXPECT_EQ(d.canvas().Point(55, 48), kWhite);
    EXPECT_TRUE(d.host.msgBoxes.empty());
}

TEST_F(PictureTest, ANumberTooLargeToReadIsReported) {
    // 9e999 is beyond the range of a double. It brings the message and stays in the field, whereas
    // abc in the test above brings none.
    d.form.Text2->setText("9e999");
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_EQ(d.host.msgBoxes[0].text, "只能输入数字！");
    EXPECT_EQ(d.host.msgBoxes[0].style, 48);
    EXPECT_EQ(d.form.Text2->Text(), "9e999");
}

TEST_F(PictureTest, SpinButtonsWriteIntoTheirFieldsWithinTheirRanges) {
    d.host.openAnswers.push_back(choose(good));
    d.form.OpenPicture();
    d.form.UpDown2->clickUp();
    EXPECT_EQ(d.form.Text2->Text(), "11");
    EXPECT_EQ(d.canvas().Point(11, 39), green);
    EXPECT_EQ(d.canvas().Point(10, 39), kWhite);

    d.form.Text1->typeText("599");
    // The first click goes from 599 to 600 and the second must have no effect; the lower end is
    // tried the same way.
    d.form.UpDown1->clickUp();
    d.form.UpDown1->clickUp();
    EXPECT_EQ(d.form.Text1->Text(), "600") << "UpDown1 stops at 600 although typing allows 1000";
    d.form.Text1->typeText("-599");
    d.form.UpDown1->clickDown();
    d.form.UpDown1->clickDown();
    EXPECT_EQ(d.form.Text1->Text(), "-600");
    d.form.Text2->typeText("999");
    d.form.UpDown2->clickUp();
    d.form.UpDown2->clickUp();
    // UpDown2 has a wider range than UpDown1 and goes on to 1000.
    EXPECT_EQ(d.form.Text2->Text(), "1000");
}

TEST_F(PictureTest, ColourDialogSetsTheCanvasColour) {
    d.host.colorAnswers.push_back({true, "", RGB(0, 0, 128)});
    // Shift+C opens the colour dialog; the answer has to be queued before the key, as an empty
    // queue cancels.
    d.key('C', Shift::ShiftKey);
    ASSERT_EQ(d.host.dialogs.size(), 1u);
    EXPECT_EQ(d.host.dialogs[0].kind, "color");
    EXPECT_TRUE(d.state().ColorChosen);
    EXPECT_EQ(d.form.BackColor(), RGB(0, 0, 128));
    EXPECT_EQ(d.canvas().Point(500, 500), RGB(0, 0, 128));

    // Cancel changes neither the colour nor the flag.
    DesignerHarness e;
    // A second designer is used because the first already has ColorChosen set and could not show
    // that cancelling leaves it false.
    e.form.Toolbar1->click(MainButton::Color);
    EXPECT_EQ(e.host.dialogs.size(), 1u);
    EXPECT_FALSE(e.state().ColorChosen);
    EXPECT_EQ(e.form.BackColor(), kWhite);
}

TEST_F(PictureTest, GridSwitchRedraws) {
    // Calls logged earlier are dropped, so the comparison below demands exactly one redraw from
    // the switch.
    d.form.calls.clear();
    d.form.Check2->setValue(1);
    EXPECT_EQ(d.form.calls, std::vector<std::string>{"Refurbish"});
    EXPECT_EQ(d.canvas().Point(1, 40), RGB(0, 0, 0));
}
