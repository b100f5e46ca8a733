// The tool selectors, and what the tools may ask of the designer window.
#include "designer/EditHistory.h"
#include "designer/Form1.h"
#include "designer/MainToolbarButtons.h"
#include "platform/Numeric.h"
#include "tools/ArcOptionsDialog.h"

namespace framlet {

namespace {

// Maps a tool id to its index on Toolbar1. An id outside the four gives 0, and the callers hand
// the result to Buttons unchecked, so they must pass one of the four.
int toolButton(int32_t toolId) {
    switch (toolId) {
    case ToolId::Line: return MainButton::Line;
    case ToolId::FreeHand: return MainButton::FreeHand;
    case ToolId::Arc: return MainButton::Arc;
    case ToolId::Circle: return MainButton::Circle;
    default: return 0;
    }
}

// The group that pressToolButton and enableToolButtons walk; a tool added here needs its case in
// toolButton too.
constexpr int32_t kTools[] = {ToolId::Line, ToolId::FreeHand, ToolId::Arc, ToolId::Circle};

}  // namespace

void Form1::LineDraw() { tools_.byId(ToolId::Line).select(); }
void Form1::FreeDraw() { tools_.byId(ToolId::FreeHand).select(); }
void Form1::ArcDraw() { tools_.byId(ToolId::Arc).select(); }
void Form1::CircleDraw() {
    // A named object, so it lasts until the function returns and spans the whole of select().
    const TakeBackScope redoable(*history_, state);
    tools_.byId(ToolId::Circle).select();
}

// Works from the current arcOptions; the options dialog also calls this back.
void Form1::RLArrow() { tools_.arc().RLArrow(arcOptions); }

void Form1::Command1_Click() { tools_.arc().chooseDirection(1); }
void Form1::Command2_Click() { tools_.arc().chooseDirection(2); }
void Form1::Command3_Click() { showArcOptions(); }

void Form1::endArc() { tools_.arc().finishArc(); }

// The tool buttons form one group: exactly the current tool's shows pressed.
void Form1::pressToolButton(int32_t toolId) {
    // The others come up before the chosen one goes down: for Arc, the Line, FreeHand and Circle
    // buttons get 0, then Arc gets 1.
    for (int32_t other : kTools)
        if (other != toolId) Toolbar1->Buttons(toolButton(other)).setValue(0);
    Toolbar1->Buttons(toolButton(toolId)).setValue(1);
}

// Touches this one button, so releasing the current tool's leaves the group with none pressed.
void Form1::releaseToolButton(int32_t toolId) { Toolbar1->Buttons(toolButton(toolId)).setValue(0); }

void Form1::enableToolButtons(bool enabled) {
    for (int32_t tool : kTools) Toolbar1->Buttons(toolButton(tool)).setEnabled(enabled);
}

// These three need a finished outline: restoreWork passes ShapeClosed here, and placeShape passes
// true.
void Form1::enableOutputs(bool enabled) {
    for (int b : {MainButton::Preview, MainButton::Copy, MainButton::Build}) Toolbar1->Buttons(b).setEnabled(enabled);
}

void Form1::enableOK(bool enabled) { Toolbar1->Buttons(MainButton::Right).setEnabled(enabled); }
void Form1::enableCancel(bool enabled) { Toolbar1->Buttons(MainButton::Wrong).setEnabled(enabled); }

int Form1::ask(const std::string& question, int style) { return host().msgBox(question, style, ""); }

// The canvas's unit is the pixel, the controls' the twip.
void Form1::moveArcButton(int which, double left, double top) {
    // Any number other than 1 or 2 moves Command3.
    CommandButton* button = which == 1 ? Command1 : which == 2 ? Command2 : Command3;
    const ScreenMetrics screen = host().screen();
    // Rounded after scaling: at 15 twips per pixel, 10.5 pixels become 157.5 twips before
    // nearest() makes them whole.
    button->Move(nearest(left * screen.twipsPerPixelX), nearest(top * screen.twipsPerPixelY));
}

void Form1::showArcButtons(bool visible) {
    for (CommandButton* b : {Command1, Command2, Command3}) {
        b->setVisible(visible);
        if (visible) b->ZOrderTop();
    }
}

void Form1::showArcOptions() {
    // Made at the first opening and kept; arcOptionsDialog_ owns the dialog, and Form3 merely
    // points to it.
    if (!arcOptionsDialog_) {
        arcOptionsDialog_ = std::make_unique<ArcOptionsDialog>(host(), arcOptions, [this] { RLArrow(); });
        Form3 = arcOptionsDialog_.get();
    }
    // Each opening loads the dialog afresh from its design state.
    Form3->Show(true);
}

}  // namespace framlet
