// Forms: Load once per loading, Show/Hide/Unload, modal shows, Resize rules,
// canvas sizing, design state on reload, window operations, program end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "platform/controls/Toolbar.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

// Keeps the notifications in arrival order and counts one kind afterwards, so a test can check how
// often a property was announced without a handler for each.
struct FormRecorder : FormObserver {
    std::vector<FormProperty> seen;
    void formChanged(Form&, FormProperty what) override { seen.push_back(what); }
    int count(FormProperty p) const { return static_cast<int>(std::count(seen.begin(), seen.end(), p)); }
};

struct FormFixture : ::testing::Test {
    HeadlessHost host{1024, 768};
    std::vector<std::string> log;

    // Writes the events of every wired form into the one log, each under its form's name, so a
    // test can compare the order of events across forms. The pointer p is copied into each
    // handler; the form and the fixture must both outlive the handlers.
    void wire(Form& f) {
        f.OnLoad = [&, p = &f] { log.push_back(p->name() + " Load"); };
        f.OnUnload = [&, p = &f] { log.push_back(p->name() + " Unload"); };
        f.OnResize = [&, p = &f] { log.push_back(p->name() + " Resize"); };
    }
};

}  // namespace

// Two Loads, three Shows and a Hide leave one Load and one Resize in the log. The explicit Load
// leaves the form invisible, and the Resize comes with the first Show, not with the Load.
TEST_F(FormFixture, LoadRunsOncePerLoadingAndShowLoadsFirst) {
    Form form(host, "frmAbout");
    wire(form);
    form.Load();
    form.Load();
    EXPECT_TRUE(form.loaded());
    EXPECT_FALSE(form.Visible());
    form.Show();
    form.Show();
    form.Hide();
    form.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"frmAbout Load", "frmAbout Resize"}));
    EXPECT_TRUE(host.isShown(form));
}

TEST_F(FormFixture, UnloadThenShowLoadsAfresh) {
    Form form(host, "Form2");
    wire(form);
    form.Show();
    // The region and the flash state are set only so that Unload has something to drop; both
    // belong to one loading and must be gone after it.
    form.SetWindowRgn(Region::Rect(0, 0, 10, 10));
    form.FlashWindow(true);
    form.Unload();
    EXPECT_FALSE(form.loaded());
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(host.isShown(form));
    EXPECT_FALSE(form.windowRegion().has_value());
    EXPECT_FALSE(form.flashState());
    form.Unload();  // not loaded: nothing
    form.Show();
    // The second Unload adds no entry, while showing the form again gives a new Load and the first
    // Resize of that loading.
    EXPECT_EQ(log, (std::vector<std::string>{"Form2 Load", "Form2 Resize", "Form2 Unload", "Form2 Load",
                                             "Form2 Resize"}));
}

TEST_F(FormFixture, ReloadStartsFromTheDesignStateOfControlsAndForm) {
    // "Each opening loads the window afresh": the help window's panels, the
    // demo's rest position and the restore window's timers depend on it.
    Form form(host, "Demo");
    // What is set from here to the first Show is the design state; what is set after that Show is
    // a change at run time, which Unload must undo. The check box gets no value here, so its
    // design value is its default 0.
    form.borderStyle = BorderStyle::None;
    form.Move(7065, 1905, 5340, 5235);
    auto& check = form.add<CheckBox>(nullptr, "Check1");
    auto& text = form.add<TextBox>(nullptr, "Text2");
    auto& label = form.add<Label>(nullptr, "Label24");
    auto& bar = form.add<Toolbar>(nullptr, "Toolbar1");
    bar.add(ButtonStyle::Default, "Open");
    text.setText("0");
    text.setEnabled(false);
    label.setForeColor(0x00FF8080);
    // The one expected click comes from setValue(1) after the Show. Putting the value back from 1
    // to 0 during Unload changes it too, but must not raise Click, or the count would be 2.
    int clicks = 0;
    check.Click = [&] { ++clicks; };

    form.Show();
    check.setValue(1);
    text.setText("2.5");
    text.setEnabled(true);
    label.setForeColor(0x00FF0000);
    label.setVisible(false);
    bar.Buttons(1).setEnabled(false);
    form.setTop(1905 + 1500);
    form.Unload();

    // The values are read before the form is shown again, so the design state must already be back
    // once Unload returns, not just at the next Load.
    EXPECT_EQ(check.Value(), 0);
    EXPECT_EQ(text.Text(), "0");
    EXPECT_FALSE(text.Enabled());
    EXPECT_EQ(label.ForeColor(), 0x00FF8080u);
    EXPECT_TRUE(label.Visible());
    EXPECT_TRUE(bar.Buttons(1).Enabled());
    EXPECT_EQ(form.Top(), 1905);
    EXPECT_EQ(clicks, 1) << "restoring the design raises no events";

    form.Show();
    EXPECT_EQ(form.Top(), 1905);
}

TEST_F(FormFixture, ModalShowReturnsWhenTheUserClosesTheForm) {
    Form designer(host, "Form1");
    Form dialog(host, "Form3");
    wire(dialog);
    bool visibleDuringModal = false;
    // The hook plays the user's part while the modal Show is still running. Its Unload is what
    // lets Show(true) return, so "Form3 Unload" must stand before "returned" in the log. Only the
    // dialog is wired, so the designer's own events stay out of the comparison.
    host.onModal = [&](Form& f) {
        visibleDuringModal = f.Visible() && host.isShown(f);
        log.push_back("user at " + f.name());
        f.Unload();
    };
    designer.Show();
    dialog.Show(true);
    log.push_back("returned");
    EXPECT_TRUE(visibleDuringModal);
    EXPECT_EQ(log, (std::vector<std::string>{"Form3 Load", "Form3 Resize", "user at Form3", "Form3 Unload",
                                             "returned"}));
    EXPECT_EQ(host.modalShows, (std::vector<std::string>{"Form3"}));

    // With a hook that leaves the dialog open the modal Show could not end, so the headless host
    // reports this with a logic_error instead of hanging the test.
    host.onModal = [](Form&) {};  // a user who never closes it
    EXPECT_THROW(dialog.Show(true), std::logic_error);
}

TEST_F(FormFixture, ResizeOnFirstShowAndOnEveryStateChange) {
    // The restore window counts its Resize events: the first comes from its
    // minimised showing, the second from the user restoring it.
    Form form(host, "Form2");
    // The state is applied by the Show, so this first showing already ends minimised and counts as
    // Resize number one.
    form.initialState = WindowState::Minimized;
    int resizes = 0;
    form.OnResize = [&] { ++resizes; };
    form.Show();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(form.windowState(), WindowState::Minimized);
    EXPECT_TRUE(host.inTaskbar(form));
    form.Show();  // shown again: no Resize
    form.hostGeometryChanged(0, 0, 2400, 500);  // icon geometry while minimised: nothing
    EXPECT_EQ(resizes, 1);
    host.restoreFromTaskbar(form);
    EXPECT_EQ(resizes, 2);
    EXPECT_EQ(form.windowState(), WindowState::Normal);
    // Minimising and restoring are two state changes, so the count goes from 2 to 4.
    host.minimize(form);
    host.restoreFromTaskbar(form);
    EXPECT_EQ(resizes, 4);
    form.hostStateChanged(WindowState::Normal);  // no change: nothing
    EXPECT_EQ(resizes, 4);
    form.setWindowState(WindowState::Maximized);
    EXPECT_EQ(resizes, 5);
    form.Move(0, 0, 6000, 4000);  // maximised: remembered for the restore only
    EXPECT_EQ(resizes, 5);
    form.setWindowState(WindowState::Normal);
    EXPECT_EQ(resizes, 6);
    // The width comes from the Move made while maximised: it raised no Resize then and takes
    // effect with the return to Normal.
    EXPECT_EQ(form.Width(), 6000);
    form.Move(100, 100, 6000, 4000);  // position only
    EXPECT_EQ(resizes, 6);
    // Only a change of size counts. The width goes from 6000 to 6015 (7), then the host reports
    // 6030 (8); the last call changes the position alone and leaves the count at 8.
    form.Move(100, 100, 6015, 4000);
    form.hostGeometryChanged(100, 100, 6030, 4000);
    form.hostGeometryChanged(200, 200, 6030, 4000);
    EXPECT_EQ(resizes, 8);
}

// The user's restoring lasts for one loading only. After Unload, the next Show applies
// initialState again instead of the state the form was last in.
TEST_F(FormFixture, ReloadedMinimisedFormShowsMinimisedAgain) {
    Form form(host, "Form2");
    form.initialState = WindowState::Minimized;
    form.Show();
    host.restoreFromTaskbar(form);
    form.Unload();
    form.Show();
    EXPECT_EQ(form.windowState(), WindowState::Minimized);
    EXPECT_TRUE(host.inTaskbar(form));
}

// Minimising must remember the state it replaces. If restoring fell back to Normal, a maximised
// form would come back from the taskbar at its smaller size.
TEST_F(FormFixture, MaximisedFormRestoresToWhatItWasBeforeMinimising) {
    Form form(host, "Form1");
    form.initialState = WindowState::Maximized;
    form.Show();
    host.minimize(form);
    EXPECT_EQ(form.restoreState(), WindowState::Maximized);
    host.restoreFromTaskbar(form);
    EXPECT_EQ(form.windowState(), WindowState::Maximized);
}

TEST_F(FormFixture, CanvasTakesTheClientSizeInPixels) {
    // The expected sizes are in pixels, while the form is sized in twips; tpp is the number of
    // twips per pixel of the host.
    struct Case {
        const char* what;
        BorderStyle border;
        WindowState state;
        int tpp;
        int expectW, expectH;
    } cases[] = {
        {"maximised borderless: whole screen", BorderStyle::None, WindowState::Maximized, 15, 1024, 768},
        {"maximised borderless, 12 twips", BorderStyle::None, WindowState::Maximized, 12, 1024, 768},
        {"normal borderless", BorderStyle::None, WindowState::Normal, 15, 312, 213},
        {"normal sizable frame", BorderStyle::Sizable, WindowState::Normal, 15, 312, 213},
        {"maximised with caption", BorderStyle::Sizable, WindowState::Maximized, 15, 1024, 768 - 19},
    };
    for (const auto& c : cases) {
        HeadlessHost h(1024, 768, c.tpp);
        Form form(h, "F");
        form.borderStyle = c.border;
        form.caption = std::string(1, 'F');  // not = "F": GCC 12 warns falsely (-Wrestrict) on that assignment
        form.initialState = c.state;
        // Scaling by tpp keeps the pixel size equal on every host: at 15 the width is 4680 / 15 =
        // 312, at 12 it is 3744 / 12 = 312. The maximised cases ignore this size and take the
        // screen, less the 19 pixels of the caption where there is a frame.
        form.setClientSize(4680 * c.tpp / 15, 3195 * c.tpp / 15);
        form.Show();
        EXPECT_EQ(form.canvas().width(), c.expectW) << c.what;
        EXPECT_EQ(form.canvas().height(), c.expectH) << c.what;
    }
}

TEST_F(FormFixture, CanvasKeepsItsContentWhenResizedAndWhileMinimised) {
    Form form(host, "F");
    form.borderStyle = BorderStyle::None;
    form.setClientSize(100 * 15, 80 * 15);
    form.Show();
    form.canvas().ForeColor = 0x0000FF;
    form.canvas().PSet(10, 10);
    host.minimize(form);
    // The minimised form keeps its canvas of 100 pixels; shrinking it to an icon's size would lose
    // the drawing.
    EXPECT_EQ(form.canvas().width(), 100);
    host.restoreFromTaskbar(form);
    form.Move(0, 0, 200 * 15, 150 * 15);
    EXPECT_EQ(form.canvas().width(), 200);
    EXPECT_EQ(form.canvas().height(), 150);
    // The canvas has grown from 100 x 80 to 200 x 150, and the point drawn before both changes is
    // still there at the same pixel.
    EXPECT_EQ(form.canvas().Point(10, 10), 0x0000FFu);
}

TEST_F(FormFixture, OuterSizeAddsTheFrameOfTheBorderStyle) {
    Form sizable(host, "Form2");
    sizable.setClientSize(4680, 3195);
    // At 15 twips per pixel the frame adds 120 twips, or 8 pixels, to the width, and 405 twips, or
    // 27 pixels, to the height: the same 8 and a caption of 19.
    EXPECT_EQ(sizable.Width(), 4800);  // the runtime's default form
    EXPECT_EQ(sizable.Height(), 3600);
    Form borderless(host, "Demo");
    borderless.borderStyle = BorderStyle::None;
    borderless.Move(7065, 1905, 5340, 5235);
    EXPECT_EQ(borderless.clientWidth(), 5340);
    // The border style set after the client size still counts at Load.
    Form fixed(host, "frmAbout");
    fixed.setClientSize(7425, 7860);
    fixed.borderStyle = BorderStyle::FixedSingle;
    fixed.caption = "关于";
    fixed.Load();
    EXPECT_EQ(fixed.clientWidth(), 7425);
    // This border takes 3 pixels on each side, so 6 in each direction, and the caption adds 19 to
    // the height. The client area therefore starts 3 pixels from the left and 3 + 19 = 22 from the
    // top.
    EXPECT_EQ(fixed.Width(), 7425 + 6 * 15);
    EXPECT_EQ(fixed.Height(), 7860 + (6 + 19) * 15);
    EXPECT_EQ(fixed.clientOffsetXPixels(), 3);
    EXPECT_EQ(fixed.clientOffsetYPixels(), 22);
}

TEST_F(FormFixture, CenterScreenPlacesTheWindowAtLoad) {
    Form form(host, "Form3");
    form.startUpPosition = StartUpPosition::CenterScreen;
    form.borderStyle = BorderStyle::None;
    form.Move(0, 0, 3000, 3255);
    form.Show();
    // The position given to Move is replaced at Load. The screen is 15360 x 11520 twips, so Left
    // is 6180 and Top is 8265 / 2 = 4132, rounded down by the integer division.
    EXPECT_EQ(form.Left(), (1024 * 15 - 3000) / 2);
    EXPECT_EQ(form.Top(), (768 * 15 - 3255) / 2);
}

TEST_F(FormFixture, FlashInvertsOnEveryCallAndNotifies) {
    Form form(host, "Form2");
    FormRecorder rec;
    form.setObserver(&rec);
    form.Show();
    std::vector<bool> states;
    for (int i = 0; i < 4; ++i) {
        form.FlashWindow(true);
        states.push_back(form.flashState());
    }
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(rec.count(FormProperty::Flash), 4);
    // The loop ends with the state off, so this call turns it on and the next one, with false,
    // must leave it off.
    form.FlashWindow(true);
    form.FlashWindow(false);
    EXPECT_FALSE(form.flashState());
}

TEST_F(FormFixture, WindowOperationsNotify) {
    Form form(host, "Demo");
    FormRecorder rec;
    form.setObserver(&rec);
    form.borderStyle = BorderStyle::None;
    form.Move(7065, 1905, 5340, 5235);
    // SetTopmost takes pixels: 471, 127, 356 and 349 times 15 are the 7065, 1905, 5340 and 5235
    // twips of the Move above. The call therefore leaves the geometry as it was, which the checks
    // of Left and Width rely on.
    form.OnLoad = [&] { form.SetTopmost(471, 127, 356, 349); };
    form.Show();
    EXPECT_TRUE(form.topmost());
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.Left(), 7065);
    EXPECT_EQ(form.Width(), 5340);
    POINTAPI tri[] = {{0, 0}, {10, 0}, {0, 10}};
    form.SetWindowRgn(Region::Polygon(tri, 3));
    ASSERT_TRUE(form.windowRegion().has_value());
    EXPECT_TRUE(form.windowRegion()->contains(2, 2));
    form.SetWindowRgn(std::nullopt);
    EXPECT_FALSE(form.windowRegion().has_value());
    form.setTop(3405);
    EXPECT_EQ(rec.count(FormProperty::Topmost), 1);
    // Setting the region and clearing it each notify once. Geometry has only a lower bound, for
    // the Move and the setTop, because other steps may report it as well.
    EXPECT_EQ(rec.count(FormProperty::Region), 2);
    EXPECT_GE(rec.count(FormProperty::Geometry), 2);
}

TEST_F(FormFixture, BackColorErasesThePersistentImage) {
    Form form(host, "Form1");
    form.borderStyle = BorderStyle::None;
    form.setClientSize(20 * 15, 20 * 15);
    form.Show();
    form.canvas().ForeColor = 0;
    form.canvas().PSet(5, 5);
    // Setting the background colour fills the whole canvas, so the black point drawn before it is
    // lost and its pixel reads as the new colour.
    form.setBackColor(RGB(0, 128, 255));
    EXPECT_EQ(form.canvas().Point(5, 5), RGB(0, 128, 255));
}

TEST_F(FormFixture, CloseRequestGoesToTheHandlerElseUnloads) {
    Form form(host, "Form1");
    wire(form);
    form.Show();
    int requests = 0;
    // While a handler is set, a close from the frame only calls it, and the form stays loaded
    // until someone unloads it. Without a handler the same request unloads the form.
    form.OnCloseRequest = [&] { ++requests; };
    host.closeFromFrame(form);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(form.loaded());
    form.OnCloseRequest = nullptr;
    host.closeFromFrame(form);
    EXPECT_FALSE(form.loaded());
}

TEST_F(FormFixture, UnloadFromItsOwnLoadLeavesItUnloadedAndUnshown) {
    Form form(host, "Form2");
    // The handler runs inside Show, which loads the form first. Show must look at the loaded state
    // again afterwards, or it would put up a window for a form that is no longer loaded.
    form.OnLoad = [&] { form.Unload(); };
    form.Show();
    EXPECT_FALSE(form.loaded());
    EXPECT_FALSE(host.isShown(form));
}

TEST_F(FormFixture, UnloadHandlerUnloadingAgainIsNotReentered) {
    Form about(host, "frmAbout");
    Form demo(host, "Demo");
    Form designer(host, "Form1");
    wire(demo);
    int unloads = 0;
    // The handler shows one form, unloads another and then asks to unload its own form again while
    // that unload is still running. The inner request must do nothing, or the handler would call
    // itself without end.
    about.OnUnload = [&] {
        ++unloads;
        designer.Show();
        demo.Unload();
        about.Unload();
    };
    designer.Show();
    // The designer stays loaded but hidden, so that it is the handler's Show that brings it back.
    designer.Hide();
    demo.Show();
    about.Show();
    about.Unload();
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(demo.loaded());
    EXPECT_TRUE(designer.Visible());
    EXPECT_EQ(host.shownForms(), (std::vector<Form*>{&designer}));
}

TEST_F(FormFixture, AfterTheProgramEndedNoEventRuns) {
    Form form(host, "Form1");
    wire(form);
    auto& check = form.add<CheckBox>(nullptr, "Check1");
    auto& timer = form.add<Timer>(nullptr, "Timer1");
    timer.setInterval(1);
    timer.Tick = [&] { log.push_back("tick"); };
    check.Click = [&] { log.push_back("click"); };
    form.OnKeyDown = [&](int&, int) { log.push_back("key"); };
    form.OnMouseMove = [&](int, int, float, float) { log.push_back("move"); };
    form.Show();
    // Drops the Load and Resize of the Show above; whatever is in the log from here on was raised
    // after the end of the program.
    log.clear();
    host.endProgram();
    check.setValue(1);
    form.dispatchKeyDown('A', 0);
    form.dispatchMouseMove(0, 0, 1, 1);
    // With an interval of 1 the timer would have ticked within this time if events still ran.
    host.advance(100);
    EXPECT_EQ(check.Value(), 1);  // values still change; only events stop
    form.Unload();
    // A form created after the end is held to the same rule: its Show logs no Load and puts no
    // window on the host.
    Form later(host, "Form2");
    wire(later);
    later.Show();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(host.shownForms().empty());
}
