// The shell: the keyboard table with its modifier rules, toolbar clicks by
// image key, the pointer readout, the canvas click and quitting.
#include <gtest/gtest.h>

#include "support/DesignerHarness.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// Sends keys, toolbar clicks, pointer moves and close requests to a designer window and checks how
// the shell answers. For keys and toolbar clicks it reads form.calls, the list of procedures
// reached: the list is cleared just before the event, and its first entry is compared with the
// expected name. enter() brings a new designer into one of the four phases on which the outcome of
// a key can depend. The remaining tests look at captions, focus, message boxes and whether the
// host has ended.
enum class Phase { Empty, OpenTwo, Closed, ClosedPreviewing };

// Clears nothing first, so it expects a new designer.
void enter(DesignerHarness& d, Phase p) {
    if (p == Phase::Empty) return;
    if (p == Phase::OpenTwo) {
        // Returns before DrawOK, so the shape stays open.
        d.polygon({{300, 300}, {500, 300}});
        return;
    }
    // Three vertices are needed here: with two, DrawOK changes nothing and the shape would stay
    // open.
    d.polygon({{300, 300}, {500, 300}, {400, 500}});
    d.form.DrawOK();
    // The flag is set directly and no preview procedure runs, so this phase differs from Closed in
    // the flag alone.
    d.state().Previewing = p == Phase::ClosedPreviewing;
}

struct KeyRow {
    const char* what;
    Phase phase;
    int key;
    // A mask of Shift bits joined with |, 0 for no modifier.
    int shift;
    const char* first;  // the first procedure reached, "" for none
};

const int kShift = Shift::ShiftKey, kCtrl = Shift::Ctrl, kAlt = Shift::Alt;

}  // namespace

TEST(Keyboard, EveryRowOfTheTable) {
    // The modifier rules differ by key. The tool letters work with the modifiers tried here, while
    // Z needs Ctrl alone and F4 needs Alt alone. C copies with Ctrl alone and chooses the colour
    // in every other combination listed. The phase counts too: Enter closes an open shape,
    // previews a closed one and does nothing during a preview.
    const KeyRow rows[] = {
        {"Esc on an open shape", Phase::OpenTwo, Key::Escape, 0, "Wrong"},
        {"Shift+Esc on an open shape", Phase::OpenTwo, Key::Escape, kShift, "Wrong"},
        {"Esc on a closed shape", Phase::Closed, Key::Escape, 0, "ReturnForm"},
        {"Enter on an open shape", Phase::OpenTwo, Key::Return, 0, "DrawOK"},
        {"Enter on a closed shape", Phase::Closed, Key::Return, 0, "PreviewForm"},
        {"Enter while previewing", Phase::ClosedPreviewing, Key::Return, 0, ""},
        {"a", Phase::Empty, 'A', 0, "ArcDraw"},
        {"Ctrl+A", Phase::Empty, 'A', kCtrl, "ArcDraw"},
        {"e", Phase::Empty, 'E', 0, "CircleDraw"},
        {"Shift+F", Phase::Empty, 'F', kShift, "FreeDraw"},
        {"Alt+L", Phase::Empty, 'L', kAlt, "LineDraw"},
        // Used to switch tools under a closed shape (F left it closed with no vertices).
        {"L on a closed shape", Phase::Closed, 'L', 0, ""},
        {"F on a closed shape", Phase::Closed, 'F', 0, ""},
        {"A on a closed shape", Phase::Closed, 'A', 0, ""},
        {"E on a closed shape", Phase::Closed, 'E', 0, ""},
        {"Ctrl+Z", Phase::OpenTwo, 'Z', kCtrl, "Wrong"},
        {"Z", Phase::OpenTwo, 'Z', 0, ""},
        {"Ctrl+Shift+Z", Phase::OpenTwo, 'Z', kCtrl | kShift, ""},
        {"Ctrl+O", Phase::Empty, 'O', kCtrl, "OpenPicture"},
        {"O", Phase::Empty, 'O', 0, ""},
        {"Ctrl+C", Phase::Closed, 'C', kCtrl, "CopyInClipBoard"},
        {"C", Phase::Empty, 'C', 0, "SelectColor"},
        {"Shift+C", Phase::Empty, 'C', kShift, "SelectColor"},
        {"Alt+C", Phase::Empty, 'C', kAlt, "SelectColor"},
        {"Ctrl+Shift+C", Phase::Empty, 'C', kCtrl | kShift, "SelectColor"},
        {"Ctrl+B", Phase::Closed, 'B', kCtrl, "BuildCode"},
        {"Alt+B", Phase::Closed, 'B', kAlt, ""},
        {"Ctrl+X", Phase::Empty, 'X', kCtrl, "Exit_App"},
        {"X", Phase::Empty, 'X', 0, ""},
        {"Ctrl+P on an open shape", Phase::OpenTwo, 'P', kCtrl, "PreviewForm"},
        {"P", Phase::Closed, 'P', 0, ""},
        {"F1", Phase::Empty, Key::F1, 0, "ShowHelp"},
        {"Shift+F1", Phase::Empty, Key::F1, kShift, "ShowHelp"},
        {"Alt+F4", Phase::Empty, Key::F4, kAlt, "Exit_App"},
        {"F4", Phase::Empty, Key::F4, 0, ""},
        {"Ctrl+Alt+F4", Phase::Empty, Key::F4, kCtrl | kAlt, ""},
        {"F5", Phase::Empty, Key::F5, 0, "Refurbish"},
        {"Ctrl+F5", Phase::Empty, Key::F5, kCtrl, "Refurbish"},
        {"Q", Phase::Closed, 'Q', 0, ""},
        {"Space", Phase::OpenTwo, Key::Space, 0, ""},
    };
    for (const KeyRow& r : rows) {
        SCOPED_TRACE(r.what);
        // A new designer for each row, since a key may change the tool or even end the
        // application.
        DesignerHarness d;
        enter(d, r.phase);
        // Drops whatever enter() has logged, so that calls[0] belongs to the key.
        d.form.calls.clear();
        d.key(r.key, r.shift);
        if (*r.first == '\0') {
            // The message is built only when the check fails, and then the list has an entry to
            // show.
            EXPECT_TRUE(d.form.calls.empty()) << d.form.calls[0];
        } else {
            ASSERT_FALSE(d.form.calls.empty());
            // Only the first name is compared, as a procedure may go on to call others.
            EXPECT_EQ(d.form.calls[0], r.first);
        }
    }
}

TEST(Keyboard, EscAndEnterAroundAPreview) {
    DesignerHarness d;
    enter(d, Phase::Closed);
    d.key(Key::Return);
    EXPECT_TRUE(d.state().Previewing);
    d.form.calls.clear();
    d.key(Key::Return);
    EXPECT_TRUE(d.form.calls.empty()) << "a second Enter does nothing";
    d.key(Key::Escape);
    EXPECT_FALSE(d.state().Previewing);
    EXPECT_TRUE(d.state().ShapeClosed) << "Esc ends the preview, not the shape";

    // Ctrl+P leaves Previewing alone, so a following Enter previews again.
    d.key('P', Shift::Ctrl);
    EXPECT_FALSE(d.state().Previewing);
    d.form.calls.clear();
    d.key(Key::Return);
    // On an empty list at() throws and fails the test, where [] would read past the end.
    EXPECT_EQ(d.form.calls.at(0), "PreviewForm");
    EXPECT_TRUE(d.state().Previewing);

    // Enter on two vertices: DrawOK runs and changes nothing.
    DesignerHarness e;
    enter(e, Phase::OpenTwo);
    e.key(Key::Return);
    EXPECT_FALSE(e.state().ShapeClosed);
    EXPECT_EQ(e.state().VertexCount, 2);
}

TEST(Keyboard, LettersTypedIntoAnOffsetFieldAlsoRunTheirShortcut) {
    DesignerHarness d;
    d.form.Text1->SetFocus();
    d.key('F');
    EXPECT_EQ(d.state().DrawTool, ToolId::FreeHand);
}

TEST(ToolbarClicks, DispatchByImageKey) {
    struct Row { int index; const char* first; };
    // The rows cover indexes 1 to 20. The seven without a name are silent although every button
    // has been enabled, so their silence does not come from being disabled.
    for (const Row r : {Row{2, "OpenPicture"}, Row{4, "PreviewForm"}, Row{5, "CopyInClipBoard"}, Row{6, "BuildCode"},
                        Row{8, "LineDraw"}, Row{9, "FreeDraw"}, Row{10, "ArcDraw"}, Row{11, "CircleDraw"},
                        Row{13, "DrawOK"}, Row{14, "Wrong"}, Row{16, "SelectColor"}, Row{18, "ShowHelp"},
                        Row{20, "Exit_App"}, Row{1, ""}, Row{3, ""}, Row{7, ""}, Row{12, ""}, Row{15, ""},
                        Row{17, ""}, Row{19, ""}}) {
        SCOPED_TRACE(r.index);
        DesignerHarness d;
        // Every button enabled, as in the phases that allow them.
        for (int i = 1; i <= 20; ++i) d.button(i).setEnabled(true);
        d.form.calls.clear();
        d.form.Toolbar1->click(r.index);
        if (*r.first == '\0') {
            EXPECT_TRUE(d.form.calls.empty());
        } else {
            ASSERT_FALSE(d.form.calls.empty());
            EXPECT_EQ(d.form.calls[0], r.first);
        }
        // The toolbar button sets Previewing even with nothing drawn, whereas Ctrl+P leaves the
        // flag alone.
        if (r.index == 4) {
            EXPECT_TRUE(d.state().Previewing);
        }
    }
    // The second row knows three keys.
    for (auto [index, first] : {std::pair{2, "SelectColor"}, std::pair{4, "ShowHelp"}, std::pair{6, "Exit_App"}}) {
        // The second row is tried on a screen just under 800 pixels wide, the width at which the
        // readout below also changes its label.
        DesignerHarness d(799, 600);
        d.form.calls.clear();
        d.form.Toolbar2->click(index);
        ASSERT_FALSE(d.form.calls.empty());
        EXPECT_EQ(d.form.calls[0], first);
    }
}

TEST(PointerReadout, CountAndPositionFromTheCanvasTop) {
    struct Case { int screen; int vertices; float x, y; const char* caption; };
    // The caption is count:x:y with y taken from the canvas top. At 1024 wide the canvas starts at
    // 35, so 100 gives 65; at 799 it starts at 58, so 100 gives 42. Above the canvas y is
    // negative, as in 30 - 35 = -5, and fractions are kept: 20.25 - 35 = -14.75.
    for (const Case k : {Case{1024, 5, 120, 100, "5:120:65"}, Case{1024, 0, 50, 30, "0:50:-5"},
                         Case{1024, 0, 10.5f, 20.25f, "0:10.5:-14.75"}, Case{799, 2, 120, 100, "2:120:42"}}) {
        DesignerHarness d(k.screen, 600);
        // Set directly, as the readout needs the count and no drawn vertices.
        d.state().VertexCount = k.vertices;
        d.state().ShapeClosed = true;  // shown also on a closed shape
        d.move(k.x, k.y);
        EXPECT_EQ(d.form.readoutLabel().Caption(), k.caption);
        // Picks the label that is not the readout, Label3 below 800 and Label4 otherwise. It must
        // keep its text, so writing to both labels would fail here.
        EXPECT_EQ((k.screen < 800 ? d.form.Label3 : d.form.Label4)->Caption(), "800:600") << "the other label";
    }
}

TEST(CanvasClick, MovesTheFocusToTheFirstCheckBox) {
    DesignerHarness d;
    // The focus starts elsewhere, so finding it on Check1 shows that the click moved it.
    d.form.Text2->SetFocus();
    ASSERT_EQ(d.form.focused(), d.form.Text2);
    d.form.dispatchClick();
    EXPECT_EQ(d.form.focused(), d.form.Check1);
}

TEST(ExitApp, AsksOnlyWhileAClosedShapeIsUnexported) {
    // answers is queued for the message box, asks tells whether one must appear, and ends whether
    // the application must end.
    struct Case { const char* what; Phase phase; bool exported; std::vector<int> answers; bool asks; bool ends; };
    const Case cases[] = {
        {"nothing drawn", Phase::Empty, false, {}, false, true},
        {"an open shape", Phase::OpenTwo, false, {}, false, true},
        {"closed and exported", Phase::Closed, true, {}, false, true},
        {"closed, answer No", Phase::Closed, false, {MsgBoxResult::No}, true, false},
        {"closed, answer Yes", Phase::Closed, false, {MsgBoxResult::Yes}, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DesignerHarness d;
        enter(d, k.phase);
        // Set after enter(), so that drawing and closing the shape cannot overwrite it.
        d.state().Exported = k.exported;
        // Queued before the key, because the box takes its answer while the key is being handled.
        d.host.msgBoxAnswers.assign(k.answers.begin(), k.answers.end());
        d.key('X', Shift::Ctrl);
        ASSERT_EQ(d.host.msgBoxes.size(), k.asks ? 1u : 0u);
        if (k.asks) {
            EXPECT_EQ(d.host.msgBoxes[0].text, "是否放弃当前作业退出？");
            EXPECT_EQ(d.host.msgBoxes[0].style, 36);
        }
        EXPECT_EQ(d.host.ended(), k.ends);
        if (!k.ends) {
            // Answering No has to keep the drawing as well as the application.
            EXPECT_TRUE(d.state().ShapeClosed);
        }
    }
}

TEST(ExitApp, TheWindowManagersCloseAsksToo) {
    DesignerHarness d;
    enter(d, Phase::Closed);
    // One answer for two closes: the first takes this No and leaves the queue empty for the
    // second.
    d.host.msgBoxAnswers.push_back(MsgBoxResult::No);
    d.host.closeFromFrame(d.form);
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_FALSE(d.host.ended());
    EXPECT_TRUE(d.form.Visible()) << "declining keeps the designer";
    d.host.closeFromFrame(d.form);  // the empty queue answers Yes
    EXPECT_TRUE(d.host.ended());
    // Once ended, no event runs.
    d.form.calls.clear();
    // F5 reaches Refurbish in the keyboard table, so the empty list shows that the ended host
    // dropped the event.
    d.key(Key::F5);
    EXPECT_TRUE(d.form.calls.empty());
}
