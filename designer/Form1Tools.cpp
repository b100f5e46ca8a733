// The tool selectors reached by the tool buttons and the tool letters.
#include "designer/Form1.h"
#include "designer/MainToolbarButtons.h"

namespace framlet {

void Form1::LineDraw() { lineTool_.LineDraw(); }

void Form1::FreeDraw() {
    state.DrawTool = Tool::FreeHand;
    Toolbar1->Buttons(MainButton::Line).setValue(0);
    Toolbar1->Buttons(MainButton::Arc).setValue(0);
    Toolbar1->Buttons(MainButton::Circle).setValue(0);
    Toolbar1->Buttons(MainButton::FreeHand).setValue(1);
    if (state.ArcCenterX != kNoCentre) state.commitPendingPoint();
    state.ArcState = 0;
    // Leaves the pen on the last vertex, where the next stroke begins.
    Refurbish();
}

void Form1::ArcDraw() {
    state.DrawTool = Tool::Arc;
    Toolbar1->Buttons(MainButton::Line).setValue(0);
    Toolbar1->Buttons(MainButton::FreeHand).setValue(0);
    Toolbar1->Buttons(MainButton::Circle).setValue(0);
    Toolbar1->Buttons(MainButton::Arc).setValue(1);
    // An arc under way goes on: its state, centre and options stay.
    if (state.VertexCount > 1) {
        state.AnchorX = state.lastVertex().X;
        state.AnchorY = state.lastVertex().Y;
    }
    Refurbish();
}

void Form1::CircleDraw() {
    auto select = [this] {
        Toolbar1->Buttons(MainButton::Line).setValue(0);
        Toolbar1->Buttons(MainButton::FreeHand).setValue(0);
        Toolbar1->Buttons(MainButton::Arc).setValue(0);
        Toolbar1->Buttons(MainButton::Circle).setValue(1);
    };
    if (state.VertexCount <= 0) {
        select();
        state.ArcState = 0;
        state.DrawTool = Tool::Circle;
        state.AnchorX = kNoCentre;
        state.AnchorY = 0;
        return;
    }
    const int answer = host().msgBox("是否放弃当前选择而选取画椭圆窗体！",
                                     MsgBoxStyle::YesNoCancel + MsgBoxStyle::Question, "");
    if (answer != MsgBoxResult::Yes) {
        // The previous tool stays; only the button pressed by the click comes up.
        Toolbar1->Buttons(MainButton::Circle).setValue(0);
        return;
    }
    Toolbar1->Buttons(MainButton::Right).setEnabled(false);
    Toolbar1->Buttons(MainButton::Wrong).setEnabled(false);
    select();
    state.ArcCenterX = kNoCentre;
    state.ArcState = 0;
    state.DrawTool = Tool::Circle;
    state.AnchorX = kNoCentre;
    state.AnchorY = 0;
    state.VertexCount = 0;
    state.resizeVertices(0, false);
    Refurbish();
}

}  // namespace framlet
