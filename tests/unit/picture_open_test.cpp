// Opening a picture through the designer: the busy pointer shows while it
// loads and is gone before any message; a picture too large to hold says so
// and leaves what was shown before.
#include <gtest/gtest.h>

#include "support/DesignerHarness.h"
#include "support/PictureFiles.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

HeadlessHost::DialogAnswer choose(const std::string& file) { return {true, file, 0}; }

struct OpenTest : ::testing::Test {
    DesignerHarness d;
    TempFolder dir;
    std::string good = dir.write("good.bmp", Encode(TestImage(), "bmp"));
    std::string bad = dir.write("bad.bmp", "this is no picture\n");
    std::string huge = dir.write("huge.jpg", JpegClaiming(30000, 20000));
    const char* const hugeMessage = "图像太大，无法装入！（30000 × 20000 像素）";

    void open(const std::string& file) {
        d.host.openAnswers.push_back(choose(file));
        d.form.Toolbar1->click(MainButton::Open);
    }
};

}  // namespace

TEST_F(OpenTest, TheBusyPointerShowsOnlyWhileAPictureLoads) {
    d.host.onMsgBox = [&](const HeadlessHost::MsgBoxRecord& box) {
        EXPECT_FALSE(d.host.busy()) << "busy during the message " << box.text;
    };
    open(good);
    EXPECT_EQ(d.host.busyChanges, (std::vector<bool>{true, false}));

    // Invalid, then cancelled in the dialog that opens again; then too large.
    d.host.busyChanges.clear();
    open(bad);
    open(huge);
    ASSERT_EQ(d.host.msgBoxes.size(), 2u);
    EXPECT_EQ(d.host.busyChanges, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(d.host.busy());

    // A cancelled dialog loads nothing.
    d.host.busyChanges.clear();
    d.form.Toolbar1->click(MainButton::Open);
    EXPECT_TRUE(d.host.busyChanges.empty());
}

TEST_F(OpenTest, APictureTooLargeToHoldSaysSoAndKeepsThePictureShownBefore) {
    open(good);
    const std::vector<uint32_t> shown = d.pixels();
    open(huge);
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_EQ(d.host.msgBoxes[0].text, hugeMessage);
    EXPECT_EQ(d.host.msgBoxes[0].style, 16);
    EXPECT_EQ(d.host.dialogs.size(), 2u) << "the dialog opened again";
    EXPECT_EQ(d.form.LoadDialog->FileName, good);
    EXPECT_EQ(d.state().PictureFile, good);
    EXPECT_EQ(d.form.Check1->Value(), 1);
    EXPECT_EQ(d.pixels(), shown);
}

TEST_F(OpenTest, APictureTooLargeToHoldWithNoneBeforeLeavesNone) {
    // Checking the switch with no picture opens the dialog.
    d.host.openAnswers.push_back(choose(huge));
    d.form.Check1->setValue(1);
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_EQ(d.host.msgBoxes[0].text, hugeMessage);
    EXPECT_EQ(d.host.dialogs.size(), 1u);
    EXPECT_EQ(d.form.Check1->Value(), 0);
    EXPECT_EQ(d.form.LoadDialog->FileName, "");
    EXPECT_EQ(d.state().PictureFile, "");
}
