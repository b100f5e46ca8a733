// The arc options dialog: what it opens with, the clamps of its two number
// fields (typed and assigned), the sides spinner's own value, what OK stores
// and hands on, and that every way of cancelling leaves the options alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/CommandButton.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/SpinButton.h"
#include "platform/controls/TextBox.h"
#include "platform/headless/HeadlessHost.h"
#include "tools/ArcOptionsDialog.h"

using namespace framlet;

namespace {

// Drives the dialog on a HeadlessHost through its own controls, then compares what the fields show
// with what lands in the shared ArcOptions. A typical test opens the dialog, edits it and ends
// with OK or a cancel; both unload it, so a later opening loads afresh from whatever the options
// then hold. Tables of cases lean on this, reopening once per row in the same fixture. The last
// two tests borrow the dialog's text boxes to pin down the order of focus events and the flag that
// tells typed changes from assigned ones.
constexpr const char* kAuto = "(自动)";

// Every text a box held, in order, as a host watching it would see.
struct TextHistory : ControlObserver {
    std::vector<std::string> texts;
    // The cast is unchecked, so attach this observer to a TextBox only. It records the text at
    // each notification, which catches values that are replaced again before a test could read
    // them.
    void controlChanged(Control& control, Property what) override {
        if (what == Property::Text) texts.push_back(static_cast<TextBox&>(control).Text());
    }
};

// The dialog is declared last because its constructor takes the host and the options, and members
// are built in declaration order. It works on this very options object, so tests may assign new
// options between openings.
struct ArcOptionsFixture : ::testing::Test {
    HeadlessHost host;
    ArcOptions options;
    int rlArrowCalls = 0;
    std::function<void()> onRlArrow;
    ArcOptionsDialog dialog{host, options, [this] {
                                ++rlArrowCalls;
                                // Looked up at call time, so a test can install onRlArrow after
                                // the dialog has been built; left empty, the call is only counted.
                                if (onRlArrow) onRlArrow();
                            }};

    void open() {
        // Shown modeless, so control comes back to the test with the dialog still up. A failed
        // ASSERT leaves only this helper, not the calling test.
        dialog.Show(false);
        ASSERT_TRUE(dialog.loaded());
    }
    // The user clicks into the field and types; the whole text is what the
    // field holds after the keystroke.
    void type(TextBox* box, const std::string& text) {
        // Focus has to be in the box first: a short number in Text1 turns automatic when focus
        // leaves, and leaveField() causes that only if Text1 had it.
        box->SetFocus();
        ASSERT_EQ(dialog.focused(), box);
        box->typeText(text);
    }
    // Moving focus to the Cancel button does not press it; it only makes the edited field lose
    // focus, which is when Text1 applies its lower limit.
    void leaveField() { dialog.Command2->SetFocus(); }
    void ok() { dialog.Command1->press(); }
};

}  // namespace

// --- Opening -------------------------------------------------------------------

TEST_F(ArcOptionsFixture, FirstOpeningShowsTheDesignStateAndOkStoresTheDefaults) {
    open();
    EXPECT_TRUE(dialog.Option1->Value());
    EXPECT_FALSE(dialog.Option2->Value());
    EXPECT_TRUE(dialog.Option3->Value());
    EXPECT_FALSE(dialog.Option4->Value());
    EXPECT_FALSE(dialog.Option5->Value());
    EXPECT_EQ(dialog.Text1->Text(), kAuto);
    EXPECT_TRUE(dialog.Text1->Enabled());
    EXPECT_EQ(dialog.Text2->Text(), "0");
    EXPECT_FALSE(dialog.Text2->Enabled());
    EXPECT_FALSE(dialog.UpDown2->Enabled());
    // The spinner stands at 3 although Text1 shows automatic: the two values are separate from the
    // start.
    EXPECT_EQ(dialog.UpDown1->Value(), 3);

    ok();
    EXPECT_EQ(options.ArcOptDirection, 1);
    EXPECT_EQ(options.ArcOptRadiusStep, 0.0);
    // Automatic is stored as 0 sides.
    EXPECT_EQ(options.ArcOptSides, 0);
    EXPECT_EQ(rlArrowCalls, 1);
    EXPECT_FALSE(dialog.loaded());
}

TEST_F(ArcOptionsFixture, WindowIsACentredSizableDialogWithEnterAndEscRoles) {
    open();
    EXPECT_EQ(dialog.name(), "Form3");
    EXPECT_EQ(dialog.caption, "设置画圆弧方式");
    EXPECT_EQ(dialog.clientWidth(), 3000);
    EXPECT_EQ(dialog.clientHeight(), 3255);
    EXPECT_EQ(dialog.borderStyle, BorderStyle::Sizable);
    EXPECT_FALSE(dialog.minButton);
    EXPECT_FALSE(dialog.maxButton);
    // Centred by the outer size, in twips, not by the client size checked above.
    EXPECT_EQ(dialog.Left(), (host.screen().widthTwips - dialog.Width()) / 2);
    EXPECT_EQ(dialog.Top(), (host.screen().heightTwips - dialog.Height()) / 2);
    EXPECT_EQ(dialog.icon.width(), 32);
    EXPECT_EQ(dialog.icon.height(), 32);
    EXPECT_TRUE(dialog.Command1->Default());
    EXPECT_TRUE(dialog.Command2->Cancel());
    EXPECT_EQ(dialog.Command1->font().size, 12.0);
    EXPECT_EQ(dialog.Option1->font().size, 9.0);
    EXPECT_EQ(dialog.Text1->MaxLength(), 6);
    EXPECT_EQ(dialog.Text2->MaxLength(), 6);
    // The two frames are separate groups.
    dialog.Option4->setValue(true);
    EXPECT_TRUE(dialog.Option1->Value());
    EXPECT_FALSE(dialog.Option3->Value());
    dialog.Option2->setValue(true);
    EXPECT_TRUE(dialog.Option4->Value());
    EXPECT_FALSE(dialog.Option1->Value());
}

TEST_F(ArcOptionsFixture, LoadShowsTheStoredStepAndSidesButNeverTheDirection) {
    struct Case {
        double step;
        int sides;
        // A pointer to member lets the table name a button without a dialog at hand; the loop
        // applies it to the fixture's dialog.
        OptionButton* ArcOptionsDialog::*shape;
        const char* text2;
        bool stepEnabled;
        const char* text1;
    };
    // The sign of the stored step picks the shape: negative selects Option4, positive Option5,
    // zero Option3. Text2 shows the magnitude only, so -2.5 selects Option4 and shows "2.5". The
    // sum 0.1 + 0.2 is slightly above 0.3 as a double and must still show "0.3".
    const Case cases[] = {
        {-2.5, 12, &ArcOptionsDialog::Option4, "2.5", true, "12"},
        {3.0, 0, &ArcOptionsDialog::Option5, "3", true, kAuto},
        {0.0, 200, &ArcOptionsDialog::Option3, "0", false, "200"},
        {-100.0, 3, &ArcOptionsDialog::Option4, "100", true, "3"},
        {0.1 + 0.2, 7, &ArcOptionsDialog::Option5, "0.3", true, "7"},
        // Assignments by the dialog itself obey Text1's rules at once.
        {0.0, 2, &ArcOptionsDialog::Option3, "0", false, kAuto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", sides " << c.sides);
        // Direction 2 is stored on purpose: Option1 must be selected all the same, and cancelling
        // must leave the 2 in place.
        options = ArcOptions{2, c.step, c.sides};
        open();
        EXPECT_TRUE((dialog.*c.shape)->Value());
        EXPECT_TRUE(dialog.Option1->Value());
        EXPECT_EQ(dialog.Text2->Text(), c.text2);
        EXPECT_EQ(dialog.Text2->Enabled(), c.stepEnabled);
        EXPECT_EQ(dialog.UpDown2->Enabled(), c.stepEnabled);
        EXPECT_EQ(dialog.Text1->Text(), c.text1);
        EXPECT_EQ(dialog.UpDown1->Value(), 3);
        dialog.Command2->press();
        EXPECT_EQ(options.ArcOptDirection, 2);
    }
}

TEST(ArcOptionsStepText, FifteenSignificantDigitsNoExponentNoTrailingZeros) {
    // The digits count from the first significant one: 12.345678901234567 keeps two before the
    // point and thirteen after, its last digit rounded up to 6. The sign is kept here, so loading
    // must drop it separately to show a magnitude.
    const std::pair<double, const char*> cases[] = {
        {2.5, "2.5"},
        {3.0, "3"},
        {100.0, "100"},
        {0.0, "0"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {12.345678901234567, "12.3456789012346"},
        {99.99999999999999, "100"},  // rounds up into a new digit
        {1e-7, "0.0000001"},
        {1234567.0, "1234567"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ArcOptionsDialog::stepText(value), text) << value;
}

// --- Sides ---------------------------------------------------------------------

TEST_F(ArcOptionsFixture, TypedSidesAreClampedAndShortNumbersTurnAutomaticOnFocusLoss) {
    // The two limits act at different moments: above 200 the text is replaced while typing, below
    // 3 it stays until focus leaves, since "1" may be the start of "12".
    struct Case {
        const char* typed;
        const char* whileTyping;
        const char* afterLeaving;
        int stored;
    };
    // The text is read by its leading number, so "150abc" counts as 150, and "abc" ends up
    // automatic. The lower limit is tested before rounding: 2.9 turns automatic instead of
    // becoming 3. Fractions from 3 up stay visible and are rounded only when stored, so "3.5" is
    // kept in the field and stored as 4.
    const Case cases[] = {
        {"", "", kAuto, 0},
        {"1", "1", kAuto, 0},
        {"2", "2", kAuto, 0},
        {"2.9", "2.9", kAuto, 0},
        {"-5", "-5", kAuto, 0},
        {"abc", "abc", kAuto, 0},
        {"3", "3", "3", 3},
        {"3.5", "3.5", "3.5", 4},
        {"4.5", "4.5", "4.5", 4},  // halves go to the even neighbour
        {"3.7", "3.7", "3.7", 4},
        {"150abc", "150abc", "150abc", 150},
        {"200", "200", "200", 200},
        {"250", "200", "200", 200},
        {"1e999", "200", "200", 200},   // too large to read: beyond the limit
        {"-1e999", "-1e999", kAuto, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        open();
        // Typing "7" first makes each row a real change of text. The row "200", for one, leaves
        // 200 stored, so the next opening already shows "200".
        type(dialog.Text1, "7");
        type(dialog.Text1, c.typed);
        EXPECT_EQ(dialog.Text1->Text(), c.whileTyping);
        leaveField();
        EXPECT_EQ(dialog.Text1->Text(), c.afterLeaving);
        ok();
        EXPECT_EQ(options.ArcOptSides, c.stored);
    }
}

TEST_F(ArcOptionsFixture, NumbersTypedDigitByDigitNeverPassThroughAutomatic) {
    TextHistory history;
    open();
    dialog.Text1->setObserver(&history);
    type(dialog.Text1, "");
    type(dialog.Text1, "1");
    type(dialog.Text1, "12");
    leaveField();
    // Leaving with "12" adds no entry, because a valid number is not rewritten.
    EXPECT_EQ(history.texts, (std::vector<std::string>{"", "1", "12"}));

    history.texts.clear();
    type(dialog.Text1, "1");
    type(dialog.Text1, "15");
    type(dialog.Text1, "150");
    EXPECT_EQ(history.texts, (std::vector<std::string>{"1", "15", "150"}));
    dialog.Text1->setObserver(nullptr);
    ok();
    EXPECT_EQ(options.ArcOptSides, 150);
}

TEST_F(ArcOptionsFixture, OkByEnterTurnsAShortTypedNumberAutomaticBeforeReadingIt) {
    open();
    type(dialog.Text1, "2");
    // Focus is still in Text1 when Enter arrives, so the lower limit has not been applied yet.
    // Reading the field too early would store 2 instead of 0.
    dialog.dispatchKeyDown(Key::Return, 0);
    EXPECT_EQ(options.ArcOptSides, 0);
    EXPECT_EQ(rlArrowCalls, 1);
    EXPECT_FALSE(dialog.loaded());
}

TEST_F(ArcOptionsFixture, SidesSetByCodeAreClampedAtOnce) {
    open();
    const std::pair<const char*, const char*> cases[] = {
        {"1", kAuto}, {"", kAuto}, {"2.9", kAuto}, {"250", "200"}, {"1e999", "200"}, {"  -1e999", kAuto}, {"3.5", "3.5"},
    };
    // Assigned text gets no grace period: "1" turns automatic at once, without focus ever entering
    // the field.
    for (const auto& [set, shown] : cases) {
        dialog.Text1->setText(set);
        EXPECT_EQ(dialog.Text1->Text(), shown) << set;
    }
}

TEST_F(ArcOptionsFixture, SidesSpinnerKeepsItsOwnValueWhateverText1Shows) {
    options.ArcOptSides = 12;
    open();
    ASSERT_EQ(dialog.Text1->Text(), "12");
    // The click counts from the spinner's own 3, not from the 12 shown. The result, 2, lies below
    // the smallest number of sides and is displayed as automatic.
    dialog.UpDown1->clickDown();
    EXPECT_EQ(dialog.UpDown1->Value(), 2);
    EXPECT_EQ(dialog.Text1->Text(), kAuto);

    // At the bottom nothing moves and no Change comes, yet it shows automatic again.
    type(dialog.Text1, "50");
    dialog.UpDown1->clickDown();
    EXPECT_EQ(dialog.UpDown1->Value(), 2);
    EXPECT_EQ(dialog.Text1->Text(), kAuto);

    dialog.UpDown1->clickUp();
    EXPECT_EQ(dialog.Text1->Text(), "3");
    type(dialog.Text1, "80");
    // The typed 80 is ignored: the spinner goes from its own 3 to 4, not to 81.
    dialog.UpDown1->clickUp();
    EXPECT_EQ(dialog.Text1->Text(), "4");
    ok();
    EXPECT_EQ(options.ArcOptSides, 4);
}

// --- Step ----------------------------------------------------------------------

TEST_F(ArcOptionsFixture, TypedStepIsClampedToZeroToHundredAndStoredWithTheSpiralsSign) {
    struct Case {
        const char* typed;
        const char* shown;
        double magnitude;
    };
    // Unlike the sides, the step has both limits applied while typing, so "-3" becomes "0"
    // immediately. Text without a leading number stays visible but counts as 0, and "12px" stays
    // visible and counts as 12.
    const Case cases[] = {
        {"-3", "0", 0.0},         {"150", "100", 100.0},       {"abc", "abc", 0.0},
        {"0", "0", 0.0},          {"7.25", "7.25", 7.25},      {"12px", "12px", 12.0},
        {"1e999", "100", 100.0},  {"-1e999", "0", 0.0},        {"100", "100", 100.0},
    };
    for (OptionButton* ArcOptionsDialog::*spiral : {&ArcOptionsDialog::Option4, &ArcOptionsDialog::Option5}) {
        const double sign = spiral == &ArcOptionsDialog::Option4 ? -1.0 : 1.0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("typed \"") + c.typed + "\", sign " + std::to_string(sign));
            open();
            (dialog.*spiral)->setValue(true);
            ASSERT_TRUE(dialog.Text2->Enabled());
            ASSERT_TRUE(dialog.UpDown2->Enabled());
            type(dialog.Text2, c.typed);
            EXPECT_EQ(dialog.Text2->Text(), c.shown);
            ok();
            // For Option4 the zero rows expect -1.0 * 0.0, which is negative zero; it compares
            // equal to 0.0, so either sign of zero passes.
            EXPECT_EQ(options.ArcOptRadiusStep, sign * c.magnitude);
        }
    }
}

TEST_F(ArcOptionsFixture, PlainArcStoresNoStepAndKeepsTheStepText) {
    open();
    dialog.Option5->setValue(true);
    type(dialog.Text2, "9");
    // This spinner starts from the typed text, 9 to 10, whereas UpDown1 keeps a count of its own.
    dialog.UpDown2->clickUp();
    EXPECT_EQ(dialog.Text2->Text(), "10");
    dialog.Option3->setValue(true);
    EXPECT_FALSE(dialog.Text2->Enabled());
    EXPECT_FALSE(dialog.UpDown2->Enabled());
    EXPECT_EQ(dialog.Text2->Text(), "10");
    dialog.UpDown2->clickUp();  // not operable while disabled
    EXPECT_EQ(dialog.Text2->Text(), "10");
    ok();
    // The selected shape decides here: the "10" left in the disabled field must not reach the
    // options.
    EXPECT_EQ(options.ArcOptRadiusStep, 0.0);
}

TEST_F(ArcOptionsFixture, StepSpinnerStepsTheTypedNumberWithinItsRange) {
    open();
    dialog.Option4->setValue(true);
    dialog.UpDown2->clickUp();
    EXPECT_EQ(dialog.Text2->Text(), "1");
    type(dialog.Text2, "100");
    dialog.UpDown2->clickUp();
    EXPECT_EQ(dialog.Text2->Text(), "100");
    type(dialog.Text2, "0");
    dialog.UpDown2->clickDown();
    EXPECT_EQ(dialog.Text2->Text(), "0");
}

// --- OK and Cancel ---------------------------------------------------------------

TEST_F(ArcOptionsFixture, OkStoresAllThreeThenCallsRlArrowOnceWhileStillLoaded) {
    std::optional<ArcOptions> seen;
    bool loadedDuringCall = false;
    onRlArrow = [&] {
        // A copy taken inside the callback proves the order: values stored after the call would be
        // missing from it.
        seen = options;
        loadedDuringCall = dialog.loaded();
    };
    // Runs while Show(true) is in progress and plays the user; it has to close the dialog, here
    // through ok().
    host.onModal = [&](Form&) {
        dialog.Option2->setValue(true);
        dialog.Option5->setValue(true);
        type(dialog.Text2, "2.5");
        type(dialog.Text1, "12");
        ok();
    };
    dialog.Show(true);
    EXPECT_EQ(host.modalShows, (std::vector<std::string>{"Form3"}));
    EXPECT_EQ(rlArrowCalls, 1);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->ArcOptDirection, 2);
    EXPECT_EQ(seen->ArcOptRadiusStep, 2.5);
    EXPECT_EQ(seen->ArcOptSides, 12);
    EXPECT_TRUE(loadedDuringCall);
    EXPECT_FALSE(dialog.loaded());
    EXPECT_FALSE(host.isShown(dialog));
}

TEST_F(ArcOptionsFixture, EveryWayOfCancellingLeavesTheOptionsAlone) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Cancel button", [&] { dialog.Command2->press(); }},
        {"Esc", [&] { dialog.dispatchKeyDown(Key::Escape, 0); }},
        {"close from frame", [&] { host.closeFromFrame(dialog); }},
    };
    for (const auto& [name, cancel] : ways) {
        SCOPED_TRACE(name);
        // These values differ from all the edits below (direction 1, step 9, sides 50), so a value
        // that leaked through on cancelling would show up.
        options = ArcOptions{2, -4.0, 7};
        host.onModal = [&](Form&) {
            dialog.Option1->setValue(true);
            dialog.Option5->setValue(true);
            type(dialog.Text2, "9");
            dialog.UpDown1->clickDown();
            type(dialog.Text1, "50");
            cancel();
        };
        dialog.Show(true);
        EXPECT_FALSE(dialog.loaded());
        // The counter is not reset between rows, so it must stay 0 through all three ways.
        EXPECT_EQ(rlArrowCalls, 0);
        EXPECT_EQ(options.ArcOptDirection, 2);
        EXPECT_EQ(options.ArcOptRadiusStep, -4.0);
        EXPECT_EQ(options.ArcOptSides, 7);
    }
}

TEST_F(ArcOptionsFixture, EachOpeningStartsFromTheDesignWithTheLastStoredStepAndSides) {
    open();
    dialog.Option2->setValue(true);
    dialog.Option4->setValue(true);
    // Moves the spinner to 2, so that finding 3 after reopening proves it was reset. Typing "12"
    // later replaces the automatic text this click leaves behind.
    dialog.UpDown1->clickDown();
    type(dialog.Text2, "2.5");
    type(dialog.Text1, "12");
    ok();
    ASSERT_EQ(options.ArcOptDirection, 2);
    ASSERT_EQ(options.ArcOptRadiusStep, -2.5);
    ASSERT_EQ(options.ArcOptSides, 12);

    open();
    EXPECT_TRUE(dialog.Option1->Value());
    EXPECT_TRUE(dialog.Option4->Value());
    EXPECT_EQ(dialog.Text2->Text(), "2.5");
    EXPECT_EQ(dialog.Text1->Text(), "12");
    EXPECT_EQ(dialog.UpDown1->Value(), 3);

    // Edits of a cancelled opening do not carry over either.
    dialog.Option3->setValue(true);
    type(dialog.Text1, "99");
    dialog.Command2->press();
    open();
    EXPECT_TRUE(dialog.Option4->Value());
    EXPECT_TRUE(dialog.Text2->Enabled());
    EXPECT_EQ(dialog.Text1->Text(), "12");
    // Text1 had the focus during the cancelled opening; a new one starts with no control focused.
    EXPECT_EQ(dialog.focused(), nullptr);
}

// --- Platform pieces the dialog stands on ------------------------------------------

TEST_F(ArcOptionsFixture, FocusMoveRaisesLostFocusOnTheOldControlBeforeGotFocusOnTheNew) {
    open();
    std::vector<std::string> log;
    // With the plain arc selected Text2 is disabled, so it is enabled directly to serve as the
    // second focus target.
    dialog.Text2->setEnabled(true);
    for (Control* c : {static_cast<Control*>(dialog.Text1), static_cast<Control*>(dialog.Text2)}) {
        // Assignment replaces any handler already set on the box, so only the logging runs here.
        // The pointer c is captured by value because it changes with each turn of the loop, while
        // log outlives the handlers' use.
        c->GotFocus = [&log, c] { log.push_back("got " + c->name()); };
        c->LostFocus = [&log, c] { log.push_back("lost " + c->name()); };
    }
    dialog.Text1->SetFocus();
    dialog.Text1->SetFocus();  // no move, no event
    dialog.Text2->SetFocus();
    dialog.setFocus(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"got Text1", "lost Text1", "got Text2", "lost Text2"}));
}

TEST_F(ArcOptionsFixture, OnlyTheChangeRaisedByTypingReportsItselfTyped) {
    open();
    std::vector<std::pair<std::string, bool>> seen;
    TextBox* box = dialog.Text2;
    box->setEnabled(true);
    // Setting the text inside the handler raises a nested Change before the outer one finishes.
    // The nested event must report false, and the outer one must report true again afterwards, so
    // the flag belongs to each event and is restored. The test for "typed" ends the recursion
    // after one level.
    box->Change = [&] {
        seen.emplace_back(box->Text(), box->changeTyped());
        if (box->Text() == "typed") box->setText("by code");
        seen.emplace_back("after nested", box->changeTyped());
    };
    box->typeText("typed");
    box->setText("set");
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                        {"typed", true}, {"by code", false}, {"after nested", false}, {"after nested", true},
                        {"set", false}, {"after nested", false}}));
    // Outside a Change event the flag is down, even though typing took place earlier.
    EXPECT_FALSE(box->changeTyped());
}
