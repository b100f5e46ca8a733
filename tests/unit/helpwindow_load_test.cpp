// The help window as it opens: where Load puts the page and the panels, the
// scroll ranges, the outer geometry of our own frame, the outline region,
// the designed tables that belong together, dragging by the title bar, and
// that every opening starts afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/HelpWindow.h"
#include "platform/Region.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/LineControl.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/Timer.h"
#include "platform/headless/HeadlessHost.h"

using namespace framlet;

namespace {

// Checks the help window as designed, after Load, while it is dragged and when it is opened again.
// The fixture builds the window without showing it, so a test can read the designed layout or hand
// in pictures first, and calls open() once it needs Load to have run. Control positions are in
// twips, 15 to the pixel, while the canvas and the region count pixels, so checks that cross over
// go through kTpp. The two callbacks append to calls, which shows whether closing reported back
// and in what order.
constexpr int kTpp = 15;

// The cast comes before the multiplication, so the pixel count is computed as size_t and not as
// int.
Picture solid(int w, int h, uint32_t argb) { return Picture(w, h, std::vector<uint32_t>(size_t(w) * h, argb)); }

struct HelpLoadFixture : ::testing::Test {
    HeadlessHost host;
    std::vector<std::string> calls;
    // help is declared after host and calls, so it is destroyed before them and its callbacks
    // never hold on to a list that is already gone.
    HelpWindow help{host, {[this] { calls.push_back("showDesigner"); }, [this] { calls.push_back("unloadDemo"); }}};

    void open() {
        help.Show();
        ASSERT_TRUE(help.loaded());
        ASSERT_TRUE(host.isShown(help));
    }
    template <class T>
    T* control(const char* name) {
        // The cast is unchecked: T has to match the control's real type. An unknown name is
        // recorded as a failure but still returns null, so the caller has to stop on null itself.
        auto* c = static_cast<T*>(help.find(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A control's top-left corner in pixels of the whole window.
    std::pair<int, int> windowPixels(const Control& c) {
        // Each Left and Top is relative to its container, so the offsets are added up along the
        // chain. The division comes last, because dividing at each level would drop a fraction of
        // a pixel every time.
        int x = 0, y = 0;
        for (const Control* k = &c; k; k = k->container()) {
            x += k->Left();
            y += k->Top();
        }
        return {x / kTpp, y / kTpp};
    }
};

}  // namespace

// --- Load ------------------------------------------------------------------------

TEST_F(HelpLoadFixture, LoadPlacesPageAndPanelsAndSetsTheScrollRanges) {
    open();
    EXPECT_EQ(help.VScroll1->Max(), 3225);
    EXPECT_EQ(help.HScroll1->Max(), 5730);
    EXPECT_EQ(help.VScroll1->Value(), 0);
    EXPECT_EQ(help.HScroll1->Value(), 0);
    EXPECT_EQ(help.Picture2->Left(), -30);
    // Load leaves the page at -30 although the bar stands at 0. Once the bar has been moved, a
    // value of 0 puts the page at 0 instead.
    EXPECT_EQ(help.Picture2->Top(), -30);
    // This is the horizontal bar's rule at value 0: 0 - 5760.
    EXPECT_EQ(help.Picture3->Left(), -5760);
    EXPECT_EQ(help.Picture3->Top(), 3555);
    EXPECT_EQ(help.Picture4->Left(), 1560);
    EXPECT_EQ(help.Picture4->Top(), 3795);
    EXPECT_FALSE(help.Picture4->Visible());
    // Its bottom lines up with the shortcut panel's.
    EXPECT_EQ(help.Picture4->Top() + help.Picture4->Height(), help.Picture3->Top() + help.Picture3->Height());
    EXPECT_EQ(help.CreditColor, 0xFF8080u);
    EXPECT_FALSE(help.Timer1->Enabled());
    EXPECT_EQ(help.Timer1->Interval(), 50);
    // The timer has its interval from the start but stays off until a tour begins, so merely
    // opening the window must leave nothing ticking.
    EXPECT_TRUE(host.runningTimers().empty());
    EXPECT_TRUE(help.keyPreview);
    // Being both Default and Cancel is what lets Enter and Esc close the window through this one
    // button.
    EXPECT_TRUE(help.Command1->Default());
    EXPECT_TRUE(help.Command1->Cancel());
}

TEST_F(HelpLoadFixture, ScrollBarRaisedAboveEverythingInTheViewport) {
    auto names = [&] {
        std::vector<std::string> out;
        for (Control* c : help.Picture1->children()) out.push_back(c->name());
        return out;
    };
    // Bottom first, as designed.
    EXPECT_EQ(names(), (std::vector<std::string>{"VScroll1", "Picture2", "HScroll1", "Picture4", "Picture3"}));
    open();
    // Only VScroll1 changes place, from the bottom of the stack to the top, and the other four
    // keep their order. Left at the bottom, it would lie beneath any sibling that overlaps it.
    EXPECT_EQ(names(), (std::vector<std::string>{"Picture2", "HScroll1", "Picture4", "Picture3", "VScroll1"}));
}

// --- Frame and outline -----------------------------------------------------------

TEST_F(HelpLoadFixture, OwnFrameAroundTheDesignedClientArea) {
    open();
    EXPECT_EQ(help.borderStyle, BorderStyle::None);
    EXPECT_EQ(help.name(), "frmAbout");
    EXPECT_EQ(help.caption, "关于 Framlet ---多边形窗体生成器");
    EXPECT_EQ(help.Left(), 45);
    EXPECT_EQ(help.Top(), 600);
    EXPECT_EQ(help.Left() / kTpp, 3);
    EXPECT_EQ(help.Top() / kTpp, 40);
    // The size is the client area plus the frame: 3 + 495 + 3 = 501 pixels across, and 3 + 18 +
    // 524 + 3 = 548 down. A change to one of these has to be carried through to the others.
    EXPECT_EQ(help.Width(), 501 * kTpp);
    EXPECT_EQ(help.Height(), 548 * kTpp);
    EXPECT_EQ(help.canvas().width(), 501);
    EXPECT_EQ(help.canvas().height(), 548);

    EXPECT_EQ(help.Client->Left(), 3 * kTpp);
    // The client area starts right under the title bar, which begins at pixel 3 and is 18 high: 3
    // + 18 = 21.
    EXPECT_EQ(help.Client->Top(), 21 * kTpp);
    EXPECT_EQ(help.Client->Width(), 7425);
    EXPECT_EQ(help.Client->Height(), 7860);
    EXPECT_EQ(help.TitleBar->Top(), 3 * kTpp);
    EXPECT_EQ(help.TitleBar->Height(), 18 * kTpp);
    EXPECT_EQ(help.TitleCaption->Caption(), help.caption);
    EXPECT_EQ(help.TitleIcon->picture().width(), 16);
    EXPECT_EQ(help.icon.width(), 32);
    // The frame is drawn: its rings differ from the face inside.
    EXPECT_NE(help.canvas().Point(1, 1), help.canvas().Point(2, 2));
    // On a 501 by 548 canvas the last pixel is 500,547, so 499,546 is the counterpart of 1,1 at
    // the opposite corner.
    EXPECT_NE(help.canvas().Point(499, 546), help.canvas().Point(2, 2));
}

TEST_F(HelpLoadFixture, RegionIsTheOutlineWithTheArrowAndWithoutTheCloseBox) {
    open();
    // The body is the rectangle up to x = 407. The arrow leaves it between y = 229 and 317, widens
    // at x = 440 to 214 and 331, and ends in its tip at 463,274.
    const std::vector<POINTAPI> outline = {{407, 229}, {407, 0},   {0, 0},     {0, 548},   {407, 548}, {407, 317},
                                           {440, 318}, {440, 331}, {463, 274}, {440, 214}, {439, 229}};
    ASSERT_TRUE(help.windowRegion().has_value());
    const Region& region = *help.windowRegion();
    EXPECT_EQ(region, Region::Polygon(outline.data(), 11, FillMode::Alternate));
    EXPECT_EQ(region.top(), 0);
    EXPECT_EQ(region.bottom(), 548);  // the window's bottom edge
    EXPECT_TRUE(region.contains(0, 0));
    // Right and bottom edges are exclusive: 406,547 is the last pixel of the body, while x = 407
    // is already outside wherever the arrow does not cover it.
    EXPECT_TRUE(region.contains(406, 547));
    EXPECT_TRUE(region.contains(420, 274));  // the shaft
    EXPECT_TRUE(region.contains(455, 274));  // near the tip
    EXPECT_FALSE(region.contains(407, 100));
    EXPECT_FALSE(region.contains(420, 400));

    // The window is 501 pixels wide but the outline ends at 463, so a control far enough to the
    // right is cut away. The loop tests each pixel of the box, since one left inside the outline
    // would show.
    auto [bx, by] = windowPixels(*help.CloseBox);
    for (int y = by; y < by + help.CloseBox->Height() / kTpp; ++y)
        for (int x = bx; x < bx + help.CloseBox->Width() / kTpp; ++x)
            ASSERT_FALSE(region.contains(x, y)) << "close box pixel " << x << "," << y << " shows";
    // The demo's caption stands in the arrow.
    auto [lx, ly] = windowPixels(*help.Label41);
    EXPECT_TRUE(region.contains(lx + 10, ly + 20));
}

// --- The designed tables -------------------------------------------------------

// Each leader line runs from a button in a toolbar picture down to a callout.
TEST_F(HelpLoadFixture, EveryLeaderLineJoinsAToolbarPictureToACallout) {
    std::vector<Label*> callouts;
    std::vector<LineControl*> leaders;
    for (Control* c : help.Picture2->children()) {
        // A border is what tells a callout from the other labels on the page, such as the
        // explaining paragraphs.
        if (c->kind() == ControlKind::Label && static_cast<Label*>(c)->border())
            callouts.push_back(static_cast<Label*>(c));
        // Lines with a Height of 0 are left out, because a leader has to run down to its callout
        // and a flat separator does not.
        if (c->kind() == ControlKind::Line && c->Height() > 0) leaders.push_back(static_cast<LineControl*>(c));
    }
    ASSERT_EQ(callouts.size(), 18u);
    // There is one leader fewer than there are callouts, so the check below goes from line to
    // callout and does not ask that each callout has a line.
    ASSERT_EQ(leaders.size(), 17u);
    for (Label* c : callouts) {
        EXPECT_EQ(c->Height(), 255) << c->name();
        EXPECT_EQ(c->alignment(), Label::Center) << c->name();
        EXPECT_FALSE(c->transparent()) << c->name();
        EXPECT_EQ(c->BackColor(), 0xFFC0C0u) << c->name();
        EXPECT_EQ(c->ForeColor(), 0x80000008u) << c->name();
    }
    for (LineControl* l : leaders) {
        const int topY = std::min(l->Y1(), l->Y2()), lowY = std::max(l->Y1(), l->Y2());
        // A line may be stored with either end first, so the lower end is picked by its Y. For a
        // line from 100,600 to 300,400 the lower end is 100,600, which gives lowX = 100.
        const int lowX = l->Y1() > l->Y2() ? l->X1() : l->X2();
        // The two bands are where the toolbar pictures lie on the page, 495 and 510 twips high, or
        // 33 and 34 pixels. The upper end of a leader has to start in one of them.
        const bool fromPicture = (topY >= 0 && topY < 495) || (topY >= 1200 && topY < 1710);
        EXPECT_TRUE(fromPicture) << l->name();
        bool reaches = false;
        for (Label* c : callouts)
            reaches |= lowX >= c->Left() && lowX <= c->Left() + c->Width() && lowY >= c->Top() &&
                       lowY <= c->Top() + c->Height();
        EXPECT_TRUE(reaches) << l->name() << " ends at " << lowX << "," << lowY;
    }
}

TEST_F(HelpLoadFixture, ParagraphsStandInOrderWithTheirIndent) {
    struct Row {
        const char* name;
        int top, height;
        const char* quoted;  // the command it explains
    };
    const Row rows[] = {
        {"Label11", 2400, 735, "\"装入图片\""},     {"Label15", 3000, 735, "\"预览生成的窗体\""},
        {"Label28", 3780, 735, "\"复制\""},         {"Label16", 4560, 855, "\"生成窗体文件\""},
        {"Label14", 5520, 495, "\"装入图片位置\""}, {"Label12", 6120, 735, "\"确定\""},
        {"Label13", 6960, 495, "\"取消\""},         {"Label20", 7440, 495, "\"画线式具\""},
        {"Label17", 8040, 495, "\"退出\""},
    };
    int previousTop = 0;
    for (const Row& r : rows) {
        Label* p = control<Label>(r.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->container(), help.Picture2);
        EXPECT_EQ(p->Left(), 120);
        EXPECT_EQ(p->Width(), 5535);
        EXPECT_EQ(p->Top(), r.top);
        EXPECT_EQ(p->Height(), r.height);
        // Only the tops are compared, because the boxes may overlap: Label11 ends at 2400 + 735 =
        // 3135, below Label15's top of 3000.
        EXPECT_GT(p->Top(), previousTop) << r.name << " is out of order";
        previousTop = p->Top();
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means that the caption begins with the four-space indent and the quoted command.
        EXPECT_EQ(p->Caption().rfind(std::string("    ") + r.quoted, 0), 0u) << r.name;
        EXPECT_TRUE(p->wordWrap());
        EXPECT_TRUE(p->transparent());
        EXPECT_EQ(p->font(), (Font{"宋体", 10.5, false, false, false, 134}));
    }
    EXPECT_EQ(control<Label>("Label15")->Caption(),
              "    \"预览生成的窗体\"可预览选择好了的窗体，预览完后可用 Esc  键返回，也可单击出现在任务栏上的"
              "\"单击此按键可恢复原窗体\"按钮。画好后［回车键］也可实现本功能。");
    // The footer's separator lies below the last paragraph's first line.
    EXPECT_GT(control<LineControl>("Line15")->Y1(), previousTop);
}

TEST_F(HelpLoadFixture, ContactPanelNamesTheProjectInFourCentredLines) {
    const std::vector<Control*>& lines = help.Picture4->children();
    ASSERT_EQ(lines.size(), 4u);
    int previousBottom = 0;
    for (Control* c : lines) {
        ASSERT_EQ(c->kind(), ControlKind::Label);
        auto* l = static_cast<Label*>(c);
        EXPECT_EQ(l->alignment(), Label::Center);
        EXPECT_TRUE(l->transparent());
        // The children are taken in list order, so this also requires that order to be the reading
        // order from top to bottom, with no line overlapping the one before.
        EXPECT_GE(l->Top(), previousBottom);
        EXPECT_LE(l->Left() + l->Width(), help.Picture4->Width());
        previousBottom = l->Top() + l->Height();
    }
    EXPECT_LE(previousBottom, help.Picture4->Height());
    auto* name = static_cast<Label*>(lines[0]);
    EXPECT_EQ(name->Caption(), "Framlet");
    EXPECT_TRUE(name->font().bold);
    EXPECT_GT(name->font().size, lines[1]->font().size);
}

// --- The title bar ---------------------------------------------------------------

TEST_F(HelpLoadFixture, DraggingTheTitleBarMovesTheWindowByThePointersTravel) {
    open();
    for (Control* grip : {static_cast<Control*>(help.TitleBar), static_cast<Control*>(help.TitleCaption)}) {
        SCOPED_TRACE(grip->name());
        // The window keeps its new place after the first grip, so the starting point is read
        // afresh for each one.
        const int left = help.Left(), top = help.Top();
        grip->raiseMouseDown(Button::Left, 0, 150, 90);
        // The pointer travels 450 - 150 = 300 across and 240 - 90 = 150 down, and the window moves
        // by just that.
        grip->raiseMouseMove(Button::Left, 0, 450, 240);
        EXPECT_EQ(help.Left(), left + 300);
        EXPECT_EQ(help.Top(), top + 150);
        // The grip moved with the window: the pointer is over the pressed point again.
        grip->raiseMouseMove(Button::Left, 0, 150, 90);
        EXPECT_EQ(help.Left(), left + 300);
        grip->raiseMouseUp(Button::Left, 0, 150, 90);
        // If the release did not end the drag, this move would shift the window by another 600 -
        // 150 = 450.
        grip->raiseMouseMove(0, 0, 600, 600);
        EXPECT_EQ(help.Left(), left + 300);
        EXPECT_EQ(help.Width(), 501 * kTpp);
        EXPECT_EQ(help.Height(), 548 * kTpp);
    }
    const int left = help.Left();
    // Only the left button drags, so the same travel with the right button leaves the window in
    // place.
    help.TitleBar->raiseMouseDown(Button::Right, 0, 150, 90);
    help.TitleBar->raiseMouseMove(Button::Right, 0, 450, 240);
    EXPECT_EQ(help.Left(), left);
}

// --- Each opening afresh ---------------------------------------------------------

TEST_F(HelpLoadFixture, ReopeningStartsFromTheTopWithTheToolbarPicturesAgain) {
    // The two pictures differ in colour and height, so a mix-up between Image2 and Image3 would
    // show.
    const Picture left = solid(388, 33, 0xFF112233u), right = solid(388, 34, 0xFF445566u);
    help.setToolbarPictures(left, right);
    open();
    EXPECT_EQ(help.Image2->picture().pixels(), left.pixels());
    EXPECT_EQ(help.Image3->picture().pixels(), right.pixels());

    // Each of these steps disturbs something that the second opening has to reset: the page, the
    // shortcut panel, the contact panel, a credit's colour and the window's position.
    help.dispatchKeyDown(Key::PageDown, 0);
    help.dispatchKeyDown(Key::End, 0);
    help.Label21->raiseClick();
    help.Label24->raiseMouseMove(0, 0, 10, 10);
    help.TitleBar->raiseMouseDown(Button::Left, 0, 0, 0);
    help.TitleBar->raiseMouseMove(Button::Left, 0, 300, 300);
    help.Command1->press();
    ASSERT_FALSE(help.loaded());
    EXPECT_EQ(calls, (std::vector<std::string>{"showDesigner", "unloadDemo"}));

    open();
    EXPECT_EQ(help.Left(), 45);
    EXPECT_EQ(help.Top(), 600);
    EXPECT_EQ(help.VScroll1->Value(), 0);
    EXPECT_EQ(help.HScroll1->Value(), 0);
    EXPECT_EQ(help.Picture2->Top(), -30);
    EXPECT_EQ(help.Picture3->Left(), -5760);
    EXPECT_FALSE(help.Picture4->Visible());
    EXPECT_EQ(help.Label24->ForeColor(), 0xFF8080u);
    EXPECT_EQ(help.CreditColor, 0xFF8080u);
    EXPECT_TRUE(help.windowRegion().has_value());
    // The pictures were handed in once, before the first opening, and have to survive the unload
    // without being set again.
    EXPECT_EQ(help.Image2->picture().pixels(), left.pixels());
    EXPECT_EQ(help.Image3->picture().pixels(), right.pixels());
    // The images take their size from the pictures: 388 * 15 = 5820 wide, and 34 * 15 = 510 high
    // for the second one.
    EXPECT_EQ(help.Image2->Width(), 5820);
    EXPECT_EQ(help.Image3->Height(), 510);

    // Handed in while shown: on the page at once.
    const Picture other = solid(388, 33, 0xFF778899u);
    help.setToolbarPictures(other, right);
    EXPECT_EQ(help.Image2->picture().pixels(), other.pixels());
}
