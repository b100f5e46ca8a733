// Key dispatch: key preview first (and its power to swallow a key), then the
// focused control, then Enter and Esc on the default and cancel buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Frame.h"
#include "platform/controls/TextBox.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

// Every handler writes to one log, so a single comparison shows who received a key and in which
// order. The host is declared before the form because the form is constructed with it, and the
// controls follow because the form creates them.
struct KeysFixture : ::testing::Test {
    HeadlessHost host;
    Form form{host, "Form3"};
    TextBox& text = form.add<TextBox>(nullptr, "Text1");
    CommandButton& ok = form.add<CommandButton>(nullptr, "Command1");
    CommandButton& cancel = form.add<CommandButton>(nullptr, "Command2");
    std::vector<std::string> log;

    void SetUp() override {
        ok.setDefault(true);
        cancel.setCancel(true);
        ok.Click = [&] { log.push_back("OK"); };
        cancel.Click = [&] { log.push_back("Cancel"); };
        text.KeyDown = [&](int& key, int shift) { log.push_back("Text1 " + std::to_string(key)); };
        form.OnKeyDown = [&](int& key, int shift) { log.push_back("Form " + std::to_string(key)); };
        form.Show();
        // Each test starts with the focus on Text1, so a key has a control to go to unless the
        // test changes that.
        text.SetFocus();
    }
};

}  // namespace

// The entries show the full route of each key. 'L' (76) ends at Text1, while Enter (13) and Esc
// (27) go on to the default and the cancel button after Text1 has seen them.
TEST_F(KeysFixture, PreviewSeesEveryKeyBeforeTheFocusedControl) {
    form.keyPreview = true;
    form.dispatchKeyDown('L', 0);
    form.dispatchKeyDown(Key::Return, 0);
    form.dispatchKeyDown(Key::Escape, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Form 76", "Text1 76", "Form 13", "Text1 13", "OK", "Form 27",
                                             "Text1 27", "Cancel"}));
}

// With preview off, 'A' (65) reaches Text1 and skips the form. Once the focus is cleared, 'B' (66)
// has no control to go to and the form hears it.
TEST_F(KeysFixture, WithoutPreviewTheFormHearsKeysOnlyWhenNothingHasFocus) {
    form.dispatchKeyDown('A', 0);
    form.setFocus(nullptr);
    form.dispatchKeyDown('B', 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Text1 65", "Form 66"}));
}

// The code is passed by reference, so a handler can clear it at either stage. The form clears
// Enter before Text1 sees it, and Text1 clears Esc after the form has let it through. In neither
// case is a button pressed.
TEST_F(KeysFixture, SettingTheCodeToZeroSwallowsTheKey) {
    form.keyPreview = true;
    form.OnKeyDown = [&](int& key, int) {
        log.push_back("Form " + std::to_string(key));
        if (key == Key::Return) key = 0;
    };
    form.dispatchKeyDown(Key::Return, 0);
    text.KeyDown = [&](int& key, int) {
        log.push_back("Text1 " + std::to_string(key));
        key = 0;
    };
    form.dispatchKeyDown(Key::Escape, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Form 13", "Form 27", "Text1 27"}));
}

TEST_F(KeysFixture, HandlerSeesTheModifierState) {
    form.keyPreview = true;
    // No modifier state is -1, so the final value also proves that the handler ran. The two
    // modifier bits combine to 3.
    int seenShift = -1;
    form.OnKeyDown = [&](int&, int shift) { seenShift = shift; };
    form.dispatchKeyDown('C', Shift::Ctrl | Shift::ShiftKey);
    EXPECT_EQ(seenShift, 3);
}

// With both key handlers removed, only a button click could write to the log, so an empty log
// means that neither button was pressed.
TEST_F(KeysFixture, HiddenOrDisabledRoleButtonsAreNotPressed) {
    text.KeyDown = nullptr;
    form.OnKeyDown = nullptr;
    ok.setVisible(false);
    cancel.setEnabled(false);
    form.dispatchKeyDown(Key::Return, 0);
    form.dispatchKeyDown(Key::Escape, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(KeysFixture, OneButtonMayBeDefaultAndCancel) {
    // The help window's only button closes it with Enter and with Esc.
    ok.setCancel(true);
    text.KeyDown = nullptr;
    form.OnKeyDown = nullptr;
    form.dispatchKeyDown(Key::Return, 0);
    form.dispatchKeyDown(Key::Escape, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"OK", "OK"}));
}

// The focused button wins over the default one: ok still has the default role but is not pressed.
TEST_F(KeysFixture, EnterOnAFocusedButtonPressesThatButton) {
    text.KeyDown = nullptr;
    form.OnKeyDown = nullptr;
    cancel.SetFocus();
    form.dispatchKeyDown(Key::Return, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Cancel"}));
}

// The check box itself stays enabled, but its disabled frame is enough to refuse it the focus. The
// refused call leaves the focus on Text1.
TEST_F(KeysFixture, FocusGoesOnlyToControlsThatCanTakeIt) {
    auto& frame = form.add<Frame>(nullptr, "Frame1");
    auto& check = form.add<CheckBox>(&frame, "Check1");
    frame.setEnabled(false);
    check.SetFocus();
    EXPECT_EQ(form.focused(), &text);
    frame.setEnabled(true);
    check.SetFocus();
    EXPECT_EQ(form.focused(), &check);
}

// The form goes away in the middle of its own dispatch. The key must then reach neither Text1 nor
// the default button, both of which would write to the log.
TEST_F(KeysFixture, KeyHandlerThatUnloadsTheFormStopsTheDispatch) {
    form.keyPreview = true;
    form.OnKeyDown = [&](int&, int) { form.Unload(); };
    form.dispatchKeyDown(Key::Return, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(form.loaded());
}
