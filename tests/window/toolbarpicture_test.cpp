// The picture of part of a real toolbar: exactly what the screen shows over
// the span of buttons (hosted controls included), without the hover of the
// button the mouse rests on, scaled to the asked size.
#include <QWidget>

#include "platform/Form.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Toolbar.h"
#include "platform/qt/QtControlView.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

// A 24 x 23 icon filled with one colour (0x00RRGGBB).
Picture icon(uint32_t rgb) { return Picture(24, 23, std::vector<uint32_t>(24 * 23, 0xFF000000u | rgb)); }

// Drops the alpha byte, so a picture pixel such as 0xFFFF0000 compares equal to the 0xFF0000 of a
// screenshot or a literal.
uint32_t rgbOf(uint32_t argb) { return argb & 0xFFFFFFu; }

// Shows a borderless form with a six-button toolbar and leaves the mouse off it, so each case
// starts with no button hovered. The cases rely on the button order below, since they address
// buttons by their 1-based index.
class ToolbarPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe_.setDesktopColor(0x3A6EA5);
        form_ = std::make_unique<Form>(host_, "Bar");
        Form& f = *form_;
        f.caption = "Bar";
        f.borderStyle = BorderStyle::None;
        // Move counts 15 units to the pixel: the form covers screen pixels 100 to 500 across and
        // 100 to 220 down.
        f.Move(100 * 15, 100 * 15, 400 * 15, 120 * 15);

        images_ = &f.add<ImageList>(nullptr, "ImageList1");
        images_->add("Red", icon(0xFF0000));
        images_->add("Blue", icon(0x0000FF));
        images_->add("Yellow", icon(0xFFFF00));
        bar_ = &f.add<Toolbar>(nullptr, "Toolbar1");
        bar_->Move(0, 0, 400 * 15, 525);
        bar_->setBackColor(RGB(240, 240, 240));
        bar_->images = images_;
        bar_->add(ButtonStyle::Separator);                  // 1
        bar_->add(ButtonStyle::Default, "Red", "红");       // 2
        bar_->add(ButtonStyle::Placeholder, {}, {}, 50);    // 3: hosts the green box
        bar_->add(ButtonStyle::Default, "Yellow").setVisible(false);  // 4: takes no room
        bar_->add(ButtonStyle::Default, "Blue", "蓝");      // 5
        bar_->add(ButtonStyle::Default, "Yellow", "黄");    // 6
        box_ = &f.add<PictureBox>(bar_, "Picture1");
        box_->setBackColor(RGB(0, 200, 0));
        // buttonLeft answers in pixels, hence the factor 15, and button 3 must already exist. The
        // box starts 5 pixels into the 50-pixel placeholder and is 40 wide, which leaves 5 pixels
        // free on each side.
        box_->Move(bar_->buttonLeft(3) * 15 + 75, 60, 40 * 15, 25 * 15);

        f.Show();
        ASSERT_TRUE(waitWithQt([&] { return host_.windowOf(f) && host_.windowOf(f)->isVisible(); }, 10s));
        // This point lies outside the form; the pause then lets the window finish painting before
        // a case compares pixels.
        input_.move(700, 600);
        pumpQtFor(400ms);
    }
    // The form was built on host_, so it goes first.
    void TearDown() override { form_.reset(); }

    // Works only once the form has its window, which SetUp waits for.
    QWidget& barWidget() { return host_.windowOf(*form_)->viewOf(bar_)->widget(); }
    int barHeight() { return barWidget().height(); }
    QPoint onScreen(QPoint p) { return barWidget().mapToGlobal(p); }

    QtHost host_;
    std::unique_ptr<Form> form_;
    ImageList* images_;
    Toolbar* bar_;
    PictureBox* box_;
    XProbe probe_{session().display()};
    XInput input_{session()};
};

TEST_F(ToolbarPictureTest, AtNaturalSizeItIsWhatTheScreenShowsOverTheSpan) {
    const int left = bar_->buttonLeft(2), right = bar_->buttonLeft(5) + bar_->buttonWidth(5);
    // Buttons 2 and 5 are ordinary ones, the placeholder adds its 50 pixels and the hidden button
    // 4 adds nothing.
    ASSERT_EQ(right - left, 2 * Toolbar::kButtonWidth + 50);
    // Asking for the span's own width and the bar's own height means no scaling, so each pixel can
    // be compared one to one.
    const Picture p = host_.toolbarPicture(*bar_, 2, 5, right - left, barHeight());
    ASSERT_EQ(p.width(), right - left);
    ASSERT_EQ(p.height(), barHeight());

    const Screenshot shot = probe_.screenshot();
    const QPoint origin = onScreen(QPoint(left, 0));
    // Mismatches are counted rather than asserted singly, so a failure gives one number and one
    // kept screenshot.
    int differing = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (rgbOf(p.pixel(x, y)) != shot.at(origin.x() + x, origin.y() + y)) ++differing;
    EXPECT_EQ(differing, 0) << keepScreenshot(shot, "toolbarpicture");

    // The span holds the red button, the hosted box and the blue button, not the yellow one.
    auto count = [&](uint32_t rgb) {
        int n = 0;
        for (uint32_t px : p.pixels()) n += rgbOf(px) == rgb;
        return n;
    };
    // An icon has 24 x 23 = 552 pixels and the box 40 x 25 = 1000, so 200 leaves room for edges
    // and still proves that each was drawn.
    EXPECT_GT(count(0xFF0000), 200);
    EXPECT_GT(count(0x00C800), 200);
    EXPECT_GT(count(0x0000FF), 200);
    // Yellow would come from button 4, hidden inside the span, or from button 6, just past its
    // end.
    EXPECT_EQ(count(0xFFFF00), 0);
}

TEST_F(ToolbarPictureTest, TheButtonUnderTheMouseIsTakenWithoutItsHover) {
    const int left = bar_->buttonLeft(1), right = bar_->buttonLeft(6) + bar_->buttonWidth(6);
    // Taken while the mouse is still where SetUp put it, this is the reference for both the screen
    // and the later picture.
    const Picture away = host_.toolbarPicture(*bar_, 1, 6, right - left, barHeight());
    const QPoint origin = onScreen(QPoint(left, 0));
    // Pixels of button 5 on screen that differ from the picture taken with the mouse away.
    auto hoverShown = [&] {
        // A fresh screenshot on each call lets the same count serve before and after the second
        // picture is taken.
        const Screenshot shot = probe_.screenshot();
        int n = 0;
        for (int y = 0; y < away.height(); ++y)
            for (int x = bar_->buttonLeft(5) - left; x < bar_->buttonLeft(6) - left; ++x)
                n += rgbOf(away.pixel(x, y)) != shot.at(origin.x() + x, origin.y() + y);
        return n;
    };
    const QPoint over = onScreen(QPoint(bar_->buttonLeft(5) + 15, 17));
    input_.move(over.x(), over.y());
    pumpQtFor(400ms);
    // Without a visible hover on screen, the equality checked below would prove nothing.
    ASSERT_GT(hoverShown(), 0) << "the style shows a hovered button";

    const Picture hovering = host_.toolbarPicture(*bar_, 1, 6, right - left, barHeight());
    EXPECT_EQ(hovering.pixels(), away.pixels());
    // Gives a repaint caused by taking the picture time to reach the screen, so a hover lost that
    // way would be noticed.
    pumpQtFor(300ms);
    EXPECT_GT(hoverShown(), 0) << "the screen keeps showing the hover";
}

TEST_F(ToolbarPictureTest, ScalesToTheAskedSize) {
    const int natural = bar_->buttonLeft(5) + bar_->buttonWidth(5) - bar_->buttonLeft(2);
    // Width doubles while height halves, so the two directions must scale independently.
    const Picture p = host_.toolbarPicture(*bar_, 2, 5, natural * 2, barHeight() / 2);
    ASSERT_EQ(p.width(), natural * 2);
    ASSERT_EQ(p.height(), barHeight() / 2);
    const int mid = p.height() / 2;
    // Red button, then the green box, then blue, left to right at twice the width.
    EXPECT_EQ(rgbOf(p.pixel(Toolbar::kButtonWidth, mid)), 0xFF0000u);
    // Halved back to natural size, this is 25 pixels into the placeholder, its middle, where the
    // box covers it. The samples before and after it fall in the middle of the red and blue
    // buttons in the same way.
    EXPECT_EQ(rgbOf(p.pixel(2 * (Toolbar::kButtonWidth + 25), mid)), 0x00C800u);
    EXPECT_EQ(rgbOf(p.pixel(2 * (Toolbar::kButtonWidth + 50) + Toolbar::kButtonWidth, mid)), 0x0000FFu);
}

TEST_F(ToolbarPictureTest, NothingToTakeGivesAnEmptyPicture) {
    // In order: a first index below 1, a reversed range, a last index past the sixth button, a
    // span of only the hidden button and so of no width, and an asked width of zero.
    struct Case {
        int first, last, width, height;
    } const cases[] = {{0, 2, 50, 30}, {5, 2, 50, 30}, {2, 7, 50, 30}, {4, 4, 50, 30}, {2, 5, 0, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
        EXPECT_TRUE(host_.toolbarPicture(*bar_, c.first, c.last, c.width, c.height).isEmpty());
    }
    // This form is never shown and so has no window, while the button range and the asked size are
    // valid in themselves.
    Form unshown(host_, "Unshown");
    Toolbar& other = unshown.add<Toolbar>(nullptr, "Toolbar1");
    other.add(ButtonStyle::Default, "Red");
    EXPECT_TRUE(host_.toolbarPicture(other, 1, 1, 31, 30).isEmpty());
}

// A window that takes no focus: shown, raised and clicked, it leaves the
// active window active.
TEST_F(ToolbarPictureTest, AWindowWithoutFocusLeavesTheActiveWindowActive) {
    auto ws = probe_.windowsNamed("Bar");
    ASSERT_FALSE(ws.empty());
    // The main form has to be active beforehand, or its staying active would mean nothing.
    input_.activate(ws.front());
    ASSERT_TRUE(waitWithQt([&] { return host_.windowOf(*form_)->isActiveWindow(); }, 5s));

    Form side(host_, "Side");
    side.caption = "Side";
    side.borderStyle = BorderStyle::None;
    side.showInTaskbar = false;
    side.acceptsFocus = false;
    side.setBackColor(RGB(0, 0, 0));
    // The side window starts at pixel 600, clear of the main form's right edge at 500, so the
    // click below can only land on it.
    side.Move(600 * 15, 100 * 15, 100 * 15, 100 * 15);
    int clicks = 0;
    side.OnClick = [&] { ++clicks; };
    side.Show();
    // The same rectangle again, this time in whole pixels.
    side.SetTopmost(600, 100, 100, 100);
    ASSERT_TRUE(waitWithQt([&] { return host_.windowOf(side) && host_.windowOf(side)->isVisible(); }, 10s));
    // An activation arrives asynchronously, so the check waits long enough for an unwanted one to
    // show.
    pumpQtFor(500ms);
    EXPECT_TRUE(host_.windowOf(*form_)->isActiveWindow());

    input_.move(650, 150);
    input_.click(1);
    ASSERT_TRUE(waitWithQt([&] { return clicks == 1; }, 3s)) << "the click still reaches the window";
    pumpQtFor(500ms);
    EXPECT_TRUE(host_.windowOf(*form_)->isActiveWindow());
    EXPECT_FALSE(host_.windowOf(side)->isActiveWindow());
    const unsigned long sideWindow = probe_.viewableWindowNamed("Side");
    ASSERT_NE(sideWindow, 0u);
    // xprop prints the input hint of WM_HINTS as True or False; False tells the window manager not
    // to give this window the focus.
    EXPECT_NE(probe_.xprop(sideWindow, "WM_HINTS").find("False"), std::string::npos)
        << probe_.xprop(sideWindow, "WM_HINTS");
}

}  // namespace
}  // namespace framlet::test
