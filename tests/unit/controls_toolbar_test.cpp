// Toolbar buttons: 1-based, clicks by image key, disabled/hidden/separator/
// placeholder buttons silent, check buttons toggling themselves first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Toolbar.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

// Clicks a toolbar on a headless host and checks what its ButtonClick handler receives, then its
// layout, its errors and its role as a container. Before each test SetUp adds the same eight
// buttons and installs a handler that appends one string to clicks for every click raised, so the
// tests read that list to see which clicks got through. Tests name buttons by the numbers written
// beside the add calls, so a button inserted there shifts all those after it.
struct ToolbarFixture : ::testing::Test {
    HeadlessHost host;
    Form form{host, "Form1"};
    Toolbar& bar = form.add<Toolbar>(nullptr, "Toolbar1");
    std::vector<std::string> clicks;

    void SetUp() override {
        bar.add(ButtonStyle::Separator);                        // 1
        bar.add(ButtonStyle::Default, "Open", "装入图像");      // 2
        bar.add(ButtonStyle::Placeholder, {}, {}, 50);          // 3
        bar.add(ButtonStyle::Default, "Preview", "预览生成的窗体");  // 4
        bar.add(ButtonStyle::Check, "Line", "画线条工具");      // 5
        bar.add(ButtonStyle::Check, "FreeHand", "自由手画工具");  // 6
        bar.add(ButtonStyle::Placeholder, {}, {}, 0);           // 7
        bar.add(ButtonStyle::Default, "Exit", "退出");          // 8
        bar.ButtonClick = [&](ToolbarButton& b) {
            // An entry reads key#index=value; a check button 5 that has just gone down gives
            // Line#5=1.
            clicks.push_back(b.Image() + "#" + std::to_string(b.Index()) + "=" + std::to_string(b.Value()));
        };
    }
};

}  // namespace

TEST_F(ToolbarFixture, ClickPassesTheButtonWithItsImageKey) {
    bar.click(2);
    bar.click(8);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Open#2=0", "Exit#8=0"}));
    EXPECT_EQ(bar.Buttons(4).ToolTipText(), "预览生成的窗体");
    EXPECT_EQ(bar.count(), 8);
}

TEST_F(ToolbarFixture, SilentButtons) {
    bar.Buttons(4).setEnabled(false);
    bar.Buttons(2).setVisible(false);
    // Each is silent for its own reason: 1 is a separator, 3 and 7 are placeholders, 2 is hidden
    // and 4 is disabled.
    for (int i : {1, 2, 3, 4, 7}) bar.click(i);
    EXPECT_TRUE(clicks.empty());
    bar.Buttons(4).setEnabled(true);
    bar.click(4);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Preview#4=0"}));
}

TEST_F(ToolbarFixture, CheckButtonTogglesItsOwnValueBeforeButtonClick) {
    bar.click(5);
    bar.click(5);
    // The value is read inside the handler, so a toggle made after it would give 0 and then 1
    // instead.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Line#5=1", "Line#5=0"}));
    // Setting the value from code raises nothing; a disabled check button
    // does not toggle.
    bar.Buttons(6).setValue(1);
    // The value is 1 before the button is disabled, so a toggle would show as 0.
    bar.Buttons(6).setEnabled(false);
    bar.click(6);
    EXPECT_EQ(bar.Buttons(6).Value(), 1);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ToolbarFixture, HandlerPressingTheToolButtonsExplicitly) {
    // The tool selectors press exactly the current tool's button from inside
    // ButtonClick, overriding the toggle.
    bar.ButtonClick = [&](ToolbarButton& b) {
        // Each click writes both buttons, so pressing one tool releases the other.
        bar.Buttons(5).setValue(b.Image() == "Line" ? 1 : 0);
        bar.Buttons(6).setValue(b.Image() == "FreeHand" ? 1 : 0);
    };
    bar.click(5);
    bar.click(5);  // toggled off, then pressed again by the handler
    EXPECT_EQ(bar.Buttons(5).Value(), 1);
    bar.click(6);
    EXPECT_EQ(bar.Buttons(5).Value(), 0);
    EXPECT_EQ(bar.Buttons(6).Value(), 1);
}

TEST_F(ToolbarFixture, IndexOutOfRangeAndBadValuesAreRuntimeErrors) {
    // With eight buttons the nearest indexes out of range are 0 and 9.
    for (int bad : {0, -1, 9}) {
        try {
            bar.Buttons(bad);
            ADD_FAILURE() << bad;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), ErrorNumber::IndexOutOfBounds);
        }
    }
    EXPECT_THROW(bar.Buttons(5).setValue(2), RuntimeError);
}

TEST_F(ToolbarFixture, DisabledOrHiddenToolbarRaisesNothing) {
    bar.setEnabled(false);
    bar.click(2);
    // Enabled again, so that the second click is stopped by the hiding alone.
    bar.setEnabled(true);
    bar.setVisible(false);
    bar.click(2);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ToolbarFixture, LayoutSkipsHiddenButtonsAndFindsButtonsByX) {
    // margin 2 | sep 8 | Open 31 | placeholder 50 | Preview 31 | Line 31 | FreeHand 31 | sep 8 | Exit 31
    const int lefts[] = {2, 10, 41, 91, 122, 153, 184, 192};
    // Each left edge is the one before plus that button's width: 2 + 8 = 10, 10 + 31 = 41, 41 + 50
    // = 91.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(bar.buttonLeft(i), lefts[i - 1]) << i;
    EXPECT_EQ(bar.buttonWidth(3), 50);
    EXPECT_EQ(bar.buttonWidth(7), Toolbar::kSeparatorWidth);  // placeholder 0
    // 0 means no button; x = 1 lies in the left margin.
    EXPECT_EQ(bar.buttonAt(1), 0);
    EXPECT_EQ(bar.buttonAt(105), 4);
    EXPECT_EQ(bar.buttonAt(122), 5);
    EXPECT_EQ(bar.buttonAt(222), 8);
    // Exit starts at 192 and is 31 wide, so 222 is its last pixel.
    EXPECT_EQ(bar.buttonAt(223), 0);
    bar.Buttons(2).setVisible(false);
    EXPECT_EQ(bar.buttonWidth(2), 0);
    // Without Open's 31 pixels Preview moves from 91 to 60 and the placeholder starts at 10, so x
    // = 12 now hits button 3.
    EXPECT_EQ(bar.buttonLeft(4), 60);
    EXPECT_EQ(bar.buttonAt(12), 3);
}

TEST_F(ToolbarFixture, HostedControlsAreChildrenInTwipsOfTheToolbar) {
    auto& check = form.add<CheckBox>(&bar, "Check1");
    check.Move(675, 0, 660, 495);
    ASSERT_EQ(bar.children().size(), 1u);
    EXPECT_EQ(bar.children()[0], &check);
    EXPECT_EQ(check.container(), &bar);
    // Hiding the toolbar hides what it hosts.
    bar.setVisible(false);
    // The child's own flag stays set; its effective visibility also depends on the toolbar.
    EXPECT_TRUE(check.Visible());
    EXPECT_FALSE(check.effectivelyVisible());
}

TEST_F(ToolbarFixture, PointerEventsReachTheHandlerWithTwips) {
    std::vector<float> xs;
    bar.MouseMove = [&](int button, int shift, float x, float y) { xs.push_back(x); };
    bar.raiseMouseMove(0, 0, 1500.0f, 15.0f);
    EXPECT_EQ(xs, (std::vector<float>{1500.0f}));
}
