// Reopening on the designer window: the question about unexported work, a
// file or clipboard text that cannot be read (said so, nothing changes), the
// background picture and colour the text names, a drop, a file named before
// the start-up tick, and a running preview.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/vb/ClipboardCodeGenerator.h"
#include "output/vb/FormFileGenerator.h"
#include "support/DesignerHarness.h"
#include "support/Iconv.h"
#include "support/PictureFiles.h"
#include "support/PreviewSteps.h"
#include "support/TempFolder.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

const char* const kOpenQuestion = "是否放弃当前作业而打开窗体文件？";
const char* const kPasteQuestion = "是否放弃当前作业而粘贴剪贴板中的图形？";
constexpr int kQuestionStyle = MsgBoxStyle::YesNo + MsgBoxStyle::Question;

// The worked ellipse's form file, with the designer's default offsets.
std::string ellipseFile() { return toCp936(generateFormFile(workedEllipse()).text()); }

// The designer's state, controls and canvas, to tell that nothing changed.
struct Everything {
    explicit Everything(DesignerHarness& d)
        : vertices(d.state().Vertices.begin(), d.state().Vertices.begin() + d.state().VertexCount),
          tool(d.state().DrawTool),
          closed(d.state().ShapeClosed),
          exported(d.state().Exported),
          anchor{d.state().AnchorX, d.state().AnchorY},
          colour(d.form.BackColor()),
          picture(d.form.LoadDialog->FileName),
          buttons(d.phaseButtons() + d.toolButtonsEnabled() + d.toolButtonsPressed()),
          clipboard(d.host.clipboardText),
          pixels(d.pixels()) {}
    bool operator==(const Everything&) const = default;

    std::vector<POINTAPI> vertices;
    int32_t tool;
    bool closed, exported;
    POINTAPI anchor;
    Color colour;
    std::string picture, buttons, clipboard;
    std::vector<uint32_t> pixels;
};

class ReopenDesignerTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) { return folder_.write(name, bytes); }
    void openAnswering(const std::string& path, int answer) {
        d.host.msgBoxAnswers.push_back(answer);
        d.form.openShapeFile(path);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& box : d.host.msgBoxes) texts.push_back(box.text);
        return texts;
    }

    TempFolder folder_{"framlet-reopen"};
    DesignerHarness d;
};

// What counts as work on the canvas that is asked about.
TEST_F(ReopenDesignerTest, UnexportedWorkIsAskedAboutAndNoKeepsIt) {
    const std::string file = write("ellipse.frm", ellipseFile());
    const struct {
        const char* name;
        void (*make)(DesignerHarness&);
        bool asked;
    } cases[] = {
        {"empty canvas", [](DesignerHarness&) {}, false},
        {"an open polygon", [](DesignerHarness& h) { h.polygon({{100, 100}, {200, 120}}); }, true},
        {"an ellipse's centre", [](DesignerHarness& h) { h.key('E'); h.moveAndClick(400, 300); }, true},
        {"a closed polygon", [](DesignerHarness& h) { h.closedPolygon(kWorkedTriangle); }, true},
        {"a closed polygon, copied",
         [](DesignerHarness& h) {
             h.closedPolygon(kWorkedTriangle);
             h.key('C', Shift::Ctrl);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int answer : {MsgBoxResult::No, MsgBoxResult::Yes}) {
            DesignerHarness h;
            c.make(h);
            const Everything before(h);
            h.host.msgBoxAnswers.push_back(answer);
            h.form.openShapeFile(file);
            if (!c.asked) {
                EXPECT_TRUE(h.host.msgBoxes.empty());
                EXPECT_TRUE(h.state().ShapeClosed);
                EXPECT_EQ(h.state().DrawTool, ToolId::Circle);
                break;
            }
            ASSERT_EQ(h.host.msgBoxes.size(), 1u);
            EXPECT_EQ(h.host.msgBoxes[0].text, kOpenQuestion);
            EXPECT_EQ(h.host.msgBoxes[0].style, kQuestionStyle);
            if (answer == MsgBoxResult::No) {
                EXPECT_TRUE(Everything(h) == before) << "No changed the designer";
            } else {
                EXPECT_EQ(h.state().DrawTool, ToolId::Circle);
                EXPECT_EQ(h.state().AnchorX, kWorkedEllipseCentre.X);
                EXPECT_EQ(h.state().VertexCount, 0);
                EXPECT_EQ(h.phaseButtons(), "11101");
            }
        }
    }
}

TEST_F(ReopenDesignerTest, CtrlVAsksItsOwnQuestion) {
    d.polygon({{100, 100}, {200, 120}});
    d.host.clipboardText = generateClipboardCode(workedEllipse()).text();
    d.host.msgBoxAnswers.push_back(MsgBoxResult::No);
    d.key('V', Shift::Ctrl);
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_EQ(d.host.msgBoxes[0].text, kPasteQuestion);
    EXPECT_EQ(d.host.msgBoxes[0].style, kQuestionStyle);
    EXPECT_EQ(d.state().VertexCount, 2);
}

// A file that cannot be read is said so, naming it, before any question:
// the designer, its canvas and the clipboard stay exactly as they were.
TEST_F(ReopenDesignerTest, AFileThatCannotBeOpenedSaysWhyAndChangesNothing) {
    std::string noEndSub = generateFormFile(workedPolygon(kWorkedTriangle)).text();
    noEndSub.resize(noEndSub.rfind("End Sub"));
    std::filesystem::create_directory(folder_.file("folder.frm"));
    // A pipe named by mistake must not hang the open waiting for a writer.
    ASSERT_EQ(mkfifo(folder_.file("pipe.frm").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {write("broken.frm", toCp936(noEndSub)), "Form_Load 过程没有结束（缺少 End Sub）"},
        {write("picture.frm", Encode(TestImage(), "BMP")), "这不是 Visual Basic 窗体文件"},
        {write("empty.frm", ""), "这不是 Visual Basic 窗体文件"},
        {folder_.file("missing.frm"), "文件不存在"},
        {folder_.file("folder.frm"), "这是文件夹，不是文件"},
        {folder_.file("pipe.frm"), "不是普通文件"},
    };
    d.closedPolygon({{150, 100}, {500, 140}, {320, 400}});
    d.host.clipboardText = "kept";
    const Everything before(d);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        d.host.msgBoxes.clear();
        d.form.openShapeFile(c.path);
        ASSERT_EQ(d.host.msgBoxes.size(), 1u) << "a question came before the file was read";
        const auto& box = d.host.msgBoxes[0];
        EXPECT_EQ(box.style, MsgBoxStyle::Critical);
        EXPECT_TRUE(box.text.starts_with("无法打开窗体文件：\n" + c.path + "\n\n原因：")) << box.text;
        EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
        EXPECT_TRUE(Everything(d) == before) << "the designer changed";
    }
}

TEST_F(ReopenDesignerTest, ClipboardTextThatIsNoShapeSaysSoAndChangesNothing) {
    d.closedPolygon(kWorkedTriangle);
    for (const char* text : {"", "some text from another program"}) {
        d.host.clipboardText = text;
        const Everything before(d);
        d.host.msgBoxes.clear();
        d.key('V', Shift::Ctrl);
        ASSERT_EQ(d.host.msgBoxes.size(), 1u);
        EXPECT_EQ(d.host.msgBoxes[0].style, MsgBoxStyle::Exclamation);
        EXPECT_TRUE(d.host.msgBoxes[0].text.starts_with("无法粘贴剪贴板中的图形代码。\n\n原因："))
            << d.host.msgBoxes[0].text;
        EXPECT_TRUE(Everything(d) == before);
    }
}

// Ctrl+V in an offset field pastes into the field, not a shape.
TEST_F(ReopenDesignerTest, CtrlVInAnOffsetFieldLeavesTheShape) {
    d.host.clipboardText = generateClipboardCode(workedEllipse()).text();
    d.form.Text1->SetFocus();
    d.key('V', Shift::Ctrl);
    EXPECT_FALSE(d.state().ShapeClosed);
    d.form.Check1->SetFocus();
    d.key('V', Shift::Ctrl);
    EXPECT_TRUE(d.state().ShapeClosed);
}

// Placed with offsets far from those it was written with, a vertex leaves
// the 32-bit range: said so, and nothing changes.
TEST_F(ReopenDesignerTest, AShapeThatCannotBePlacedChangesNothing) {
    std::string code = generateClipboardCode(workedPolygon(kWorkedTriangle)).text();
    code.replace(code.find("X = 290"), 7, "X = 2147483000");
    d.form.Text2->setText("1000");
    d.host.clipboardText = code;
    const Everything before(d);
    d.key('V', Shift::Ctrl);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("顶点 1 放到画布上后超出了坐标范围"), std::string::npos) << messages()[0];
    EXPECT_TRUE(Everything(d) == before);
}

// The picture is switched on when it loads, a relative name found beside
// the form file; one that does not load is said so, and the shape opens
// with the picture off.
TEST_F(ReopenDesignerTest, ThePictureNamedIsSwitchedOnWhenItLoads) {
    write("face.bmp", Encode(TestImage(), "BMP"));
    ShapeSnapshot s = workedPolygon(kWorkedTriangle);
    s.PicturePath = "face.bmp";
    const std::string beside = write("beside.frm", toCp936(generateFormFile(s).text()));
    d.form.openShapeFile(beside);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(d.form.Check1->Value(), 1);
    EXPECT_EQ(d.form.LoadDialog->FileName, "face.bmp") << "the name is kept as written, for the next Build";
    // Its red left half shows at the offsets (10, 10) under the toolbar.
    EXPECT_EQ(d.canvas().Point(12, 29 + 12), RGB(255, 0, 0));

    s.PicturePath = folder_.file("gone.bmp");
    const std::string missing = write("missing-picture.frm", toCp936(generateFormFile(s).text()));
    d.form.openShapeFile(missing);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].starts_with("图形已打开，但背景图片无法装入：\n" + s.PicturePath)) << messages()[0];
    EXPECT_TRUE(d.state().ShapeClosed);
    EXPECT_EQ(d.form.Check1->Value(), 0);
    EXPECT_EQ(d.form.LoadDialog->FileName, "");
    EXPECT_EQ(d.canvas().Point(12, 29 + 12), RGB(255, 255, 255));
}

// A polygon's form file without a colour line had no colour chosen: the
// canvas goes back to white, so that Build writes no colour either. An
// ellipse's file never says, and the colour stays.
TEST_F(ReopenDesignerTest, ColourFollowsWhatTheTextCanSay) {
    ShapeSnapshot red = workedPolygon(kWorkedTriangle);
    red.ColorChosen = true;
    red.BackRed = 255;
    d.form.openShapeFile(write("red.frm", toCp936(generateFormFile(red).text())));
    EXPECT_EQ(d.form.BackColor(), RGB(255, 0, 0));
    EXPECT_TRUE(d.state().ColorChosen);
    EXPECT_EQ(d.canvas().Point(600, 600), RGB(255, 0, 0));

    d.form.openShapeFile(write("ellipse.frm", ellipseFile()));
    EXPECT_EQ(d.form.BackColor(), RGB(255, 0, 0));
    EXPECT_TRUE(d.state().ColorChosen);

    d.form.openShapeFile(write("plain.frm", toCp936(generateFormFile(workedPolygon(kWorkedTriangle)).text())));
    EXPECT_EQ(d.form.BackColor(), RGB(255, 255, 255));
    EXPECT_FALSE(d.state().ColorChosen);
    EXPECT_EQ(d.canvas().Point(600, 600), RGB(255, 255, 255));
}

TEST_F(ReopenDesignerTest, ADropOpensTheFirstFileDropped) {
    const std::string ellipse = write("ellipse.frm", ellipseFile());
    const std::string triangle =
        write("triangle.frm", toCp936(generateFormFile(workedPolygon(kWorkedTriangle)).text()));
    d.form.dispatchOLEDragDrop({ellipse, triangle}, 0, 500, 400);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(d.state().DrawTool, ToolId::Circle);
    EXPECT_TRUE(d.state().ShapeClosed);
}

// The file named on the command line is opened by the start-up tick, which
// would otherwise reset it.
TEST(ReopenAtStartTest, AFileNamedBeforeTheStartUpTickOpensAfterIt) {
    TempFolder folder("framlet-reopen");
    const std::string file = folder.write("ellipse.frm", ellipseFile());
    DesignerHarness d(1024, 768, false);
    d.form.openShapeFile(file);
    EXPECT_FALSE(d.state().ShapeClosed);
    d.host.advance(1);
    EXPECT_TRUE(d.host.msgBoxes.empty());
    EXPECT_TRUE(d.state().ShapeClosed);
    EXPECT_EQ(d.state().DrawTool, ToolId::Circle);
    EXPECT_EQ(d.phaseButtons(), "11101");
    // The guide text went with the redraw: only the ellipse and its centre are black.
    EXPECT_EQ(countColour(d.canvas(), RGB(0, 0, 0), 100, 100, 200, 120), 0);
}

// A preview shows the old outline: opening a shape ends it first.
TEST_F(ReopenDesignerTest, OpeningDuringAPreviewEndsIt) {
    d.closedPolygon(kTriangle);
    d.key('C', Shift::Ctrl);
    clickPreviewButton(d);
    ASSERT_TRUE(d.form.windowRegion().has_value());
    d.form.openShapeFile(write("ellipse.frm", ellipseFile()));
    EXPECT_FALSE(d.state().Previewing);
    ASSERT_TRUE(d.form.windowRegion().has_value());
    EXPECT_EQ(*d.form.windowRegion(), wholeScreen(d));
    EXPECT_FALSE(restoreWindow(d) && restoreWindow(d)->loaded());
    EXPECT_EQ(d.state().DrawTool, ToolId::Circle);
}

}  // namespace
