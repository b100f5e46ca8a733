// Controls are real widgets built from their models: clicks, typing and
// arrows reach the models, and what code sets shows on screen.
#include <QCheckBox>
#include <functional>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/Form.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Frame.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/SpinButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Toolbar.h"
#include "platform/qt/QtControlView.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

// icon() puts this colour around its square, and the toolbar test searches the screen for it, so a
// bar background of the same colour would be counted as well.
constexpr uint32_t kMaskPixel = 0xC0C0C0;

// A 24 x 23 icon: a red square inside a border of the mask colour.
Picture icon(uint32_t rgb) {
    // Rows follow one another, so pixel (x, y) sits at y * 24 + x. The loops fill columns 5 to 18
    // and rows 5 to 17 with rgb, which leaves a border 5 pixels wide on each side.
    std::vector<uint32_t> pixels(24 * 23, 0xFF000000u | kMaskPixel);
    for (int y = 5; y < 18; ++y)
        for (int x = 5; x < 19; ++x) pixels[y * 24 + x] = 0xFF000000u | rgb;
    return Picture(24, 23, std::move(pixels));
}

// Each test gets its own form on the real display. Input goes in through input_, the models'
// handlers write to clicks_, labelMoves_ and changes_, and the tests compare these records, the
// models, the widgets and screen pixels.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<Form>(host_, "Controls");
        Form& f = *form_;
        f.caption = "Controls";
        f.borderStyle = BorderStyle::FixedSingle;
        f.keyPreview = true;
        // Positions and sizes are in twips, 15 to a pixel, so the client area is 500 x 300 pixels.
        // Move takes a size as well; the current width and height are passed back to change the
        // position alone.
        f.setClientSize(500 * 15, 300 * 15);
        f.Move(100 * 15, 100 * 15, f.Width(), f.Height());

        images_ = &f.add<ImageList>(nullptr, "ImageList1");
        images_->add("Open", icon(0xFF0000));
        images_->add("Line", icon(0x0000FF));
        bar_ = &f.add<Toolbar>(nullptr, "Toolbar1");
        bar_->Move(0, 0, 500 * 15, 525);
        bar_->images = images_;
        // Buttons are counted from 1 in the order added: 2 is "Open", 4 the disabled "Preview", 5
        // the check button "Line", 6 the hidden "Exit" and 7 "Color". The tests use these numbers,
        // so a button inserted here shifts them.
        bar_->add(ButtonStyle::Separator);
        bar_->add(ButtonStyle::Default, "Open", "装入图像");
        bar_->add(ButtonStyle::Placeholder, {}, {}, 50);
        bar_->add(ButtonStyle::Default, "Preview", "预览").setEnabled(false);
        bar_->add(ButtonStyle::Check, "Line", "画线条工具");
        bar_->add(ButtonStyle::Default, "Exit", "退出").setVisible(false);
        bar_->add(ButtonStyle::Default, "Color", "选择背工具");
        bar_->ButtonClick = [this](ToolbarButton& b) { clicks_.push_back(b.Image()); };
        check_ = &f.add<CheckBox>(bar_, "Check1");
        check_->setCaption("装入图片");
        check_->Move(675, 0, 660, 495);
        check_->Click = [this] { clicks_.push_back("Check1=" + std::to_string(check_->Value())); };

        text_ = &f.add<TextBox>(nullptr, "Text1");
        text_->Move(20 * 15, 60 * 15, 60 * 15, 25 * 15);
        text_->setMaxLength(4);
        text_->setText("10");
        // Set after the first text, so that "10" is not counted; the typing test expects changes_
        // to be 2 after two accepted characters.
        text_->Change = [this] { ++changes_; };
        spin_ = &f.add<SpinButton>(nullptr, "UpDown1");
        spin_->Move(80 * 15, 60 * 15, 17 * 15, 25 * 15);
        spin_->setRange(-999, 1000);
        spin_->attach(text_);

        label_ = &f.add<Label>(nullptr, "Label3");
        label_->setCaption("0:0:0");
        label_->Move(200 * 15, 60 * 15, 100 * 15, 25 * 15);
        label_->Click = [this] { clicks_.push_back("Label3"); };
        label_->MouseMove = [this](int, int, float x, float y) { labelMoves_.push_back({x, y}); };

        frame_ = &f.add<Frame>(nullptr, "Frame1");
        frame_->setCaption("方向");
        frame_->Move(20 * 15, 110 * 15, 150 * 15, 90 * 15);
        option1_ = &f.add<OptionButton>(frame_, "Option1");
        option1_->setCaption("顺时针");
        option1_->Move(10 * 15, 25 * 15, 120 * 15, 25 * 15);
        option1_->setValue(true);
        option2_ = &f.add<OptionButton>(frame_, "Option2");
        option2_->setCaption("逆时针");
        option2_->Move(10 * 15, 55 * 15, 120 * 15, 25 * 15);
        outside_ = &f.add<OptionButton>(nullptr, "Option3");
        outside_->setCaption("其他");
        outside_->Move(200 * 15, 130 * 15, 100 * 15, 25 * 15);
        // This one and Option1 are on at the same time, which holds because this one sits on the
        // form itself and Option1 in the frame.
        outside_->setValue(true);

        button_ = &f.add<CommandButton>(nullptr, "Command1");
        button_->setCaption("确定");
        button_->setDefault(true);
        button_->Move(350 * 15, 250 * 15, 100 * 15, 30 * 15);
        button_->Click = [this] { clicks_.push_back("Command1"); };

        box_ = &f.add<PictureBox>(nullptr, "Picture1");
        box_->setBackColor(RGB(0, 200, 0));
        box_->Move(350 * 15, 100 * 15, 60 * 15, 60 * 15);
        Label& inner = f.add<Label>(box_, "Inner");
        inner.setBackColor(RGB(255, 0, 255));
        // Covers 40 to 139 in both directions of a box 60 pixels wide and high, so just its corner
        // from 40 to 59 can show.
        inner.Move(40 * 15, 40 * 15, 100 * 15, 100 * 15);

        f.Show();
        // The widgets live in this process, so waiting has to keep Qt's events running. A fatal
        // failure in SetUp skips the test body, so the tests can count on a window being there.
        ASSERT_TRUE(waitWithQt([&] { return host_.windowOf(f) && host_.windowOf(f)->isVisible(); }, 10s));
        auto ws = probe_.windowsNamed("Controls");
        ASSERT_FALSE(ws.empty());
        input_.activate(ws.front());
        ASSERT_TRUE(waitWithQt([&] { return host_.windowOf(f)->isActiveWindow(); }, 5s));
        pumpQtFor(300ms);
    }
    // The form goes first, while the vectors its handlers write to still exist: they are declared
    // after form_ and would otherwise be destroyed before it.
    void TearDown() override { form_.reset(); }

    QWidget& widget(const Control* c) { return host_.windowOf(*form_)->viewOf(c)->widget(); }
    // Screen position of a point of a control's widget (logical = device here).
    QPoint onScreen(const Control* c, QPoint p) { return widget(c).mapToGlobal(p); }
    // Clicks and lets the program catch up; `until` says when it has.
    void clickAt(QPoint p, const std::function<bool()>& until = {}) {
        input_.move(p.x(), p.y());
        input_.click(1);
        // The result of the wait is dropped: if `until` does not come true within 3 seconds, the
        // test goes on and its own checks have to report it.
        if (until) waitWithQt(until, 3s);
        pumpQtFor(450ms);  // no double-click with the next one
    }
    void clickButton(int index, const std::function<bool()>& until = {}) {
        clickAt(onScreen(bar_, QPoint(bar_->buttonLeft(index) + 15, 17)), until);
    }

    QtHost host_;
    std::unique_ptr<Form> form_;
    ImageList* images_;
    Toolbar* bar_;
    CheckBox* check_;
    TextBox* text_;
    SpinButton* spin_;
    Label* label_;
    Frame* frame_;
    OptionButton *option1_, *option2_, *outside_;
    CommandButton* button_;
    PictureBox* box_;
    std::vector<std::string> clicks_;
    std::vector<std::pair<float, float>> labelMoves_;
    int changes_ = 0;
    XProbe probe_{session().display()};
    XInput input_{session()};
};

TEST_F(ControlsTest, ToolbarButtonsClickByTheirLayoutAndShowTheirImages) {
    clickButton(2, [&] { return clicks_.size() == 1; });
    clickButton(4);  // disabled: nothing
    // A click let through by the disabled button would already make the size 2 here and leave
    // "Preview" in the list compared below.
    clickButton(5, [&] { return clicks_.size() == 2; });
    EXPECT_EQ(bar_->Buttons(5).Value(), 1);
    clickButton(5, [&] { return clicks_.size() == 3; });
    EXPECT_EQ(bar_->Buttons(5).Value(), 0);
    clickButton(7, [&] { return clicks_.size() == 4; });  // right after 5: the hidden 6 takes no room
    const std::vector<std::string> expected = {"Open", "Line", "Line", "Color"};
    EXPECT_EQ(clicks_, expected);

    // The image with its mask colour transparent.
    input_.move(450, 600);
    // The pointer now rests below the form, so no button is drawn as hovered when the screenshot
    // is taken.
    pumpQtFor(200ms);
    const Screenshot shot = probe_.screenshot();
    const QPoint origin = onScreen(bar_, QPoint(bar_->buttonLeft(2), 2));
    const QPoint centre = origin + QPoint(Toolbar::kButtonWidth / 2, Toolbar::kButtonHeight / 2);
    EXPECT_EQ(shot.at(centre.x(), centre.y()), 0xFF0000u) << keepScreenshot(shot, "toolbar");
    int maskShown = 0;
    for (int y = 0; y < Toolbar::kButtonHeight; ++y)
        for (int x = 0; x < Toolbar::kButtonWidth; ++x)
            if (shot.at(origin.x() + x, origin.y() + y) == kMaskPixel) ++maskShown;
    EXPECT_EQ(maskShown, 0) << keepScreenshot(shot, "toolbar-mask");
}

TEST_F(ControlsTest, CheckBoxInAPlaceholderRaisesClickForUserAndCode) {
    auto& box = static_cast<QCheckBox&>(widget(check_));
    clickAt(onScreen(check_, QPoint(8, box.height() / 2)), [&] { return check_->Value() == 1; });
    EXPECT_EQ(check_->Value(), 1);
    EXPECT_TRUE(box.isChecked());
    // No wait follows: the widget and the Click handler have to react within setValue itself,
    // which adds "Check1=0".
    check_->setValue(0);
    EXPECT_FALSE(box.isChecked());
    const std::vector<std::string> expected = {"Check1=1", "Check1=0"};
    EXPECT_EQ(clicks_, expected);
}

TEST_F(ControlsTest, TypingIsCutToMaxLengthButCodeIsNot) {
    auto& edit = static_cast<QLineEdit&>(widget(text_));
    clickAt(onScreen(text_, QPoint(edit.width() - 5, edit.height() / 2)), [&] { return edit.hasFocus(); });
    // Puts the caret behind "10", so typing 3456 gives "1034" at the limit of 4; the 5 and the 6
    // are refused and Change runs twice.
    input_.key("End");
    input_.run({"type", "--delay", "30", "3456"});
    waitWithQt([&] { return changes_ == 2; }, 3s);
    pumpQtFor(200ms);
    EXPECT_EQ(text_->Text(), "1034");
    EXPECT_EQ(edit.text().toStdString(), "1034");
    EXPECT_EQ(changes_, 2);
    text_->setText("abcdefgh");
    EXPECT_EQ(edit.text().toStdString(), "abcdefgh");
}

TEST_F(ControlsTest, SpinArrowsStepTheAttachedBox) {
    QWidget& spin = widget(spin_);
    // A point 3 pixels from the top edge hits the up arrow, 3 from the bottom the down arrow: 10
    // becomes 11, then 10, then 9.
    clickAt(onScreen(spin_, QPoint(spin.width() / 2, 3)), [&] { return text_->Text() == "11"; });
    EXPECT_EQ(text_->Text(), "11");
    clickAt(onScreen(spin_, QPoint(spin.width() / 2, spin.height() - 3)), [&] { return text_->Text() == "10"; });
    clickAt(onScreen(spin_, QPoint(spin.width() / 2, spin.height() - 3)), [&] { return text_->Text() == "9"; });
    EXPECT_EQ(text_->Text(), "9");
    EXPECT_EQ(spin_->Value(), 9);
}

TEST_F(ControlsTest, LabelReportsClickAndMovesInTwips) {
    const QPoint p = onScreen(label_, QPoint(10, 5));
    input_.move(p.x(), p.y());
    // Several moves may be reported on the way, so the last one is compared: 10 and 5 pixels into
    // the label are 150 and 75 twips.
    waitWithQt([&] { return !labelMoves_.empty() && labelMoves_.back().first == 150; }, 3s);
    ASSERT_FALSE(labelMoves_.empty());
    EXPECT_FLOAT_EQ(labelMoves_.back().first, 150);
    EXPECT_FLOAT_EQ(labelMoves_.back().second, 75);
    clickAt(p, [&] { return !clicks_.empty(); });
    EXPECT_EQ(clicks_, std::vector<std::string>{"Label3"});
}

TEST_F(ControlsTest, OptionButtonsAreGroupedByTheirContainer) {
    auto& second = static_cast<QRadioButton&>(widget(option2_));
    clickAt(onScreen(option2_, QPoint(8, second.height() / 2)), [&] { return option2_->Value(); });
    EXPECT_TRUE(option2_->Value());
    EXPECT_FALSE(option1_->Value());
    // Turning Option2 on has turned Option1 off, but the option outside the frame keeps its value,
    // in the model and in the widget.
    EXPECT_TRUE(outside_->Value());
    EXPECT_FALSE(static_cast<QRadioButton&>(widget(option1_)).isChecked());
    EXPECT_TRUE(static_cast<QRadioButton&>(widget(outside_)).isChecked());
}

TEST_F(ControlsTest, EnterPressesTheDefaultButtonOnce) {
    auto& edit = static_cast<QLineEdit&>(widget(text_));
    // Focus goes to the text box and not to the button, so Return can reach Command1 only through
    // its being the default.
    clickAt(onScreen(text_, QPoint(edit.width() / 2, edit.height() / 2)), [&] { return edit.hasFocus(); });
    input_.key("Return");
    waitWithQt([&] { return !clicks_.empty(); }, 3s);
    // A second press from the same key would land in clicks_ during this time and fail the
    // one-element comparison.
    pumpQtFor(200ms);
    EXPECT_EQ(clicks_, std::vector<std::string>{"Command1"});
    // A click on the button itself.
    clickAt(onScreen(button_, QPoint(20, 10)), [&] { return clicks_.size() == 2; });
    EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(ControlsTest, PictureBoxClipsItsChildren) {
    input_.move(450, 600);
    pumpQtFor(200ms);
    const Screenshot shot = probe_.screenshot();
    const QPoint box = onScreen(box_, QPoint(0, 0));
    // The child starts inside the box at (40, 40) and reaches far beyond it.
    EXPECT_EQ(shot.at(box.x() + 50, box.y() + 50), 0xFF00FFu) << keepScreenshot(shot, "picturebox");
    EXPECT_EQ(shot.at(box.x() + 20, box.y() + 20), 0x00C800u);
    // (70, 70) lies within the child's 40 to 139 but past the box's 60 pixels, so the child's
    // colour here would mean that nothing clips it.
    EXPECT_NE(shot.at(box.x() + 70, box.y() + 70), 0xFF00FFu);
}

}  // namespace
}  // namespace framlet::test
