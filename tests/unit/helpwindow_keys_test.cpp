// Scrolling the help window: the two scroll bars move the page and the
// shortcut panel, and the window's eight keys set the bars and are consumed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/HelpWindow.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

// Checks the help window through its live controls: the vertical bar sets Picture2's Top to minus
// its value, and the horizontal bar sets Picture3's Left to its value less 5760. The fixture shows
// the window before each test runs. The tests then move the bars directly or send keys through the
// window, and read back the values and positions. The last test gives a scroll bar the focus to
// see which keys still get through to it.
struct HelpKeysFixture : ::testing::Test {
    HeadlessHost host;
    HelpWindow help{host, {}};

    void SetUp() override {
        help.Show();
        ASSERT_TRUE(help.loaded());
    }
};

}  // namespace

TEST_F(HelpKeysFixture, ScrollBarsMoveThePageAndTheShortcutPanel) {
    // The small step is 60 and the large one 120, so the value goes 0, 60, 180 and the page's Top
    // mirrors it with a minus sign.
    help.VScroll1->scrollBy(1, false);
    EXPECT_EQ(help.VScroll1->Value(), 60);
    EXPECT_EQ(help.Picture2->Top(), -60);
    EXPECT_EQ(help.Picture2->Left(), -30);
    help.VScroll1->scrollBy(1, true);
    EXPECT_EQ(help.Picture2->Top(), -180);
    // Back at the top the page's top edge shows, unlike after Load.
    help.VScroll1->setValue(0);
    EXPECT_EQ(help.Picture2->Top(), 0);
    EXPECT_EQ(help.Picture2->Left(), -30);

    help.HScroll1->scrollBy(1, true);
    // The large step of this bar is 60. Left grows with the value, from -5760 at 0 to -30 at the
    // Max of 5730.
    EXPECT_EQ(help.Picture3->Left(), 60 - 5760);
    help.HScroll1->setValue(help.HScroll1->Max());
    EXPECT_EQ(help.Picture3->Left(), -30);
    help.HScroll1->setValue(0);
    EXPECT_EQ(help.Picture3->Left(), -5760);
}

TEST_F(HelpKeysFixture, KeysSetTheScrollBars) {
    struct Case {
        const char* what;
        int key;
        bool vertical;
        int from, to;
    };
    // The arrows step by 150 across and 120 down and stop at the ends: 5700 + 150 would be 5850
    // but gives 5730. The other four keys jump to an end from wherever the bar stands.
    const Case cases[] = {
        {"Right near the end", Key::Right, false, 5700, 5730},
        {"Right", Key::Right, false, 0, 150},
        {"Right at the end", Key::Right, false, 5730, 5730},
        {"Left near the start", Key::Left, false, 100, 0},
        {"Left to exactly 0", Key::Left, false, 150, 0},
        {"Left", Key::Left, false, 300, 150},
        {"Up near the top", Key::Up, true, 120, 0},
        {"Up", Key::Up, true, 240, 120},
        {"Down near the end", Key::Down, true, 3200, 3225},
        {"Down", Key::Down, true, 0, 120},
        {"Down to exactly the end", Key::Down, true, 3105, 3225},
        {"Page Down", Key::PageDown, true, 700, 3225},
        {"Page Up", Key::PageUp, true, 700, 0},
        {"End", Key::End, false, 40, 5730},
        {"Home", Key::Home, false, 4000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollBar* bar = c.vertical ? help.VScroll1 : help.HScroll1;
        ScrollBar* other = c.vertical ? help.HScroll1 : help.VScroll1;
        bar->setValue(c.from);
        // 90 is not an end of either bar, so a key that also moved the wrong bar would show.
        other->setValue(90);
        help.dispatchKeyDown(c.key, 0);
        EXPECT_EQ(bar->Value(), c.to);
        EXPECT_EQ(other->Value(), 90);
        if (c.vertical)
            EXPECT_EQ(help.Picture2->Top(), -c.to);
        else
            EXPECT_EQ(help.Picture3->Left(), c.to - 5760);
    }
}

// A focused scroll bar would scroll once more on the same key.
TEST_F(HelpKeysFixture, TheEightKeysNeverReachTheFocusedControl) {
    std::vector<int> reached;
    help.VScroll1->KeyDown = [&](int& code, int) { reached.push_back(code); };
    help.VScroll1->SetFocus();
    ASSERT_EQ(help.focused(), help.VScroll1);
    for (int key : {Key::PageUp, Key::PageDown, Key::End, Key::Home, Key::Left, Key::Up, Key::Right, Key::Down}) {
        help.dispatchKeyDown(key, 0);
        help.dispatchKeyDown(key, Shift::Ctrl);
    }
    EXPECT_TRUE(reached.empty());
    // Other keys must still arrive, or the empty list above could simply mean that the handler is
    // never called.
    help.dispatchKeyDown('A', 0);
    help.dispatchKeyDown(Key::Tab, 0);
    EXPECT_EQ(reached, (std::vector<int>{'A', Key::Tab}));
    EXPECT_TRUE(help.loaded());
}
