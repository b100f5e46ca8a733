// What the window manager sees of a window: its taskbar button, the
// urgency of FlashWindow, minimising and restoring, topmost, close requests.
#include "platform/Form.h"
#include "platform/controls/Label.h"
#include "platform/qt/QtHost.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

// Runs forms in the test process and looks at them from outside through probe_ and input_. Because
// the forms live here, waits must pump Qt or the windows would stop answering. Windows are found
// by caption, so each test uses a caption of its own. Form sizes and positions are given in units
// of 15 per pixel.
class TaskbarTest : public ::testing::Test {
protected:
    // A restore window as the preview uses it: minimised, with a taskbar button.
    std::unique_ptr<Form> minimisedForm(const std::string& caption) {
        auto form = std::make_unique<Form>(host_, "Form2");
        form->caption = caption;
        form->borderStyle = BorderStyle::Sizable;
        form->minButton = form->maxButton = false;
        form->showInTaskbar = true;
        form->initialState = WindowState::Minimized;
        form->startUpPosition = StartUpPosition::WindowsDefault;
        // At 15 units per pixel this is 312 x 213 pixels.
        form->setClientSize(4680, 3195);
        // Set before the caller shows the form, so the Resize of the first showing is counted. The
        // handler uses the fixture, which outlives the form a test holds in a local variable.
        form->OnResize = [this] { ++resizes_; };
        return form;
    }

    // Asks for a managed window rather than a viewable one, because a minimised window is not
    // viewable. On timeout it returns 0, which the tests reject before using the id.
    unsigned long waitForWindow(const std::string& caption) {
        unsigned long found = 0;
        waitWithQt([&] { return (found = probe_.managedWindowNamed(caption)) != 0; }, 10s);
        return found;
    }

    QtHost host_;
    XProbe probe_{session().display()};
    XInput input_{session()};
    int resizes_ = 0;
};

// Regression: a window with child widgets that Qt sized itself was mapped
// as a normal window instead of a minimised one.
TEST_F(TaskbarTest, MinimisedWindowHasATaskbarButtonAndNoSpuriousResize) {
    auto form = minimisedForm("Minimised window");
    form->add<Label>(nullptr, "Label1").setCaption("单击此按键可恢复原窗体");
    form->Show();
    const unsigned long w = waitForWindow("Minimised window");
    ASSERT_NE(w, 0u);
    // Leaves time for late events to arrive; without it an unwanted second Resize could come after
    // the count was checked.
    pumpQtFor(500ms);
    EXPECT_NE(probe_.xprop(w, "WM_STATE").find("Iconic"), std::string::npos) << probe_.xprop(w, "WM_STATE");
    EXPECT_FALSE(probe_.viewable(w));
    EXPECT_FALSE(probe_.hasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR"));
    // The first showing raises Resize once, and nothing else does.
    EXPECT_EQ(resizes_, 1);
    EXPECT_EQ(form->windowState(), WindowState::Minimized);
}

// Restoring through the window manager changes no size, yet raises Resize.
TEST_F(TaskbarTest, RestoreThroughTheWindowManagerRaisesResize) {
    auto form = minimisedForm("Restore me");
    form->Show();
    const unsigned long w = waitForWindow("Restore me");
    ASSERT_NE(w, 0u);
    pumpQtFor(300ms);
    // Fixes the starting count, so that reaching 2 below means exactly one more Resize.
    ASSERT_EQ(resizes_, 1);

    input_.activate(w);
    EXPECT_TRUE(waitWithQt([&] { return resizes_ == 2; }, 5s)) << "resizes: " << resizes_;
    EXPECT_EQ(form->windowState(), WindowState::Normal);
    EXPECT_TRUE(waitWithQt([&] { return probe_.viewable(w); }, 5s));
    // The wait above ends as soon as the count is 2. Pumping on and checking again would show a
    // further Resize.
    pumpQtFor(300ms);
    EXPECT_EQ(resizes_, 2);
}

// Two separate properties have to follow each flash: the urgency bit in WM_HINTS and the
// demands-attention atom in _NET_WM_STATE.
TEST_F(TaskbarTest, EachFlashInvertsTheUrgencyAsXpropSeesIt) {
    auto form = minimisedForm("Flashing window");
    form->Show();
    const unsigned long w = waitForWindow("Flashing window");
    ASSERT_NE(w, 0u);
    ASSERT_FALSE(probe_.urgent(w));
    // The window starts without urgency, so four flashes, each with the same argument true, give
    // on, off, on, off. A version that simply set the flag would fail at the second step.
    for (bool expected : {true, false, true, false}) {
        form->FlashWindow(true);
        pumpQt();
        EXPECT_TRUE(waitWithQt([&] { return probe_.urgent(w) == expected; }, 3s))
            << "WM_HINTS urgency should be " << expected << ": " << probe_.xprop(w, "WM_HINTS");
        EXPECT_TRUE(waitWithQt(
            [&] { return probe_.hasNetWmState(w, "_NET_WM_STATE_DEMANDS_ATTENTION") == expected; }, 3s))
            << "demands attention should be " << expected << ": " << probe_.xprop(w, "_NET_WM_STATE");
    }
}

TEST_F(TaskbarTest, NoTaskbarButtonAndTopmostReachTheWindowManager) {
    Form form(host_, "Plain");
    form.caption = "Without taskbar button";
    form.borderStyle = BorderStyle::None;
    form.showInTaskbar = false;
    // Asks for a 200 x 150 pixel window at (300, 200), for example 300 * 15 = 4500 units for the
    // left edge.
    form.Move(300 * 15, 200 * 15, 200 * 15, 150 * 15);
    form.Show();
    const unsigned long w = waitForWindow("Without taskbar button");
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(waitWithQt([&] { return probe_.hasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR"); }, 3s))
        << probe_.xprop(w, "_NET_WM_STATE");
    // Shows that the atom is absent beforehand, so its later appearance comes from SetTopmost.
    EXPECT_FALSE(probe_.hasNetWmState(w, "_NET_WM_STATE_ABOVE"));

    // SetTopmost takes pixels, unlike Move. The position differs by 10 from the one given to Move,
    // so the geometry check below cannot pass on the old place.
    form.SetTopmost(310, 210, 200, 150);
    EXPECT_TRUE(waitWithQt([&] { return probe_.hasNetWmState(w, "_NET_WM_STATE_ABOVE"); }, 3s))
        << probe_.xprop(w, "_NET_WM_STATE");
    EXPECT_TRUE(waitWithQt(
        [&] {
            const WindowGeometry g = probe_.geometry(w);
            return g.x == 310 && g.y == 210 && g.width == 200 && g.height == 150;
        },
        3s));
}

// The form receives the request as a callback and decides for itself; the window must not
// disappear because of the request alone.
TEST_F(TaskbarTest, CloseRequestGoesToTheFormAndTheWindowStays) {
    Form form(host_, "Closable");
    form.caption = "Closable window";
    form.borderStyle = BorderStyle::FixedSingle;
    form.setClientSize(300 * 15, 200 * 15);
    // Passes the current outer size back, so the move leaves the client size set above unchanged.
    form.Move(200 * 15, 150 * 15, form.Width(), form.Height());
    int requests = 0;
    form.OnCloseRequest = [&] { ++requests; };
    form.Show();
    const unsigned long w = waitForWindow("Closable window");
    ASSERT_NE(w, 0u);
    input_.activate(w);
    // Gives the window manager time to act on the activation before the key is sent.
    pumpQtFor(300ms);
    // The window manager's close action sends WM_DELETE_WINDOW.
    input_.run({"key", "--window", std::to_string(w), "alt+F4"});
    EXPECT_TRUE(waitWithQt([&] { return requests == 1; }, 5s));
    // A window that closes would do so shortly after the request, so the checks wait before
    // looking.
    pumpQtFor(300ms);
    // Checks both sides: the X server still shows the window, and the form still considers itself
    // visible.
    EXPECT_TRUE(probe_.viewable(w));
    EXPECT_TRUE(form.Visible());
}

}  // namespace
}  // namespace framlet::test
