// Picture boxes and images sizing to their pictures, stacking order, command
// button roles, lines, and the common dialog's results and errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/LineControl.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

Picture solid(int w, int h) { return Picture(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFF102030)); }

// Turns a list of children into names, so a stacking order can be compared and printed as text.
std::vector<std::string> names(const std::vector<Control*>& controls) {
    std::vector<std::string> out;
    for (Control* c : controls) out.push_back(c->name());
    return out;
}

}  // namespace

// Pixels are converted with the host's twips per pixel, so 71 pixels are 1065 twips at 15 and 852
// at 12. Running both values catches a scale fixed in the code.
TEST(PictureBoxTest, AutoSizeTakesThePictureSizeInTwipsOfTheHostScreen) {
    for (int tpp : {15, 12}) {
        HeadlessHost host(800, 600, tpp);
        Form form(host, "Form1");
        auto& box = form.add<PictureBox>(nullptr, "Picture1");
        box.Move(30, 45, 100, 100);
        box.setPicture(solid(71, 42));
        EXPECT_EQ(box.Width(), 100) << "no AutoSize: size kept";
        // Switching AutoSize on resizes to the picture already held, without waiting for the next
        // one.
        box.setAutoSize(true);
        EXPECT_EQ(box.Width(), 71 * tpp);
        EXPECT_EQ(box.Height(), 42 * tpp);
        // Only the size follows the picture; the position from Move stays.
        EXPECT_EQ(box.Left(), 30);
        // With AutoSize on, a smaller picture shrinks the box too.
        box.setPicture(solid(3, 5));
        EXPECT_EQ(box.Width(), 3 * tpp);
        EXPECT_EQ(box.Height(), 5 * tpp);
        box.setPicture(Picture());  // an empty picture leaves the size alone
        EXPECT_EQ(box.Width(), 3 * tpp);
        EXPECT_TRUE(box.picture().isEmpty());
    }
}

// An image follows its picture without being asked to, where a picture box needs AutoSize. The
// default host uses 15 twips per pixel: 71 * 15 = 1065 and 42 * 15 = 630.
TEST(ImageTest, WithoutStretchTakesThePictureSize) {
    HeadlessHost host;
    Form form(host, "frmAbout");
    auto& image = form.add<Image>(nullptr, "Image1");
    image.Move(480, 360, 10, 10);
    image.setPicture(solid(71, 42));
    EXPECT_EQ(image.Width(), 1065);
    EXPECT_EQ(image.Height(), 630);
    // From here the frame keeps its size, and the 8 x 8 picture does not change the 300 set by
    // Move.
    image.setStretch(true);
    image.Move(480, 360, 300, 300);
    image.setPicture(solid(8, 8));
    EXPECT_EQ(image.Width(), 300);
}

// Children are listed from back to front, so the topmost comes last and a new control starts on
// top. Raising one moves it to the end of its own container's list.
TEST(ZOrderTest, RaisesInsideTheContainerOnly) {
    HeadlessHost host;
    Form form(host, "frmAbout");
    auto& viewport = form.add<PictureBox>(nullptr, "Picture1");
    form.add<PictureBox>(&viewport, "Picture3");
    form.add<PictureBox>(&viewport, "Picture4");
    auto& vscroll = form.add<ScrollBar>(&viewport, "VScroll1", true);
    form.add<PictureBox>(&viewport, "Picture2");
    auto& label = form.add<Label>(nullptr, "Label3");
    EXPECT_EQ(names(viewport.children()), (std::vector<std::string>{"Picture3", "Picture4", "VScroll1", "Picture2"}));
    vscroll.ZOrderTop();
    EXPECT_EQ(names(viewport.children()), (std::vector<std::string>{"Picture3", "Picture4", "Picture2", "VScroll1"}));
    // Raising the scroll bar inside the viewport leaves the form's own list as it was.
    EXPECT_EQ(names(form.children()), (std::vector<std::string>{"Picture1", "Label3"}));
    viewport.ZOrderTop();
    EXPECT_EQ(names(form.children()), (std::vector<std::string>{"Label3", "Picture1"}));
    label.ZOrderTop();
    EXPECT_EQ(names(form.children()), (std::vector<std::string>{"Picture1", "Label3"}));
}

// Giving one button the default role takes it from the button that had it, whichever was set
// first.
TEST(CommandButtonTest, OneDefaultAndOneCancelPerForm) {
    HeadlessHost host;
    Form form(host, "Form3");
    auto& ok = form.add<CommandButton>(nullptr, "Command1");
    auto& cancel = form.add<CommandButton>(nullptr, "Command2");
    ok.setDefault(true);
    cancel.setDefault(true);
    EXPECT_FALSE(ok.Default());
    EXPECT_TRUE(cancel.Default());
    ok.setDefault(true);
    // Taking the Cancel role does not cost the button its default role.
    ok.setCancel(true);  // one button may hold both roles
    EXPECT_TRUE(ok.Default());
    EXPECT_TRUE(ok.Cancel());
    EXPECT_FALSE(cancel.Default());
}

// Of the four presses only the first counts. The others meet a disabled button, a disabled
// container and a hidden button.
TEST(CommandButtonTest, PressRaisesClickOnlyWhenItCanBeOperated) {
    HeadlessHost host;
    Form form(host, "Form1");
    auto& frame = form.add<PictureBox>(nullptr, "Picture1");
    auto& button = form.add<CommandButton>(&frame, "Command1");
    int clicks = 0;
    button.Click = [&] { ++clicks; };
    button.press();
    button.setEnabled(false);
    button.press();
    button.setEnabled(true);
    // The button itself is enabled here; the disabled container alone is enough to block the
    // press.
    frame.setEnabled(false);
    button.press();
    frame.setEnabled(true);
    button.setVisible(false);
    button.press();
    EXPECT_EQ(clicks, 1);
}

TEST(LineControlTest, BoundingBoxFollowsThePoints) {
    HeadlessHost host;
    Form form(host, "frmAbout");
    auto& line = form.add<LineControl>(nullptr, "Line1");
    // Coordinates may be negative: the width is 6000-(-90) = 6090, and a horizontal line has
    // height 0.
    line.setPoints(-90, 1065, 6000, 1065);
    EXPECT_EQ(line.Left(), -90);
    EXPECT_EQ(line.Top(), 1065);
    EXPECT_EQ(line.Width(), 6090);
    EXPECT_EQ(line.Height(), 0);
    // The end point lies left of the start, so Left is the smaller X, 2520, and the width is
    // 2640-2520 = 120. X1 still gives 2640, which means the points are not swapped.
    line.setPoints(2640, 1560, 2520, 2040);
    EXPECT_EQ(line.Left(), 2520);
    EXPECT_EQ(line.Width(), 120);
    EXPECT_EQ(line.X1(), 2640);
    line.setBorderWidth(2);
    EXPECT_EQ(line.BorderWidth(), 2);
}

namespace {
// The headless host answers dialogs from its queues and records each one shown in host.dialogs.
struct DialogFixture : ::testing::Test {
    HeadlessHost host;
    Form form{host, "Form1"};
    CommonDialog& dialog = form.add<CommonDialog>(nullptr, "LoadDialog");
};
}  // namespace

// No answers are queued, which the host treats as Cancel. The three dialogs all report it with the
// same error number, and neither the file name nor the colour may change.
TEST_F(DialogFixture, CancelledDialogReachesTheCallerAsTheDistinctError) {
    dialog.FileName = "C:\\old.bmp";
    // Pointers to members let one loop body run the three dialogs, in the order in which the
    // records are checked below.
    for (auto show : {&CommonDialog::ShowOpen, &CommonDialog::ShowSave, &CommonDialog::ShowColor}) {
        try {
            (dialog.*show)();
            // Reached when the call returns normally; without it, a dialog that failed to throw
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), ErrorNumber::DialogCancelled);
        }
    }
    EXPECT_EQ(dialog.FileName, "C:\\old.bmp");
    EXPECT_EQ(dialog.color, 0u);
    ASSERT_EQ(host.dialogs.size(), 3u);
    EXPECT_EQ(host.dialogs[0].kind, "open");
    EXPECT_EQ(host.dialogs[1].kind, "save");
    EXPECT_EQ(host.dialogs[2].kind, "color");
}

TEST_F(DialogFixture, AnswersFillTheFieldsAndFieldsStayForTheNextUse) {
    dialog.Filter = "位图文件(*.BMP *.DIB)|*.bmp;*.dib";
    dialog.Flags = 4102;
    // An answer holds whether the user accepted, the file name and the colour. Open and colour
    // dialogs draw on separate queues, and an answer is used up once given.
    host.openAnswers.push_back({true, "/tmp/a.bmp", 0});
    host.colorAnswers.push_back({true, "", 0x00FF8080});
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName, "/tmp/a.bmp");
    dialog.ShowColor();
    EXPECT_EQ(dialog.color, 0x00FF8080u);
    EXPECT_THROW(dialog.ShowOpen(), RuntimeError);  // queue empty: Cancel
    EXPECT_EQ(dialog.FileName, "/tmp/a.bmp");
    // The cancelled third dialog is recorded as well, so its record shows which fields were handed
    // to the host.
    ASSERT_EQ(host.dialogs.size(), 3u);
    EXPECT_EQ(host.dialogs[2].fileName, "/tmp/a.bmp");  // shown with the last choice
    EXPECT_EQ(host.dialogs[2].filter, dialog.Filter);
    EXPECT_EQ(host.dialogs[2].flags, 4102);
}

// Errors on Cancel are the default, as the tests above rely on; with them off, a caller can notice
// a cancel only by the unchanged fields.
TEST_F(DialogFixture, WithoutCancelErrorACancelReturnsQuietly) {
    dialog.CancelError = false;
    dialog.FileName = "keep";
    EXPECT_NO_THROW(dialog.ShowSave());
    EXPECT_EQ(dialog.FileName, "keep");
}

// A dialog made outside a form has no host to show it, and that must surface as the RuntimeError
// callers already catch.
TEST(DialogTest, DialogOnNoFormIsAnErrorNotACrash) {
    CommonDialog loose("SaveDialog");
    EXPECT_THROW(loose.ShowSave(), RuntimeError);
}
