// Value events of check boxes, text boxes, option buttons and scroll bars:
// raised on every change, by code too, at once and re-entrantly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/Numeric.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/TextBox.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

// Keeps each notification with the control's name, so one recorder can watch several controls and
// still tell them apart.
struct Recorder : ControlObserver {
    std::vector<std::pair<std::string, Property>> seen;
    void controlChanged(Control& c, Property what) override { seen.emplace_back(c.name(), what); }
    int count(const std::string& name, Property what) const {
        int n = 0;
        for (const auto& [who, p] : seen) n += who == name && p == what;
        return n;
    }
};

// Handlers append to log, which makes the order of events comparable as one list. Each test starts
// with a new form and an empty log.
struct ControlsFixture : ::testing::Test {
    HeadlessHost host;
    Form form{host, "Form1"};
    std::vector<std::string> log;
};

}  // namespace

// Values run from 0 to 2. Setting the value already held is silent, and 3 throws before anything
// is stored, so the 2 survives.
TEST_F(ControlsFixture, CheckBoxClicksOnEveryChangeAndNeverOnTheSameValue) {
    auto& check = form.add<CheckBox>(nullptr, "Check1");
    check.Click = [&] { log.push_back("Click " + std::to_string(check.Value())); };
    check.setValue(1);
    check.setValue(1);
    check.setValue(0);
    check.setValue(0);
    check.setValue(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Click 1", "Click 0", "Click 2"}));
    EXPECT_THROW(check.setValue(3), RuntimeError);
    EXPECT_EQ(check.Value(), 2);
}

TEST_F(ControlsFixture, CheckBoxSetFromItsOwnClickReentersInNestedOrder) {
    // The picture switch unchecks itself from inside its own Click when no
    // picture could be opened: the inner Click runs before the outer returns.
    auto& check = form.add<CheckBox>(nullptr, "Check1");
    check.Click = [&] {
        // Copied before the nested set, because the box's value has changed by the time the outer
        // call logs its "leave" line.
        const int seen = check.Value();
        log.push_back("enter " + std::to_string(seen));
        if (seen == 1) check.setValue(0);
        log.push_back("leave " + std::to_string(seen) + " now " + std::to_string(check.Value()));
    };
    check.setValue(1);
    // The setter stores the value before it raises Click and does not queue the inner event. The
    // inner call therefore logs both its lines before the outer one goes on, and the outer then
    // sees 0.
    EXPECT_EQ(log, (std::vector<std::string>{"enter 1", "enter 0", "leave 0 now 0", "leave 1 now 0"}));
    EXPECT_EQ(check.Value(), 0);
}

// No guard may cut the recursion short: five clicks happen at five levels of nesting, and the
// value set innermost is the one that remains.
TEST_F(ControlsFixture, CheckBoxFlippedRepeatedlyFromItsHandlerEndsInTheLastValueSet) {
    auto& check = form.add<CheckBox>(nullptr, "Check1");
    int depth = 0, maxDepth = 0, clicks = 0;
    check.Click = [&] {
        ++clicks;
        maxDepth = std::max(maxDepth, ++depth);
        // The limit ends the recursion. The first click comes from the call below, the other four
        // from here.
        if (clicks < 5) check.setValue(1 - check.Value());
        --depth;
    };
    check.setValue(1);
    EXPECT_EQ(clicks, 5);
    EXPECT_EQ(maxDepth, 5);
    EXPECT_EQ(check.Value(), 1);  // 1, 0, 1, 0, 1
}

TEST_F(ControlsFixture, TextBoxClampingItsOwnTextReentersChangeAndStops) {
    // The offset fields clamp from their own Change: typing "1234" must end
    // as "1000" after one nested Change, and the outer one must then see
    // "1000" as well.
    auto& text = form.add<TextBox>(nullptr, "Text2");
    // Four characters let "1234" through whole, so it is the handler and not the length limit that
    // changes it.
    text.setMaxLength(4);
    text.setText("10");
    text.Change = [&] {
        log.push_back("Change " + text.Text());
        // Setting the text here runs Change again at once. The inner run finds 1000, which is not
        // above the limit, and returns, so the second test reads the corrected text.
        if (Val(text.Text()) > 1000) text.setText("1000");
        if (Val(text.Text()) < -999) text.setText("-999");
        log.push_back("Redraw " + text.Text());
    };
    text.typeText("1234");
    EXPECT_EQ(text.Text(), "1000");
    // Both "Redraw" entries show 1000: the inner run logs first, then the outer one with the text
    // it reads afresh.
    EXPECT_EQ(log, (std::vector<std::string>{"Change 1234", "Change 1000", "Redraw 1000", "Redraw 1000"}));

    log.clear();
    text.setText("1000");  // the same text: nothing
    EXPECT_TRUE(log.empty());
}

// Typing replaces the whole text, as the cases show: each result holds nothing of the one before.
// The limit counts characters and not bytes, so a character of several bytes is kept whole or
// dropped whole.
TEST_F(ControlsFixture, TextBoxMaxLengthLimitsTypingOnlyAndCountsCharacters) {
    auto& text = form.add<TextBox>(nullptr, "Text1");
    text.setMaxLength(6);
    int changes = 0;
    text.Change = [&] { ++changes; };

    struct Case {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"12345678", "123456"},
        {"(自动)", "(自动)"},              // 4 characters, 10 bytes
        {"一二三四五六七八", "一二三四五六"},  // cut between characters, not inside one
        {"ab€c😀de", "ab€c😀d"},
        {"", ""},
    };
    for (const auto& c : cases) {
        text.typeText(c.typed);
        EXPECT_EQ(text.Text(), c.expected) << c.typed;
    }
    // Five inputs, each leaving a text different from the last, the empty one included. One Change
    // per input means typing does not raise it for each character.
    EXPECT_EQ(changes, 5);
    text.setText("0123456789");  // code is not limited
    EXPECT_EQ(text.Text(), "0123456789");
    // Zero lifts the limit, so all 13 characters arrive.
    text.setMaxLength(0);
    text.typeText("0123456789abc");
    EXPECT_EQ(text.Text(), "0123456789abc");
}

// Options exclude each other only within the same container. The one placed directly on the form
// belongs to neither frame's group.
TEST_F(ControlsFixture, OptionButtonsFormOneGroupPerContainer) {
    auto& frame1 = form.add<Frame>(nullptr, "Frame1");
    auto& frame2 = form.add<Frame>(nullptr, "Frame2");
    auto& o1 = form.add<OptionButton>(&frame1, "Option1");
    auto& o2 = form.add<OptionButton>(&frame1, "Option2");
    auto& o3 = form.add<OptionButton>(&frame2, "Option3");
    auto& o4 = form.add<OptionButton>(&frame2, "Option4");
    auto& loose = form.add<OptionButton>(nullptr, "Option9");
    // The pointer is captured by value because the loop variable is gone by the time a Click runs.
    for (OptionButton* o : {&o1, &o2, &o3, &o4, &loose})
        o->Click = [&, o] { log.push_back(o->name()); };

    o1.setValue(true);
    o3.setValue(true);
    loose.setValue(true);
    // Selecting Option2 clears Option1 in the same frame without a Click for it; Option3 and
    // Option9 keep their state.
    o2.setValue(true);
    o2.setValue(true);  // already selected: no Click
    EXPECT_FALSE(o1.Value());
    EXPECT_TRUE(o2.Value());
    EXPECT_TRUE(o3.Value());
    EXPECT_FALSE(o4.Value());
    EXPECT_TRUE(loose.Value());
    EXPECT_EQ(log, (std::vector<std::string>{"Option1", "Option3", "Option9", "Option2"}));

    // A group may end up with nothing selected, since clearing one option does not select another.
    o2.setValue(false);  // clearing raises nothing
    EXPECT_EQ(log.size(), 4u);
    EXPECT_FALSE(o2.Value());
}

// The previous option must be cleared before Click is raised, or a handler that reads the group
// would find two selected.
TEST_F(ControlsFixture, OptionClickSeesTheGroupAlreadySettled) {
    auto& frame = form.add<Frame>(nullptr, "Frame2");
    auto& arc = form.add<OptionButton>(&frame, "Option3");
    auto& inward = form.add<OptionButton>(&frame, "Option4");
    arc.setValue(true);
    bool arcClearedBeforeClick = false;
    inward.Click = [&] { arcClearedBeforeClick = !arc.Value(); };
    inward.setValue(true);
    EXPECT_TRUE(arcClearedBeforeClick);
}

TEST_F(ControlsFixture, ScrollBarClampsAndRaisesChangeOnEveryChange) {
    ScrollBar& bar = form.add<ScrollBar>(nullptr, "VScroll1", true);
    // Out-of-range values are moved to the nearer end: 5000 becomes 3225 and -7 becomes 0, each
    // with one Change.
    bar.setRange(0, 3225);
    std::vector<int> values;
    bar.Change = [&] { values.push_back(bar.Value()); };
    bar.setValue(120);
    bar.setValue(120);
    bar.setValue(5000);
    bar.setValue(-7);
    bar.setValue(3200);
    bar.setRange(0, 3000);  // the value no longer fits: clamped, with Change
    // The first number is the small step and the second the large one. scrollBy(-2, true) takes
    // two large steps, 3000-240 = 2760, and scrollBy(1, false) one small step, 2760+60 = 2820.
    bar.setChanges(60, 120);
    bar.scrollBy(-2, true);
    bar.scrollBy(1, false);
    EXPECT_EQ(values, (std::vector<int>{120, 3225, 0, 3200, 3000, 2760, 2820}));
}

TEST_F(ControlsFixture, ScrollBarChangeHandlerMayScrollAgain) {
    ScrollBar& bar = form.add<ScrollBar>(nullptr, "HScroll1", false);
    bar.setRange(0, 100);
    std::vector<int> values;
    bar.Change = [&] {
        values.push_back(bar.Value());
        // 33 sets 34 from inside the handler; the nested run finds an even value and stops there.
        if (bar.Value() % 2) bar.setValue(bar.Value() + 1);  // snap to even
    };
    bar.setValue(33);
    EXPECT_EQ(values, (std::vector<int>{33, 34}));
    EXPECT_EQ(bar.Value(), 34);
}

// Every setter is called twice with the same argument, and only the first call may be heard.
TEST_F(ControlsFixture, ObserverHearsEveryChangeButNoSetterThatChangesNothing) {
    // A host hands each value a user changes back to the model's setter; a
    // setter that then notified again would loop through the widget.
    auto& check = form.add<CheckBox>(nullptr, "Check1");
    auto& text = form.add<TextBox>(nullptr, "Text1");
    Recorder rec;
    check.setObserver(&rec);
    text.setObserver(&rec);
    check.setValue(1);
    check.setValue(1);
    text.setText("a");
    text.setText("a");
    check.Move(10, 20, 30, 40);
    check.Move(10, 20, 30, 40);
    check.setVisible(false);
    check.setVisible(false);
    check.setEnabled(false);
    check.setEnabled(false);
    check.setForeColor(0xFF);
    check.setForeColor(0xFF);
    check.setCaption("装入图片");
    check.setCaption("装入图片");
    check.setToolTipText("tip");
    check.setToolTipText("tip");
    EXPECT_EQ(rec.count("Check1", Property::Value), 1);
    EXPECT_EQ(rec.count("Text1", Property::Text), 1);
    EXPECT_EQ(rec.count("Check1", Property::Geometry), 1);
    EXPECT_EQ(rec.count("Check1", Property::Visible), 1);
    EXPECT_EQ(rec.count("Check1", Property::Enabled), 1);
    EXPECT_EQ(rec.count("Check1", Property::Colors), 1);
    EXPECT_EQ(rec.count("Check1", Property::Text), 1);
    EXPECT_EQ(rec.count("Check1", Property::ToolTip), 1);
    // Eight setters changed something, one notification each. The total also rules out
    // notifications under some other property.
    EXPECT_EQ(rec.seen.size(), 8u);
}

// The observer is told before the handler runs, so a handler that changes the value again does not
// reach the host ahead of the first change.
TEST_F(ControlsFixture, ObserverSeesTheNewValueBeforeTheEventRuns) {
    auto& check = form.add<CheckBox>(nullptr, "Check1");
    Recorder rec;
    check.setObserver(&rec);
    size_t notifiedBeforeClick = 0;
    check.Click = [&] { notifiedBeforeClick = rec.seen.size(); };
    check.setValue(1);
    EXPECT_EQ(notifiedBeforeClick, 1u);
}

TEST_F(ControlsFixture, NegativeSizeIsRefused) {
    auto& text = form.add<TextBox>(nullptr, "Text1");
    text.Move(1, 2, 3, 4);
    // The refused call leaves the earlier width of 3 in place.
    EXPECT_THROW(text.Move(0, 0, -1, 10), RuntimeError);
    EXPECT_EQ(text.Width(), 3);
}
