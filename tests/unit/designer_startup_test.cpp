// The designer window as the program starts it: Load, the first timer tick,
// the guide text, the toolbar rows by screen width and the design values.
#include <gtest/gtest.h>

#include "designer/ToolbarIcons.h"
#include "support/DesignerHarness.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

constexpr Color kWhite = RGB(255, 255, 255);

// Smoothed glyph edges are only partly coloured, so any pixel that is not exactly white counts as
// ink.
bool isInk(Color p) { return p != kWhite; }
// A blend of the workspace grey and white.
bool isGrey(Color p) { return p != kWhite && RedOf(p) == GreenOf(p) && GreenOf(p) == BlueOf(p) && RedOf(p) >= 171; }
// A blend of the hint red and white.
bool isReddish(Color p) { return RedOf(p) > GreenOf(p) + 8 && GreenOf(p) == BlueOf(p); }

}  // namespace

// Holding back the tick in the harness lets the test see the window between Load and the first
// timer event. Advancing the host clock by 1 is then enough to fire it.
TEST(DesignerStartup, FirstTickInitialisesTheStateOnce) {
    DesignerHarness d(1024, 768, /*tick=*/false);
    // Until the timer fires every field is zero.
    EXPECT_EQ(d.state().DrawTool, 0);
    EXPECT_EQ(d.state().ArcCenterX, 0);
    EXPECT_EQ(d.canvas().DrawMode, DrawMode::NotXorPen);
    // Every one of the 1024 x 768 pixels is still white, so the guide text must come from the tick
    // and not from Load.
    EXPECT_EQ(countColour(d.canvas(), kWhite, 0, 0, 1024, 768), 1024 * 768);

    d.host.advance(1);
    const DesignerState& s = d.state();
    EXPECT_EQ(s.DrawTool, ToolId::Line);
    EXPECT_EQ(s.ArcCenterX, kNoCentre);
    EXPECT_EQ(s.VertexCount, 0);
    // One element is stored although the count is 0. VertexCount, not the size of Vertices, says
    // how many points belong to the shape.
    EXPECT_EQ(s.Vertices.size(), 1u);
    EXPECT_FALSE(s.RubberBandOn);
    EXPECT_TRUE(s.RubberBandErased);
    EXPECT_FALSE(s.ShapeClosed);
    EXPECT_FALSE(s.Exported);
    EXPECT_FALSE(s.Previewing);
    EXPECT_FALSE(s.ColorChosen);
    EXPECT_EQ(s.CanvasTop, 29);
    EXPECT_FALSE(d.form.Timer1->Enabled());
    EXPECT_EQ(d.form.ForeColor(), RGB(0, 0, 0));

    EXPECT_EQ(d.phaseButtons(), "00000");
    // One character stands for each drawing tool: all four are enabled and only the first is
    // pressed, which agrees with DrawTool being Line.
    EXPECT_EQ(d.toolButtonsEnabled(), "1111");
    EXPECT_EQ(d.toolButtonsPressed(), "1000");

    // The pixels are kept after the first tick and compared after a further 100 on the clock. With
    // the timer disabled the picture must not change.
    const auto printed = d.pixels();
    d.host.advance(100);
    EXPECT_EQ(d.pixels(), printed) << "the timer fired again";
}

// Each line is checked in a band one text height tall. The two colour tests cannot both match a
// pixel: isGrey needs equal channels, isReddish needs red more than 8 above green.
TEST(DesignerStartup, GuideTextFourLinesInTheWorkspaceColourAndTheFifthInRed) {
    DesignerHarness d;
    const Canvas& c = d.canvas();
    const int lineHeight = c.TextHeight("按");
    // This has to be an ASSERT: with a height of 0 the bands would be empty, and the checks that
    // expect no pixels would pass without testing anything.
    ASSERT_GT(lineHeight, 10);
    // Text is smoothed: its pixels are blends of the text colour and white.
    for (int top : {100, 150, 200, 250}) {
        EXPECT_GT(countPixels(c, isGrey, 100, top, 1024, top + lineHeight), 100) << "line at " << top;
        EXPECT_EQ(countPixels(c, isReddish, 0, top, 1024, top + lineHeight), 0) << "line at " << top;
    }
    EXPECT_GT(countPixels(c, isReddish, 250, 300, 1024, 300 + lineHeight), 100);
    EXPECT_EQ(countPixels(c, isGrey, 0, 300, 1024, 300 + lineHeight), 0);
    // Nothing left of where the lines start.
    EXPECT_EQ(countPixels(c, isInk, 0, 0, 100, 768), 0);
    // The fifth line starts further right than the other four, so from y 300 down the empty margin
    // is 250 pixels wide instead of 100.
    EXPECT_EQ(countPixels(c, isInk, 0, 300, 250, 768), 0);
    EXPECT_EQ(countPixels(c, isInk, 0, 0, 1024, 100), 0);
    // The fourth line is short: "成 VB 代码。"
    EXPECT_EQ(countPixels(c, isInk, 100 + c.TextWidth("成 VB 代码。") + 2, 250, 1024, 250 + lineHeight), 0);
}

// The widths 800 and 799 sit on either side of the switch to two rows. The second row moves the
// top of the drawing area down by 23 pixels, from 29 to 52.
TEST(DesignerStartup, ToolbarRowsByScreenWidth) {
    struct Case { int width; int canvasTop; bool secondRow; };
    for (const Case k : {Case{800, 29, false}, Case{799, 52, true}, Case{1920, 29, false}, Case{640, 52, true}}) {
        DesignerHarness d(k.width, 600);
        SCOPED_TRACE(k.width);
        EXPECT_EQ(d.state().CanvasTop, k.canvasTop);
        EXPECT_EQ(d.form.Toolbar2->Visible(), k.secondRow);
        // These three buttons leave the first row exactly when Toolbar2, which has its own copies
        // of them, becomes visible.
        for (int b : {MainButton::Color, MainButton::Help, MainButton::Exit})
            EXPECT_EQ(d.button(b).Visible(), !k.secondRow) << b;
        EXPECT_EQ(d.form.Picture4->Visible(), !k.secondRow);
        // The addresses are compared, so it must be the very label. Label3 sits inside Picture4,
        // which is hidden on narrow screens, so the readout has to move to Label4 in Picture5.
        EXPECT_EQ(&d.form.readoutLabel(), k.secondRow ? d.form.Label4 : d.form.Label3);
        // The canvas spans the whole screen in both layouts. CanvasTop marks where the toolbars
        // end but does not make the canvas smaller.
        EXPECT_EQ(d.canvas().width(), k.width);
        EXPECT_EQ(d.canvas().height(), 600);
    }
}

TEST(DesignerStartup, WindowAndControlDesignValues) {
    DesignerHarness d;
    Form1& f = d.form;
    EXPECT_EQ(f.borderStyle, BorderStyle::None);
    EXPECT_EQ(f.windowState(), WindowState::Maximized);
    EXPECT_FALSE(f.showInTaskbar);
    EXPECT_TRUE(f.keyPreview);
    EXPECT_EQ(f.BackColor(), kWhite);
    EXPECT_EQ(f.canvas().font, (Font{"宋体", 14.25, false, false, false, 134}));
    EXPECT_EQ(f.mousePointer().kind, MousePointer::Custom);
    EXPECT_FALSE(f.mousePointer().icon.isEmpty());
    EXPECT_EQ(f.Toolbar1->mousePointer().kind, MousePointer::Arrow);
    EXPECT_EQ(f.Text1->mousePointer().kind, MousePointer::Arrow);

    EXPECT_EQ(f.Check1->Caption(), "装入图片");
    EXPECT_EQ(f.Check2->Caption(), "加入网格");
    EXPECT_EQ(f.Check1->Value(), 0);
    for (TextBox* t : {f.Text1, f.Text2}) {
        EXPECT_EQ(t->Text(), "10");
        // Four characters are just enough for the longest values the UpDown controls allow, "-999"
        // and "1000".
        EXPECT_EQ(t->MaxLength(), 4);
    }
    EXPECT_EQ(f.Text1->ToolTipText(), "图像纵轴的位置");
    EXPECT_EQ(f.UpDown1->ToolTipText(), "图像纵轴的位置");
    EXPECT_EQ(f.Text2->ToolTipText(), "图像横轴的位置");
    EXPECT_EQ(f.UpDown2->ToolTipText(), "图像横轴的位置");
    EXPECT_EQ(f.UpDown1->buddy(), f.Text1);
    EXPECT_EQ(f.UpDown2->buddy(), f.Text2);
    EXPECT_EQ(f.UpDown1->Min(), -600);
    EXPECT_EQ(f.UpDown1->Max(), 600);
    // The range is not symmetric: -1000 would need five characters and would not fit the field's
    // MaxLength of 4.
    EXPECT_EQ(f.UpDown2->Min(), -999);
    EXPECT_EQ(f.UpDown2->Max(), 1000);
    EXPECT_EQ(f.Label1->Caption(), "Y");
    EXPECT_TRUE(f.Label1->font().bold);
    EXPECT_EQ(f.Label2->Caption(), "X");
    // The casts give the list a single element type. Pointers to different control classes would
    // not let the compiler deduce one.
    for (Control* c : {static_cast<Control*>(f.Command1), static_cast<Control*>(f.Command2),
                       static_cast<Control*>(f.Command3), static_cast<Control*>(f.Picture1)})
        EXPECT_FALSE(c->Visible()) << c->name();
    EXPECT_EQ(f.Command3->Caption(), "更多的设置");
    EXPECT_TRUE(f.Picture1->AutoSize());
    EXPECT_EQ(f.Check1->container(), f.Toolbar1);
    EXPECT_EQ(f.Label3->container(), f.Picture4);
    EXPECT_EQ(f.Label4->container(), f.Picture5);
    // Control sizes are in twips, 15 to a pixel here, so a bar as wide as the 1024 pixel screen
    // measures 15360.
    EXPECT_EQ(f.Toolbar1->Width(), 1024 * 15);
}

TEST(DesignerStartup, ToolbarButtonsAsDesigned) {
    DesignerHarness d;
    struct Row { ButtonStyle style; const char* key; const char* tip; int width; };
    // The rows stand in toolbar order. Buttons are numbered from 1 and the array from 0, so button
    // i is compared with rows[i - 1].
    const Row rows[] = {
        {ButtonStyle::Separator, "", "", 0},
        {ButtonStyle::Default, "Open", "装入图像", 0},
        {ButtonStyle::Placeholder, "", "", 50},
        {ButtonStyle::Default, "Preview", "预览生成的窗体", 0},
        {ButtonStyle::Default, "Copy", "复制到剪贴板", 0},
        {ButtonStyle::Default, "Build", "生成 VB窗体文件", 0},
        {ButtonStyle::Placeholder, "", "", 185},
        {ButtonStyle::Check, "Line", "画线条工具", 0},
        {ButtonStyle::Check, "FreeHand", "自由手画工具", 0},
        {ButtonStyle::Check, "Arc", "画圆弧工具", 0},
        {ButtonStyle::Default, "Circle", "画椭圆工具", 0},
        {ButtonStyle::Separator, "", "", 0},
        {ButtonStyle::Default, "Right", "确定", 0},
        {ButtonStyle::Default, "Wrong", "取消", 0},
        {ButtonStyle::Placeholder, "", "", 0},
        {ButtonStyle::Default, "Color", "选择背工具", 0},
        {ButtonStyle::Separator, "", "", 0},
        {ButtonStyle::Default, "Help", "帮助", 0},
        {ButtonStyle::Placeholder, "", "", 95},
        {ButtonStyle::Default, "Exit", "退出", 0},
    };
    // The loop below reaches button 20 and rows[19], so a different count must end the test here.
    ASSERT_EQ(d.form.Toolbar1->count(), 20);
    for (int i = 1; i <= 20; ++i) {
        const Row& r = rows[i - 1];
        const ToolbarButton& b = d.button(i);
        EXPECT_EQ(b.Style(), r.style) << i;
        EXPECT_EQ(b.Image(), r.key) << i;
        EXPECT_EQ(b.ToolTipText(), r.tip) << i;
        // Only placeholders have their width compared. The 0 in the other rows is a filler, while
        // the 0 of the fifteenth row, a placeholder, is really checked.
        if (r.style == ButtonStyle::Placeholder) {
            EXPECT_EQ(b.placeholderWidth(), r.width) << i;
        }
    }
    Toolbar& t2 = *d.form.Toolbar2;
    ASSERT_EQ(t2.count(), 6);
    EXPECT_EQ(t2.Buttons(2).Image(), "Color");
    EXPECT_EQ(t2.Buttons(4).Image(), "Help");
    EXPECT_EQ(t2.Buttons(5).Style(), ButtonStyle::Placeholder);
    EXPECT_EQ(t2.Buttons(5).placeholderWidth(), 96);
    EXPECT_EQ(t2.Buttons(6).ToolTipText(), "退出");
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(t2.Buttons(i).Enabled());

    // DrawOK's pointer lines at x 105, 136, 164 end below "Preview", "Copy", "Build".
    const Toolbar& t1 = *d.form.Toolbar1;
    for (auto [index, x] : {std::pair{4, 105}, std::pair{5, 136}, std::pair{6, 164}}) {
        // The span is half open: a line on the button's left edge belongs to it, a line at left
        // plus width already belongs to what follows.
        EXPECT_LE(t1.buttonLeft(index), x);
        EXPECT_LT(x, t1.buttonLeft(index) + t1.buttonWidth(index));
    }
}

TEST(DesignerStartup, ThirteenToolbarImagesOnTheMaskColour) {
    DesignerHarness d;
    const ImageList& images = *d.form.ImageList1;
    EXPECT_EQ(images.MaskColor, RGB(192, 192, 192));
    // Each image is compared with those before it, so a picture registered under two keys is found
    // whichever key comes first.
    std::vector<std::vector<uint32_t>> seen;
    for (const char* key : {"Open", "Arc", "Color", "Copy", "Line", "Help", "Preview", "FreeHand", "Build", "Wrong",
                            "Right", "Circle", "Exit"}) {
        const Picture* p = images.find(key);
        // The pointer is used on the next line, so a missing key must stop the test instead of
        // being followed.
        ASSERT_NE(p, nullptr) << key;
        EXPECT_EQ(p->width(), 24) << key;
        EXPECT_EQ(p->height(), 23) << key;
        // Drawn on the mask colour, with a real picture on it.
        EXPECT_EQ(p->pixel(0, 0), ToolbarIcons::kMaskPixel) << key;
        int drawn = 0;
        // The comparison adds 1 for each pixel that differs from the mask. More than 40 of the 24
        // x 23 = 552 pixels must do so, which rules out a blank image.
        for (uint32_t px : p->pixels()) drawn += px != ToolbarIcons::kMaskPixel;
        EXPECT_GT(drawn, 40) << key;
        for (const auto& other : seen) EXPECT_NE(other, p->pixels()) << key << " looks like another image";
        seen.push_back(p->pixels());
    }
    // The toolbar must point at the form's own list, not at another one with equal contents.
    EXPECT_EQ(d.form.Toolbar1->images, &images);
}
