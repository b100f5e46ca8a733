// Build (Ctrl+B or the toolbar button) on a real designer window: the save
// dialog as set up, the form file's bytes in code page 936, Exported, and a
// cancel that does nothing at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/vb/FormFileGenerator.h"
#include "output/shared/ShapeSnapshot.h"
#include "platform/Types.h"
#include "support/DesignerHarness.h"
#include "support/Iconv.h"
#include "support/TempFolder.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;
namespace fs = std::filesystem;

namespace {

// Gives the lines without their CR LF: "a\r\nb\r\n" becomes {"a", "b"}, and an empty text becomes
// no lines at all.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // After the loop, start stands just behind the last CR LF, so it equals the size only if the
    // text ends with one. A tail without CR LF fails here and is not among the returned lines.
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

const char* const kProposedName = "自定义多边形窗体文件.frm";
// The form file's two entries come first; the exports follow them.
const char* const kFilter = " VB 5.0 窗体文件(*.frm)|*.frm|所有文件(*.*)|*.*|";
const char* const kTitle = "保存为 VB5.0 的窗体文件";

// Googletest builds a fresh fixture for each test, so the designer, its recorded dialogs and the
// folder start anew every time.
class BuildCodeTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return dir_.file(name); }
    // The order of directory_iterator is unspecified and the names are not sorted, so compare the
    // result only with an empty or a one-name list, or sort it first.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
        return names;
    }

    // The worked example's triangle, clicked out with the Line tool and
    // closed by a double-click on its last corner.
    void drawTriangle() {
        d.closedPolygon(kWorkedTriangle);
        // A failed ASSERT leaves only drawTriangle; the calling test goes on with whatever was
        // drawn.
        ASSERT_TRUE(d.state().ShapeClosed);
        ASSERT_EQ(d.state().VertexCount, 3);
        ASSERT_EQ(d.state().CanvasTop, 29);
    }

    // What the generator makes of the designer as it stands, in code page 936.
    std::string expectedBytes() {
        // Reads the designer live, so call it before changing the shape, the offsets or the
        // picture path that the Build under test used. It shares the generator with Build, so a
        // change in the generated text shows on both sides; the literal sizes and lines in the
        // tests are what catch that.
        d.form.GetColors();
        // Text2 holds the x offset and Text1 the y offset, hence the order.
        const ShapeSnapshot s = ShapeSnapshot::of(d.state(), d.form.LoadDialog->FileName, d.form.Text2->Text(),
                                                  d.form.Text1->Text());
        return toCp936(generateFormFile(s).text());
    }

    // The answer has to be queued before the key, since the dialog takes it while the key is
    // handled. With nothing queued the dialog counts as cancelled.
    void buildTo(const std::string& file) {
        d.host.saveAnswers.push_back({true, file});
        d.key('B', Shift::Ctrl);
    }

    // Declared before the designer, so it is destroyed after it.
    TempFolder dir_{"framlet-build"};
    DesignerHarness d;
};

TEST_F(BuildCodeTest, CtrlBWritesTheTriangleFileAndMarksItExported) {
    drawTriangle();
    const std::string file = path("triangle.frm");
    buildTo(file);

    ASSERT_EQ(d.host.dialogs.size(), 1u);
    const HeadlessHost::DialogRecord& shown = d.host.dialogs[0];
    EXPECT_EQ(shown.kind, "save");
    EXPECT_EQ(shown.fileName, kProposedName);
    EXPECT_TRUE(shown.filter.starts_with(kFilter)) << shown.filter;
    EXPECT_EQ(shown.filterIndex, 1);
    EXPECT_EQ(shown.title, kTitle);
    EXPECT_EQ(shown.flags, 4102);

    const std::string bytes = ReadFile(file);
    EXPECT_EQ(bytes, expectedBytes());
    // Counted in code page 936, where a Chinese character takes two bytes; the same text in UTF-8,
    // with three, would be longer.
    EXPECT_EQ(bytes.size(), 1460u);
    // The literals here are not in code page 936, so the bytes are converted back before lines are
    // compared.
    const std::vector<std::string> lines = splitLines(fromCp936(bytes));
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[0], "Version 5.00");
    EXPECT_EQ(lines[20], "''''''''''''''''''''''声明 API 函数");
    EXPECT_EQ(lines[23], "''''''''''''''''''''''声明 API 类型");
    EXPECT_EQ(lines[29], "Const ALTERNATE = 1  '声明常量");
    EXPECT_EQ(lines[31], "''''''''''''''''''''''声明多边形窗体的顶点数");
    // The number in Dim is the vertex count, 3, while the indexes written below run from 0 to 2.
    EXPECT_EQ(lines[32], "Dim Points(3) As POINTAPI");
    EXPECT_EQ(lines[34], "''''''''''''''''''''''初始化窗体过程");
    EXPECT_EQ(lines[38], "''''''''''''''''''''''定义各个顶点坐标");
    // Two lines for each vertex, at 39 to 44. A number that is not negative has a space where the
    // minus sign would stand, and each number is followed by a space.
    const std::vector<std::string> vertices(lines.begin() + 39, lines.begin() + 45);
    EXPECT_EQ(vertices, (std::vector<std::string>{"    Points(0).X = 90 ", "    Points(0).Y = 41 ",
                                                  "    Points(1).X = 290 ", "    Points(1).Y = 41 ",
                                                  "    Points(2).X = 190 ", "    Points(2).Y = 211 "}));
    EXPECT_EQ(lines[46], "''''''''''''''''''''''生成多边形窗体");
    EXPECT_EQ(lines[47], "    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 3, ALTERNATE), True");
    EXPECT_EQ(lines[49], "End Sub");

    EXPECT_TRUE(d.state().Exported);
    EXPECT_TRUE(d.host.msgBoxes.empty());
    // The shape stays, so it can be written or copied again.
    EXPECT_TRUE(d.state().ShapeClosed);
    EXPECT_EQ(d.state().VertexCount, 3);
    // The settings stay on the dialog; FileName holds the choice.
    EXPECT_EQ(d.form.SaveDialog->FileName, file);
    EXPECT_TRUE(d.form.SaveDialog->Filter.starts_with(kFilter));
    EXPECT_EQ(d.form.SaveDialog->DialogTitle, kTitle);
    EXPECT_EQ(d.form.SaveDialog->Flags, 4102);
}

TEST_F(BuildCodeTest, ToolbarButtonWritesTheSameAndProposesTheNameAgain) {
    drawTriangle();
    const std::string file = path("twice.frm");
    buildTo(file);
    const std::string first = ReadFile(file);
    // Cleared so that the check at the end can only pass if the second Build sets it again.
    d.state().Exported = false;

    d.host.saveAnswers.push_back({true, file});
    d.form.Toolbar1->click(MainButton::Build);
    ASSERT_EQ(d.host.dialogs.size(), 2u);
    // The last chosen name is not remembered, its folder is.
    EXPECT_EQ(d.host.dialogs[1].fileName, path(kProposedName));
    EXPECT_EQ(d.host.dialogs[1].flags, 4102);
    EXPECT_EQ(ReadFile(file), first);
    EXPECT_EQ(first, expectedBytes());
    EXPECT_TRUE(d.state().Exported);
    // The second Build replaced the first file and left no other file beside it.
    EXPECT_EQ(entries(), std::vector<std::string>{"twice.frm"});
}

TEST_F(BuildCodeTest, ColourAndPictureAddTheirLines) {
    drawTriangle();
    d.host.colorAnswers.push_back({true, "", RGB(255, 0, 0)});
    d.key('C');  // the colour choice
    ASSERT_TRUE(d.state().ColorChosen);
    // A picture shown has its path in the open dialog; this one need not exist.
    d.form.LoadDialog->FileName = "C:\\pic\\face.bmp";
    const std::string file = path("colour.frm");
    buildTo(file);

    const std::string bytes = ReadFile(file);
    EXPECT_EQ(bytes, expectedBytes());
    // 215 bytes and six lines more than the plain triangle's 1460 bytes and 50 lines.
    EXPECT_EQ(bytes.size(), 1675u);
    const std::vector<std::string> lines = splitLines(fromCp936(bytes));
    ASSERT_EQ(lines.size(), 56u);
    // The new lines start at 38, where the plain file has the heading of the vertices, and push
    // that heading and all after it down by six.
    const std::vector<std::string> inserted(lines.begin() + 38, lines.begin() + 44);
    EXPECT_EQ(inserted, kWorkedColourAndPicture);
}

TEST_F(BuildCodeTest, OffsetsMoveTheVerticesAndNegativeNumbersLoseTheSpace) {
    drawTriangle();
    d.form.Text2->setText("150");  // x offset
    d.form.Text1->setText("0");    // y offset, below CanvasTop
    const std::string file = path("offsets.frm");
    buildTo(file);
    const std::string bytes = ReadFile(file);
    EXPECT_EQ(bytes, expectedBytes());
    const std::vector<std::string> lines = splitLines(fromCp936(bytes));
    ASSERT_EQ(lines.size(), 50u);
    const std::vector<std::string> vertices(lines.begin() + 39, lines.begin() + 45);
    // The offset is subtracted: the first corner's x is 100, so the earlier offset of 10 gave 90
    // and 150 gives 100 - 150 = -50. The y numbers grow by 10, from 41 to 51 and from 211 to 221.
    // The minus sign takes the place of the leading space.
    EXPECT_EQ(vertices, (std::vector<std::string>{"    Points(0).X =-50 ", "    Points(0).Y = 51 ",
                                                  "    Points(1).X = 150 ", "    Points(1).Y = 51 ",
                                                  "    Points(2).X = 50 ", "    Points(2).Y = 221 "}));
}

TEST_F(BuildCodeTest, EllipseFileHasNoColourAndKeepsAFractionalOffset) {
    d.closedEllipse(kWorkedEllipseCentre, kWorkedEllipseCorner);
    DesignerState& s = d.state();
    d.host.colorAnswers.push_back({true, "", RGB(0, 128, 0)});
    d.key('C');
    // Makes sure a colour really is chosen; otherwise a file without colour lines would prove
    // nothing.
    ASSERT_TRUE(s.ColorChosen);

    const std::string plain = path("ellipse.frm");
    buildTo(plain);
    std::string bytes = ReadFile(plain);
    EXPECT_EQ(bytes, expectedBytes());
    EXPECT_EQ(bytes.size(), 1020u);
    std::vector<std::string> lines = splitLines(fromCp936(bytes));
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[24], "''''''''''''''''''''''初始化窗体过程");
    EXPECT_EQ(lines[28], "SetWindowRgn Me.hWnd, CreateEllipticRgn( 210 , 111 , 370 , 211 ), True");
    EXPECT_TRUE(s.Exported);

    d.form.Text2->setText("2.5");
    const std::string fractional = path("fraction.frm");
    buildTo(fractional);
    bytes = ReadFile(fractional);
    EXPECT_EQ(bytes, expectedBytes());
    lines = splitLines(fromCp936(bytes));
    ASSERT_EQ(lines.size(), 31u);
    // Only the x values move: 220 - 10 = 210 before, 220 - 2.5 = 217.5 now. The fraction is
    // written out and not rounded.
    EXPECT_EQ(lines[28], "SetWindowRgn Me.hWnd, CreateEllipticRgn( 217.5 , 111 , 377.5 , 211 ), True");
}

TEST_F(BuildCodeTest, WithoutVerticesCtrlBWritesAnEmptyPolygon) {
    ASSERT_EQ(d.state().VertexCount, 0);
    const std::string file = path("empty.frm");
    buildTo(file);
    const std::string bytes = ReadFile(file);
    EXPECT_EQ(bytes, expectedBytes());
    const std::vector<std::string> lines = splitLines(fromCp936(bytes));
    // The triangle's 50 lines less its six vertex lines. What follows moves up by six, so the
    // region call is at 41 instead of 47, with a count of 0.
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(lines[32], "Dim Points(0) As POINTAPI");
    EXPECT_EQ(lines[39], "");
    EXPECT_EQ(lines[41], "    SetWindowRgn Me.hWnd, CreatePolygonRgn(Points(0), 0, ALTERNATE), True");
}

TEST_F(BuildCodeTest, CancelWritesNothingAndSaysNothing) {
    drawTriangle();
    // A bare file name would resolve against the working folder, so that is where a stray write
    // would land. It must be absent beforehand, or the last check would blame the cancel for an
    // older file.
    const fs::path proposed = fs::current_path() / kProposedName;
    ASSERT_FALSE(fs::exists(proposed));
    // Both values are tried, so a cancel that set Exported and one that cleared it would each be
    // noticed.
    for (bool exportedBefore : {false, true}) {
        d.state().Exported = exportedBefore;
        d.key('B', Shift::Ctrl);  // no answer scripted: Cancel
        EXPECT_EQ(d.state().Exported, exportedBefore);
    }
    // The dialog did open both times, so the cancel itself is what was tested.
    EXPECT_EQ(d.host.dialogs.size(), 2u);
    EXPECT_TRUE(d.host.msgBoxes.empty());
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(fs::exists(proposed)) << "the proposed name was written in the working folder";
    EXPECT_TRUE(d.state().ShapeClosed);
}

}  // namespace

// The save dialog opens where the last Build of this session saved: not
// before any Build, not where a cancelled or failed one pointed, and the
// last one wins.
TEST_F(BuildCodeTest, TheDialogOpensWhereTheLastBuildSaved) {
    // Each step builds twice: the first Build acts on the answer, the second is cancelled and
    // serves only to show which name the dialog now proposes.
    drawTriangle();
    const TempFolder other{"framlet-build-other"};
    struct Step {
        std::string answer;  // empty: cancel
        std::string shownNext;
    };
    const std::string missing = path("no such folder") + "/a.frm";
    // The steps share one designer, so their order matters: each expected name depends on the last
    // successful save above it.
    for (const Step& step : {
             Step{"", kProposedName},                                  // cancelled: still the bare name
             Step{missing, kProposedName},                             // failed: not remembered
             Step{path("one.frm"), path(kProposedName)},               // saved: its folder
             Step{"", path(kProposedName)},                            // cancelled: the folder stays
             Step{other.file("two.svg"), other.file(kProposedName)},   // another folder, an export
             Step{missing, other.file(kProposedName)},                 // a failure keeps the last good one
         }) {
        SCOPED_TRACE(step.answer);
        d.host.saveAnswers.push_back({!step.answer.empty(), step.answer});
        // The entry chosen decides the format, not the extension typed: entry 3 is the SVG export,
        // while entry 2 would write the form file even under this name.
        if (step.answer.ends_with(".svg")) d.host.saveAnswers.back().filterIndex = 3;
        d.key('B', Shift::Ctrl);
        d.host.msgBoxes.clear();
        d.host.saveAnswers.push_back({false, ""});
        // Taken after the first Build, so exactly one more dialog must come from the second.
        const size_t shown = d.host.dialogs.size();
        d.key('B', Shift::Ctrl);
        ASSERT_EQ(d.host.dialogs.size(), shown + 1);
        EXPECT_EQ(d.host.dialogs.back().fileName, step.shownNext);
    }
    // Confirms that the two steps meant to save did so, and that the folders were not remembered
    // from mere answers.
    EXPECT_TRUE(fs::exists(path("one.frm")));
    EXPECT_TRUE(fs::exists(other.file("two.svg")));
}
