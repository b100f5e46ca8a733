// Spin buttons: ranges, steps, counting from the buddy's text, the order of
// the buddy's Change, Change and DownClick, and a spin button of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/Numeric.h"
#include "platform/controls/SpinButton.h"
#include "platform/controls/TextBox.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

struct SpinFixture : ::testing::Test {
    HeadlessHost host;
    Form form{host, "Form1"};
    TextBox& text = form.add<TextBox>(nullptr, "Text1");
    SpinButton& spin = form.add<SpinButton>(nullptr, "UpDown1");
    std::vector<std::string> log;

    void wire() {
        text.Change = [&] { log.push_back("Text " + text.Text()); };
        spin.Change = [&] { log.push_back("Change " + std::to_string(spin.Value())); };
        spin.UpClick = [&] { log.push_back("Up"); };
        spin.DownClick = [&] { log.push_back("Down"); };
    }
};

}  // namespace

TEST_F(SpinFixture, BuddyCountsFromTheTypedNumberWithinTheRange) {
    spin.setRange(-600, 600);
    text.setText("10");
    spin.attach(&text);
    wire();

    spin.clickUp();
    EXPECT_EQ(log, (std::vector<std::string>{"Text 11", "Change 11", "Up"}));

    struct Case {
        const char* typed;
        bool up;
        const char* expected;
    } cases[] = {
        {"599", true, "600"},   {"600", true, "600"},  {"1000", true, "600"},  // stops at the range's end
        {"-600", false, "-600"}, {"-999", false, "-600"}, {"abc", true, "1"},  // no number reads 0
        {"  42xyz", false, "41"}, {"3.5", true, "5"},                             // 3.5 rounds to 4 (even)
    };
    for (const auto& c : cases) {
        text.setText(c.typed);
        c.up ? spin.clickUp() : spin.clickDown();
        EXPECT_EQ(text.Text(), c.expected) << c.typed;
        EXPECT_EQ(spin.Value(), std::stoi(c.expected)) << c.typed;
    }
}

TEST_F(SpinFixture, NoChangeAtTheEndOfTheRangeButTheArrowEventStillRuns) {
    spin.setRange(-600, 600);
    spin.attach(&text);
    text.setText("600");
    wire();
    spin.clickUp();
    EXPECT_EQ(log, (std::vector<std::string>{"Up"}));
}

TEST_F(SpinFixture, BuddyChangeHandlerClampsAndTheSpinnerFollowsOnTheNextClick) {
    // The offset field's handler sees the spin value written into it.
    spin.setRange(-999, 1000);
    spin.attach(&text);
    text.setText("999");
    text.Change = [&] {
        if (Val(text.Text()) > 1000) text.setText("1000");
        log.push_back("Text " + text.Text());
    };
    spin.clickUp();
    spin.clickUp();
    EXPECT_EQ(text.Text(), "1000");
    EXPECT_EQ(log, (std::vector<std::string>{"Text 1000"}));
}

TEST_F(SpinFixture, WithoutBuddyKeepsItsOwnValue) {
    // The sides spinner of the arc dialog: range 2..200, value 3; its
    // handlers copy the value into a text box that the user may also type
    // into, and the arrows count from the spinner's own value regardless.
    spin.setRange(2, 200);
    spin.setValue(3);
    wire();
    text.Change = nullptr;
    spin.Change = [&] {
        log.push_back("Change " + std::to_string(spin.Value()));
        text.setText(std::to_string(spin.Value()));
    };

    spin.clickDown();
    EXPECT_EQ(log, (std::vector<std::string>{"Change 2", "Down"}));
    log.clear();
    spin.clickDown();  // at the bottom: DownClick without Change
    EXPECT_EQ(log, (std::vector<std::string>{"Down"}));
    text.setText("150");
    log.clear();
    spin.clickDown();
    EXPECT_EQ(log, (std::vector<std::string>{"Down"}));
    spin.clickUp();
    EXPECT_EQ(spin.Value(), 3);
    EXPECT_EQ(text.Text(), "3");
}

TEST_F(SpinFixture, RangeIncrementAndCodeValues) {
    wire();
    spin.setRange(0, 100);
    spin.setIncrement(25);
    spin.clickUp();
    spin.clickUp();
    spin.clickUp();
    spin.clickUp();
    spin.clickUp();
    EXPECT_EQ(spin.Value(), 100);
    spin.setValue(250);
    EXPECT_EQ(spin.Value(), 100);
    spin.setValue(-5);
    EXPECT_EQ(spin.Value(), 0);
    spin.setValue(40);
    spin.setRange(0, 30);  // shrinking the range clamps, with Change
    EXPECT_EQ(spin.Value(), 30);
    EXPECT_EQ(log, (std::vector<std::string>{"Change 25", "Up", "Change 50", "Up", "Change 75", "Up",
                                             "Change 100", "Up", "Up", "Change 0", "Change 40", "Change 30"}));
}

TEST_F(SpinFixture, CodeValueIsWrittenIntoTheBuddy) {
    spin.setRange(0, 100);
    spin.attach(&text);
    wire();
    spin.setValue(7);
    EXPECT_EQ(log, (std::vector<std::string>{"Text 7", "Change 7"}));
}

TEST_F(SpinFixture, DisabledSpinButtonIgnoresArrows) {
    spin.setRange(0, 100);
    spin.attach(&text);
    text.setText("0");
    spin.setEnabled(false);
    wire();
    spin.clickUp();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(text.Text(), "0");
}
