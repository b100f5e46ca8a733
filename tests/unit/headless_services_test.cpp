// The headless host's services: screen metrics, message boxes, clipboard,
// the taskbar and the end of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

TEST(HeadlessScreenTest, AnySizeAndDensity) {
    HeadlessHost host(799, 600);
    // No density is given to the constructor, so this also fixes the default of 15 twips per
    // pixel: 799 pixels are 11985 twips and must divide back to 799 exactly.
    EXPECT_EQ(host.screen().widthTwips, 799 * 15);
    EXPECT_EQ(host.screen().widthPixels(), 799);
    host.setScreen(1920, 1080, 12);
    EXPECT_EQ(host.screen().heightTwips, 1080 * 12);
    EXPECT_EQ(host.screen().twipsPerPixelY, 12);
    EXPECT_EQ(host.screen().heightPixels(), 1080);
}

TEST(HeadlessMsgBoxTest, ScriptedAnswersThenTheFirstButtonOfTheStyle) {
    HeadlessHost host;
    // A scripted answer is used up by the first box. The boxes after it find none left and fall
    // back to the default of their style.
    host.msgBoxAnswers = {MsgBoxResult::No};
    // 36 is YesNo (4) plus Question (32). Its default would be Yes, so getting No proves that the
    // script was followed.
    EXPECT_EQ(host.msgBox("是否放弃当前作业退出？", 36, ""), MsgBoxResult::No);
    struct Case {
        int style, answer;
    } defaults[] = {
        {MsgBoxStyle::OKOnly + MsgBoxStyle::Critical, MsgBoxResult::OK},
        {MsgBoxStyle::OKCancel, MsgBoxResult::OK},
        {MsgBoxStyle::AbortRetryIgnore, MsgBoxResult::Abort},
        {MsgBoxStyle::YesNoCancel + MsgBoxStyle::Question, MsgBoxResult::Yes},
        {MsgBoxStyle::YesNo + MsgBoxStyle::Question, MsgBoxResult::Yes},
        {MsgBoxStyle::RetryCancel + MsgBoxStyle::Exclamation, MsgBoxResult::Retry},
    };
    for (const auto& c : defaults) EXPECT_EQ(host.msgBox("x", c.style, "T"), c.answer) << c.style;
    // One scripted box and six defaults: each call is recorded, whichever way it was answered.
    ASSERT_EQ(host.msgBoxes.size(), 7u);
    EXPECT_EQ(host.msgBoxes[0].text, "是否放弃当前作业退出？");
    EXPECT_EQ(host.msgBoxes[0].style, 36);
    EXPECT_EQ(host.msgBoxes[0].title, "Framlet") << "no title: the application's title";
    EXPECT_EQ(host.msgBoxes[1].title, "T");
}

TEST(HeadlessMsgBoxTest, MsgBoxHelperDefaultsToOkAndTheAppTitle) {
    HeadlessHost host;
    std::string seenWhileUp;
    // The hook runs before MsgBox returns, which lets a test look at the state while the box is
    // up.
    host.onMsgBox = [&](const HeadlessHost::MsgBoxRecord& r) { seenWhileUp = r.text; };
    EXPECT_EQ(host.MsgBox("只能输入数字！", 48), MsgBoxResult::OK);
    EXPECT_EQ(seenWhileUp, "只能输入数字！");
    EXPECT_EQ(host.msgBoxes.back().title, "Framlet");
}

TEST(HeadlessClipboardTest, ClearSetAndInjectedFailure) {
    HeadlessHost host;
    EXPECT_TRUE(host.clipboardClear());
    EXPECT_TRUE(host.clipboardSetText("Dim Pts(2) As POINTAPI\r\n"));
    EXPECT_EQ(host.clipboardText, "Dim Pts(2) As POINTAPI\r\n");
    // The failure is switched on after a successful write, so there is a text that a failing clear
    // or set could wrongly destroy.
    host.clipboardFails = true;
    EXPECT_FALSE(host.clipboardClear());
    EXPECT_FALSE(host.clipboardSetText("other"));
    EXPECT_EQ(host.clipboardText, "Dim Pts(2) As POINTAPI\r\n") << "a failed call changes nothing";
    host.clipboardFails = false;
    EXPECT_TRUE(host.clipboardClear());
    EXPECT_EQ(host.clipboardText, "");
}

TEST(HeadlessTaskbarTest, RestoringTheRestoreWindowEndsThePreview) {
    // The preview's restore window: shown minimised with a taskbar button;
    // its second Resize (the user's restore) hands control back.
    HeadlessHost host;
    Form designer(host, "Form1");
    designer.showInTaskbar = false;
    Form restore(host, "Form2");
    restore.initialState = WindowState::Minimized;
    int resizeCount = 0;
    bool returned = false;
    restore.OnLoad = [&] { resizeCount = 0; };
    // Showing the window minimised raises the first Resize, so a count of 1 must not end the
    // preview. The count reaches 2 with the restore, and that sets the flag.
    restore.OnResize = [&] {
        ++resizeCount;
        designer.Show();
        if (resizeCount > 1) returned = true;
    };
    // The designer is shown first and would lie behind the restore window, so finding it at the
    // back of shownForms below proves that Resize raised it.
    designer.Show();
    restore.Show();
    EXPECT_TRUE(host.inTaskbar(restore));
    // It is shown, yet showInTaskbar is false, so it gets no button.
    EXPECT_FALSE(host.inTaskbar(designer));
    EXPECT_FALSE(returned);
    EXPECT_EQ(host.shownForms().back(), &designer) << "brought to the front by the first Resize";
    host.restoreFromTaskbar(restore);
    EXPECT_TRUE(returned);
    EXPECT_FALSE(host.inTaskbar(restore));
    // A form that was never shown has no taskbar button to restore from, and the host reports that
    // as a logic error.
    Form neverShown(host, "Form3");
    EXPECT_THROW(host.restoreFromTaskbar(neverShown), std::logic_error);
}

TEST(HeadlessEndTest, EndClosesEveryWindow) {
    HeadlessHost host;
    Form a(host, "Form1"), b(host, "Demo");
    a.Show();
    b.Show();
    EXPECT_FALSE(host.ended());
    // Neither form is unloaded by the test, so the empty list afterwards is the work of endProgram
    // alone.
    host.endProgram();
    EXPECT_TRUE(host.ended());
    EXPECT_TRUE(host.shownForms().empty());
}
