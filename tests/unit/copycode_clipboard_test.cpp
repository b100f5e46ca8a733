// Copy (Ctrl+C or the toolbar button) on a real designer window: exactly the
// generator's text on the clipboard and Exported set; a clipboard that cannot
// be set is reported and leaves Exported and the clipboard as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/vb/ClipboardCodeGenerator.h"
#include "output/shared/ShapeSnapshot.h"
#include "support/DesignerHarness.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// Characters, not bytes: the Chinese ones take three bytes in UTF-8.
size_t characters(const std::string& utf8) {
    size_t n = 0;
    // A UTF-8 continuation byte has 10 as its top two bits, so masking with 0xC0 gives 0x80 and
    // adds nothing. Only the byte that starts a character counts: 声 is E5 A3 B0 and adds 1, not 3.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// Counts CR LF pairs, so a lone line feed or text after the last pair adds nothing. The step of 2
// resumes the search behind the pair just found.
size_t lineCount(const std::string& text) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++n;
    return n;
}

class CopyCodeTest : public ::testing::Test {
protected:
    // A failed ASSERT here returns from this helper only; the calling test still runs on, with the
    // failure recorded.
    void drawTriangle() {
        d.closedPolygon(kWorkedTriangle);
        ASSERT_TRUE(d.state().ShapeClosed);
        ASSERT_EQ(d.state().VertexCount, 3);
    }
    // Reads the designer as it is at the moment of the call, so call it after the shape, colour
    // and picture name are set. Text2 is passed before Text1.
    std::string expectedText() {
        d.form.GetColors();
        return generateClipboardCode(ShapeSnapshot::of(d.state(), d.form.LoadDialog->FileName, d.form.Text2->Text(),
                                                       d.form.Text1->Text()))
            .text();
    }

    DesignerHarness d;
};

TEST_F(CopyCodeTest, CtrlCAndTheToolbarButtonPutTheGeneratorsText) {
    drawTriangle();
    const std::string triangle =
        "\r\n"
        "Const ALTERNATE = 1  '声明常量\r\n"
        "\r\n"
        "''''''''''''''''''''''声明多边形窗体的顶点数\r\n"
        "Dim Points(3) As POINTAPI\r\n"
        "\r\n"
        "''''''''''''''''''''''定义各个顶点坐标\r\n"
        "    Points(0).X = 90\r\n"
        "    Points(0).Y = 41\r\n"
        "    Points(1).X = 290\r\n"
        "    Points(1).Y = 41\r\n"
        "    Points(2).X = 190\r\n"
        "    Points(2).Y = 211\r\n"
        "\r\n"
        "''''''''''''''''''''''生成多边形窗体\r\n"
        "    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 3, ALTERNATE), True\r\n";
    // Measures the literal above, not the clipboard: an edit that changes its length stops the
    // test before any key is sent.
    ASSERT_EQ(characters(triangle), 371u);

    // Filled beforehand so that a copy that does nothing cannot pass.
    d.host.clipboardText = "what another program put there";
    d.key('C', Shift::Ctrl);
    EXPECT_EQ(d.host.clipboardText, triangle);
    EXPECT_EQ(d.host.clipboardText, expectedText());
    EXPECT_TRUE(d.state().Exported);
    EXPECT_TRUE(d.host.msgBoxes.empty());
    EXPECT_TRUE(d.host.dialogs.empty()) << "Ctrl+C opened a dialog";

    // Flag and clipboard are both reset, or the button's checks would pass on what Ctrl+C left
    // behind.
    d.state().Exported = false;
    d.host.clipboardText.clear();
    d.form.Toolbar1->click(MainButton::Copy);
    EXPECT_EQ(d.host.clipboardText, triangle);
    EXPECT_TRUE(d.state().Exported);
    // The shape is still there to be copied or written again.
    EXPECT_TRUE(d.state().ShapeClosed);
    EXPECT_EQ(d.state().VertexCount, 3);
}

TEST_F(CopyCodeTest, EllipseTakesTheChosenColourAndThePicture) {
    d.closedEllipse(kWorkedEllipseCentre, kWorkedEllipseCorner);
    d.key('C', Shift::Ctrl);
    // The four numbers are the ellipse's bounding box: left 210, top 111, right 370, bottom 211,
    // thus 160 wide and 100 high.
    EXPECT_EQ(d.host.clipboardText, "\r\n\r\n\r\nSetWindowRgn Me.hWnd, CreateEllipticRgn(210,111,370,211), True\r\n");
    EXPECT_EQ(characters(d.host.clipboardText), 70u);

    d.host.colorAnswers.push_back({true, "", RGB(255, 0, 0)});
    d.key('C');  // without Ctrl: the colour choice
    ASSERT_TRUE(d.state().ColorChosen);
    // Only the name is set, no picture is loaded; the generator receives its picture path from
    // this field.
    d.form.LoadDialog->FileName = "C:\\pic\\face.bmp";
    d.key('C', Shift::Ctrl);
    const std::string& text = d.host.clipboardText;
    EXPECT_EQ(text, expectedText());
    EXPECT_EQ(lineCount(text), 10u);
    // The line breaks at both ends of the search string make it match a whole line, not a fragment
    // of one.
    EXPECT_NE(text.find("\r\nMe.BackColor = RGB(255,0,0)\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n    Me.Picture = LoadPicture(\"C:\\pic\\face.bmp\")    '装入窗体的背景图片\r\n"),
              std::string::npos)
        << text;
}

TEST_F(CopyCodeTest, WithoutVerticesCtrlCCopiesAnEmptyPolygon) {
    d.key('C', Shift::Ctrl);
    EXPECT_EQ(d.host.clipboardText, expectedText());
    // Ten is the triangle's sixteen lines less its six coordinate lines.
    EXPECT_EQ(lineCount(d.host.clipboardText), 10u);
    EXPECT_NE(d.host.clipboardText.find("CreatePolygonRgn(Points(0), 0, ALTERNATE)"), std::string::npos);
}

TEST_F(CopyCodeTest, ClipboardThatCannotBeSetIsReportedAndNothingChanges) {
    drawTriangle();
    // Both starting values are needed: with one alone, code that always wrote that value would
    // pass.
    for (bool exportedBefore : {false, true}) {
        SCOPED_TRACE(exportedBefore ? "exported before" : "not exported");
        d.state().Exported = exportedBefore;
        // Both rounds share one designer, so the first round's box must go before the second
        // expects exactly one.
        d.host.msgBoxes.clear();
        d.host.clipboardText = "held by another program";
        d.host.clipboardFails = true;
        d.key('C', Shift::Ctrl);
        EXPECT_EQ(d.state().Exported, exportedBefore);
        EXPECT_EQ(d.host.clipboardText, "held by another program");
        ASSERT_EQ(d.host.msgBoxes.size(), 1u);
        const HeadlessHost::MsgBoxRecord& box = d.host.msgBoxes[0];
        EXPECT_NE(box.text.find("剪贴板"), std::string::npos) << box.text;
        EXPECT_TRUE(box.style == MsgBoxStyle::Critical || box.style == MsgBoxStyle::Exclamation) << box.style;
        EXPECT_EQ(box.title, d.host.appTitle());
    }

    // Once the clipboard is free again the same shape copies as usual.
    d.state().Exported = false;
    // The failure switch stays on until cleared, and the last round left its message box in the
    // list.
    d.host.clipboardFails = false;
    d.host.msgBoxes.clear();
    d.form.Toolbar1->click(MainButton::Copy);
    EXPECT_EQ(d.host.clipboardText, expectedText());
    EXPECT_TRUE(d.state().Exported);
    EXPECT_TRUE(d.host.msgBoxes.empty());
}

}  // namespace
