// Vertex editing of a closed polygon with key V: handles on the vertices,
// dragging one, putting one in with a double-click on an edge, taking one
// out with Delete or a right click, and how V, Esc and Enter end it.
#include <gtest/gtest.h>

#include "support/EditingSteps.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kWhite = RGB(255, 255, 255);

struct VertexEditingTest : ::testing::Test {
    DesignerHarness d{1024, 768};
    DesignerState& s = d.state();
    const std::vector<POINTAPI> square{{200, 200}, {400, 200}, {400, 400}, {200, 400}};
    void SetUp() override { d.closedPolygon(square); }
    void beginEditing() {
        d.key('V');
        ASSERT_TRUE(d.form.vertexEditor().active());
    }
};

}  // namespace

TEST_F(VertexEditingTest, VDrawsAHandleOnEveryVertexAndVAgainTakesThemAway) {
    ASSERT_TRUE(s.ShapeClosed);
    beginEditing();
    // A 7 x 7 square outline about each vertex, the edges flipping it where they cross.
    EXPECT_EQ(d.canvas().Point(197, 203), kBlack);
    EXPECT_EQ(d.canvas().Point(203, 197), kBlack);
    EXPECT_EQ(d.canvas().Point(197, 197), kBlack);
    EXPECT_EQ(d.canvas().Point(201, 201), kWhite) << "inside the handle";
    EXPECT_TRUE(showsItsFullRedraw(d, "editing-begun"));
    d.key('V');
    EXPECT_FALSE(d.form.vertexEditor().active());
    EXPECT_EQ(d.canvas().Point(197, 203), kWhite);
    EXPECT_TRUE(showsItsFullRedraw(d, "editing-ended"));
    EXPECT_EQ(outlineOf(s), square);
}

TEST_F(VertexEditingTest, EscAndEnterOnlyEndEditing) {
    for (int key : {Key::Escape, Key::Return}) {
        SCOPED_TRACE(key);
        beginEditing();
        d.form.calls.clear();
        d.key(key);
        EXPECT_FALSE(d.form.vertexEditor().active());
        // Esc would otherwise end a preview that is not running, Enter start one.
        for (const std::string& call : d.form.calls) {
            EXPECT_NE(call, "PreviewForm");
            EXPECT_NE(call, "ReturnForm");
            EXPECT_NE(call, "Wrong");
        }
        EXPECT_FALSE(s.Previewing);
        EXPECT_TRUE(s.ShapeClosed);
        EXPECT_TRUE(showsItsFullRedraw(d, "editing-key-ended"));
    }
    // Out of editing, Enter previews as always.
    d.key(Key::Return);
    EXPECT_TRUE(s.Previewing);
}

TEST_F(VertexEditingTest, NothingToEditSaysSoInTheReadout) {
    DesignerHarness open{1024, 768};
    open.polygon({{100, 100}, {200, 100}, {200, 200}});
    open.key('V');
    EXPECT_FALSE(open.form.vertexEditor().active());
    EXPECT_EQ(open.form.readoutLabel().Caption(), "图形未闭合");

    DesignerHarness ellipse{1024, 768};
    ellipse.key('E');
    ellipse.moveAndClick(300, 300);
    ellipse.move(360, 340);
    ellipse.moveAndClick(360, 340);
    ASSERT_TRUE(ellipse.state().ShapeClosed);
    const Image before = ellipse.pixels();
    ellipse.key('V');
    EXPECT_FALSE(ellipse.form.vertexEditor().active());
    EXPECT_EQ(ellipse.form.readoutLabel().Caption(), "椭圆无顶点");
    EXPECT_EQ(ellipse.pixels(), before) << "nothing is drawn";
}

// Each case drags one vertex; the canvas is then what a full redraw with
// the handles draws. Vertex 0 carries the redraw's extra dot.
TEST_F(VertexEditingTest, DraggingAHandleMovesItsVertexAndTheTwoEdgesAtIt) {
    struct Case {
        int index;
        POINTAPI to;
    };
    const Case cases[] = {{0, {150, 170}}, {1, {451, 260}}, {2, {402, 399}}, {3, {260, 300}}, {0, {200, 200}}};
    std::vector<POINTAPI> expected = square;
    beginEditing();
    s.Exported = true;
    s.StrokeStarts = {0, 2};
    s.StrokeCount = 2;
    s.ArcBaseCount = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const POINTAPI from = expected[static_cast<size_t>(c.index)];
        // Grabbed off its centre: the handle reaches 3 pixels each way.
        dragVertex(d, {from.X + 2, from.Y - 3}, c.to);
        expected[static_cast<size_t>(c.index)] = c.to;
        EXPECT_EQ(outlineOf(s), expected);
        EXPECT_TRUE(showsItsFullRedraw(d, "editing-drag"));
    }
    EXPECT_FALSE(s.Exported) << "an edit marks the work unexported";
    EXPECT_EQ(s.StrokeCount, 0);
    EXPECT_TRUE(s.StrokeStarts.empty());
    EXPECT_EQ(s.ArcBaseCount, 0);
    d.key('V');
    EXPECT_TRUE(showsItsFullRedraw(d, "editing-drag-ended"));
}

TEST_F(VertexEditingTest, APressBesideEveryHandleDragsNothing) {
    beginEditing();
    dragVertex(d, {300, 300}, {350, 350});
    dragVertex(d, {204, 200}, {250, 250});
    EXPECT_EQ(outlineOf(s), square);
}

// Where handles overlap the vertex placed last is taken: a press at
// (301, 300) is on the handles of vertices 1 (299, 300) and 3 (302, 301).
TEST_F(VertexEditingTest, OverlappingHandlesGiveTheLastPlacedVertex) {
    DesignerHarness t{1024, 768};
    t.closedPolygon({{100, 100}, {299, 300}, {500, 100}, {302, 301}, {300, 500}});
    t.key('V');
    dragVertex(t, {301, 300}, {320, 600});
    EXPECT_EQ(t.state().Vertices[3], (POINTAPI{320, 600}));
    EXPECT_EQ(t.state().Vertices[1], (POINTAPI{299, 300}));
    EXPECT_TRUE(showsItsFullRedraw(t, "editing-overlap"));
}

TEST_F(VertexEditingTest, ADoubleClickOnAnEdgePutsAVertexInThere) {
    beginEditing();
    // On the closing edge from (200, 400) to (200, 200), a pixel off it.
    d.move(201, 300);
    d.doubleClick(201, 300);
    EXPECT_EQ(outlineOf(s), (std::vector<POINTAPI>{{200, 200}, {400, 200}, {400, 400}, {200, 400}, {201, 300}}));
    EXPECT_TRUE(showsItsFullRedraw(d, "editing-insert-closing"));
    d.move(300, 199);
    d.doubleClick(300, 199);
    EXPECT_EQ(s.VertexCount, 6);
    EXPECT_EQ(s.Vertices[1], (POINTAPI{300, 199}));
    EXPECT_TRUE(showsItsFullRedraw(d, "editing-insert"));
    EXPECT_FALSE(s.ShapeClosed == false) << "the shape stays closed";
    // A right double-click is two right clicks: nothing goes in.
    d.move(300, 401);
    d.click(300, 401, Button::Right);
    d.form.dispatchDblClick();
    d.release(300, 401, Button::Right);
    EXPECT_EQ(s.VertexCount, 6);
    // Away from every edge, or on a handle: nothing.
    d.move(300, 300);
    d.doubleClick(300, 300);
    d.move(400, 401);
    d.doubleClick(400, 401);
    EXPECT_EQ(s.VertexCount, 6);
    // The new vertex drags like the others.
    dragVertex(d, {300, 199}, {300, 150});
    EXPECT_EQ(s.Vertices[1], (POINTAPI{300, 150}));
    EXPECT_TRUE(showsItsFullRedraw(d, "editing-insert-drag"));
}

TEST_F(VertexEditingTest, DeleteOrARightClickTakesOutTheVertexUnderThePointerWhileThreeRemain) {
    DesignerHarness t{1024, 768};
    t.closedPolygon({{100, 100}, {300, 100}, {400, 250}, {300, 400}, {100, 400}});
    t.key('V');
    t.move(101, 99);
    t.key(Key::Delete);
    EXPECT_EQ(outlineOf(t.state()), (std::vector<POINTAPI>{{300, 100}, {400, 250}, {300, 400}, {100, 400}}));
    EXPECT_TRUE(showsItsFullRedraw(t, "editing-delete-first"));
    t.move(500, 500);
    t.key(Key::Delete);
    EXPECT_EQ(t.state().VertexCount, 4) << "no handle under the pointer";
    t.move(400, 250);
    t.click(400, 250, Button::Right);
    EXPECT_EQ(outlineOf(t.state()), (std::vector<POINTAPI>{{300, 100}, {300, 400}, {100, 400}}));
    EXPECT_TRUE(showsItsFullRedraw(t, "editing-delete-right"));
    t.move(300, 400);
    t.key(Key::Delete);
    t.click(300, 400, Button::Right);
    EXPECT_EQ(t.state().VertexCount, 3) << "three vertices always stay";
    EXPECT_TRUE(t.state().ShapeClosed);
}

TEST_F(VertexEditingTest, CtrlZTakesBackEditsOneByOneAndCtrlYMakesThemAgain) {
    beginEditing();
    dragVertex(d, {400, 400}, {450, 450});
    d.move(300, 200);
    d.doubleClick(300, 200);
    const std::vector<POINTAPI> edited = outlineOf(s);
    d.key('Z', Shift::Ctrl);
    EXPECT_EQ(outlineOf(s), (std::vector<POINTAPI>{{200, 200}, {400, 200}, {450, 450}, {200, 400}}));
    EXPECT_TRUE(showsItsFullRedraw(d, "editing-undo-insert"));
    d.key('Z', Shift::Ctrl);
    EXPECT_EQ(outlineOf(s), square);
    EXPECT_TRUE(showsItsFullRedraw(d, "editing-undo-move"));
    // Nothing left to take back: the shape stays, and the readout says so.
    d.key('Z', Shift::Ctrl);
    EXPECT_TRUE(s.ShapeClosed);
    EXPECT_EQ(outlineOf(s), square);
    EXPECT_EQ(d.form.readoutLabel().Caption(), "无可撤销的编辑");
    redo(d);
    d.key('Z', Shift::Ctrl | Shift::ShiftKey);
    EXPECT_EQ(outlineOf(s), edited);
    EXPECT_TRUE(showsItsFullRedraw(d, "editing-redo"));
    // A new edit: nothing left to redo.
    d.key('Z', Shift::Ctrl);
    dragVertex(d, {200, 200}, {180, 180});
    const std::vector<POINTAPI> now = outlineOf(s);
    redo(d);
    EXPECT_EQ(outlineOf(s), now);
}

TEST_F(VertexEditingTest, TheOutputsUseTheEditedOutlineAndPreviewEndsEditing) {
    beginEditing();
    dragVertex(d, {400, 400}, {500, 420});
    d.form.calls.clear();
    d.form.Toolbar1->click(MainButton::Preview);
    EXPECT_FALSE(d.form.vertexEditor().active()) << "no handles inside the preview";
    ASSERT_TRUE(d.form.windowRegion().has_value());
    EXPECT_TRUE(d.form.windowRegion()->contains(480, 410)) << "the moved corner is inside the preview's shape";
    EXPECT_FALSE(d.form.windowRegion()->contains(399, 399 + 15));
    d.key(Key::Escape);
    EXPECT_FALSE(d.form.previewRunning());
    d.key('V');
    EXPECT_TRUE(d.form.vertexEditor().active());
    EXPECT_TRUE(showsItsFullRedraw(d, "editing-after-preview"));
}

// Cancel while editing discards the shape and editing with it.
TEST_F(VertexEditingTest, CancelEndsEditingWithTheShape) {
    beginEditing();
    d.form.Toolbar1->click(MainButton::Wrong);
    EXPECT_FALSE(d.form.vertexEditor().active());
    EXPECT_EQ(s.VertexCount, 0);
    EXPECT_TRUE(showsItsFullRedraw(d, "editing-cancelled"));
    d.key('V');
    EXPECT_FALSE(d.form.vertexEditor().active());
}

// While editing the tools get no input: FreeHand's presses push no marks,
// and the Line tool records no press.
TEST_F(VertexEditingTest, TheToolsSeeNoInputWhileEditing) {
    d.key('F');  // a closed shape keeps its tool
    EXPECT_EQ(s.DrawTool, ToolId::Line);
    beginEditing();
    const int32_t pressX = s.PressX;
    d.click(600, 600);
    d.click(650, 600, Button::Right);
    EXPECT_EQ(s.PressX, pressX);
    EXPECT_EQ(outlineOf(s), square);
}
