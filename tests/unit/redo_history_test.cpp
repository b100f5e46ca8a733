// Redo (Ctrl+Y, Ctrl+Shift+Z) takes back an undo: the vertex a Line right
// click removed, a FreeHand stroke, an arc, a discarded shape. New drawing
// leaves nothing to redo, and what is kept is one copy of what was removed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/EditingSteps.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

struct RedoTest : ::testing::Test {
    DesignerHarness d{1024, 768};
    DesignerState& s = d.state();
    void stroke(const std::vector<POINTAPI>& points) {
        d.press(static_cast<float>(points[0].X), static_cast<float>(points[0].Y));
        for (const POINTAPI& p : points) d.move(static_cast<float>(p.X), static_cast<float>(p.Y), Button::Left);
        d.release(static_cast<float>(points.back().X), static_cast<float>(points.back().Y));
    }
    // The fields a redo must give back exactly as they were.
    static std::string fieldsOf(const DesignerState& s) {
        std::ostringstream o;
        o << s.VertexCount << " " << s.Vertices.size() << " closed " << s.ShapeClosed << " tool " << s.DrawTool
          << " anchor " << s.AnchorX << "," << s.AnchorY << " pointer " << s.PointerX << "," << s.PointerY << " band "
          << s.RubberBandOn << s.RubberBandErased << " arc " << s.ArcState << " " << s.ArcCenterX << ","
          << s.ArcCenterY << " " << s.ArcX << "," << s.ArcY << " " << s.ArcDirection << " " << s.ArcBaseCount
          << " strokes " << s.StrokeCount;
        for (size_t i = 0; i < s.Vertices.size(); ++i) o << " " << s.Vertices[i].X << "," << s.Vertices[i].Y;
        return o.str();
    }
};

}  // namespace

TEST_F(RedoTest, ALineRightClickIsTakenBackVertexByVertex) {
    d.polygon({{100, 100}, {200, 120}, {220, 220}, {120, 240}});
    d.move(300, 300);
    const std::string full = fieldsOf(s);
    const std::string buttons = d.phaseButtons();
    d.click(300, 300, Button::Right);
    const std::string three = fieldsOf(s);
    d.click(300, 300, Button::Right);
    ASSERT_EQ(s.VertexCount, 2);
    EXPECT_EQ(d.phaseButtons(), "00001");
    redo(d);
    EXPECT_EQ(fieldsOf(s), three);
    EXPECT_TRUE(showsItsFullRedraw(d, "redo-line-one"));
    d.key('Z', Shift::Ctrl | Shift::ShiftKey);
    EXPECT_EQ(fieldsOf(s), full);
    EXPECT_EQ(d.phaseButtons(), buttons);
    EXPECT_TRUE(showsItsFullRedraw(d, "redo-line-two"));
    // The band follows the pointer from the restored last vertex.
    d.move(310, 330);
    EXPECT_TRUE(showsItsFullRedraw(d, "redo-line-band"));
    redo(d);
    EXPECT_EQ(s.VertexCount, 4) << "nothing more to redo";
    // The pointer moving on between the undo and the redo changes nothing.
    d.click(310, 330, Button::Right);
    d.move(500, 500);
    d.move(520, 510);
    redo(d);
    EXPECT_EQ(s.VertexCount, 4);
    d.move(530, 510);
    EXPECT_TRUE(showsItsFullRedraw(d, "redo-line-moved"));
}

TEST_F(RedoTest, AFreeHandStrokeComesBackWholeAndGoesAgainWithTheNextRightClick) {
    d.key('F');
    stroke({{100, 100}, {110, 105}, {120, 112}});
    stroke({{300, 300}, {310, 301}, {320, 305}, {330, 311}});
    d.click(400, 400, Button::Right);
    ASSERT_EQ(s.VertexCount, 3);
    redo(d);
    EXPECT_EQ(s.VertexCount, 7);
    EXPECT_EQ(s.Vertices[6], (POINTAPI{330, 311}));
    EXPECT_TRUE(showsItsFullRedraw(d, "redo-freehand"));
    // The marks are as before the right click: the next one takes the same stroke.
    d.click(400, 400, Button::Right);
    EXPECT_EQ(s.VertexCount, 3);
    d.click(400, 400, Button::Right);
    EXPECT_EQ(s.VertexCount, 0);
    redo(d);
    redo(d);
    EXPECT_EQ(s.VertexCount, 7);
    EXPECT_EQ(d.phaseButtons(), "00011");
}

// Taking back a million-vertex stroke keeps the stroke once, not once per
// vertex or per redo step.
TEST_F(RedoTest, TheHistoryHoldsOneCopyOfWhatWasTakenBack) {
    d.key('F');
    stroke({{10, 100}, {11, 100}});
    d.press(50, 300);
    constexpr int kMoves = 200000;
    for (int i = 0; i < kMoves; ++i) d.move(static_cast<float>(50 + i % 400), static_cast<float>(300 + (i / 400) % 300), Button::Left);
    d.release(50, 300);
    ASSERT_EQ(s.VertexCount, kMoves + 2);
    d.click(700, 700, Button::Right);
    ASSERT_EQ(s.VertexCount, 2);
    EXPECT_LE(d.form.editHistory().heldVertices(), static_cast<size_t>(kMoves) + 2);
    EXPECT_GE(d.form.editHistory().heldVertices(), static_cast<size_t>(kMoves));
    redo(d);
    EXPECT_EQ(s.VertexCount, kMoves + 2);
    EXPECT_EQ(d.form.editHistory().heldVertices(), 0u);
}

TEST_F(RedoTest, ADiscardedShapeComesBackClosedWithItsButtons) {
    d.closedPolygon({{100, 100}, {300, 100}, {300, 300}});
    const std::string closed = fieldsOf(s);
    ASSERT_EQ(d.phaseButtons(), "11101");
    d.key('Z', Shift::Ctrl);
    ASSERT_EQ(s.VertexCount, 0);
    EXPECT_EQ(d.phaseButtons(), "00000");
    redo(d);
    EXPECT_EQ(fieldsOf(s), closed);
    EXPECT_EQ(d.phaseButtons(), "11101");
    EXPECT_EQ(d.toolButtonsEnabled(), "0000");
    EXPECT_TRUE(showsItsFullRedraw(d, "redo-discard"));
    // Cancel and Esc discard alike.
    d.form.Toolbar1->click(MainButton::Wrong);
    redo(d);
    EXPECT_EQ(fieldsOf(s), closed);
    DesignerHarness open{1024, 768};
    open.polygon({{100, 100}, {300, 100}});
    const std::string two = fieldsOf(open.state());
    open.key(Key::Escape);
    redo(open);
    EXPECT_EQ(fieldsOf(open.state()), two);
    EXPECT_EQ(open.phaseButtons(), "00001");
}

// The Circle tool's discard, after its question, restores the polygon with
// the tool it was drawn with.
TEST_F(RedoTest, ThePolygonTheCircleToolDiscardedComesBackWithItsTool) {
    d.key('F');
    stroke({{100, 100}, {150, 120}, {160, 190}, {90, 200}});
    const std::string drawn = fieldsOf(s);
    d.host.msgBoxAnswers.push_back(MsgBoxResult::Yes);
    d.key('E');
    ASSERT_EQ(s.DrawTool, ToolId::Circle);
    redo(d);
    EXPECT_EQ(fieldsOf(s), drawn);
    EXPECT_EQ(d.toolButtonsPressed(), "0100");
    EXPECT_EQ(d.phaseButtons(), "00011");
    EXPECT_TRUE(showsItsFullRedraw(d, "redo-circle-discard"));
}

TEST_F(RedoTest, AnArcTakenBackSweepsOnWhereItStopped) {
    d.polygon({{100, 100}, {200, 100}});
    d.key('A');
    d.click(400, 400);
    d.click(450, 400);
    d.form.Command1->press();
    for (int i = 0; i < 6; ++i) d.move(700, 700, Button::Left);
    const std::string swept = fieldsOf(s);
    d.press(700, 700, Button::Right);
    d.release(700, 700, Button::Right);
    ASSERT_EQ(s.VertexCount, 2);
    redo(d);
    EXPECT_EQ(fieldsOf(s), swept);
    d.move(700, 700, Button::Left);
    EXPECT_EQ(s.VertexCount, 9) << "the next move is the next step";
}

TEST_F(RedoTest, NewDrawingLeavesNothingToRedo) {
    d.polygon({{100, 100}, {200, 120}, {220, 220}});
    d.click(300, 300, Button::Right);
    d.moveAndClick(500, 500);
    const std::string now = fieldsOf(s);
    redo(d);
    EXPECT_EQ(fieldsOf(s), now);
    EXPECT_FALSE(d.form.editHistory().canRedo());
    // A shape reopened meanwhile is not the one the undo was made on either.
    d.key('Z', Shift::Ctrl);
    d.closedPolygon({{100, 100}, {300, 100}, {300, 300}});
    const std::string other = fieldsOf(s);
    redo(d);
    EXPECT_EQ(fieldsOf(s), other);
}

// Without the new keys nothing is kept that changes what the tools do: a
// right click and Ctrl+Z act exactly as before.
TEST_F(RedoTest, UndoItselfIsUnchanged) {
    d.polygon({{100, 100}, {200, 120}, {220, 220}});
    d.click(300, 300, Button::Right);
    EXPECT_EQ(s.VertexCount, 2);
    EXPECT_EQ(s.Vertices.size(), 3u) << "the Line tool's undo keeps the spare element";
    EXPECT_EQ(d.phaseButtons(), "00001");
}
