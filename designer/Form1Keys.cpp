// The shell: toolbar clicks, the keyboard table, the canvas click and quitting.
#include "designer/Form1.h"
#include "designer/MainToolbarButtons.h"
#include "platform/Host.h"

namespace framlet {

void Form1::Toolbar1_ButtonClick(ToolbarButton& button) { runToolbarAction(button.Image()); }

void Form1::Toolbar2_ButtonClick(ToolbarButton& button) {
    const std::string& key = button.Image();
    if (key == "Color" || key == "Help" || key == "Exit") runToolbarAction(key);
}

// By image key, not index: the keys are unique, so at most one action runs.
void Form1::runToolbarAction(const std::string& key) {
    if (key == "Open") {
        OpenPicture();
    } else if (key == "Preview") {
        state.Previewing = true;
        PreviewForm();
    } else if (key == "Copy") {
        CopyInClipBoard();
    } else if (key == "Build") {
        BuildCode();
    } else if (key == "Line") {
        LineDraw();
    } else if (key == "FreeHand") {
        FreeDraw();
    } else if (key == "Arc") {
        ArcDraw();
    } else if (key == "Circle") {
        CircleDraw();
    } else if (key == "Right") {
        DrawOK();
    } else if (key == "Wrong") {
        Wrong();
    } else if (key == "Color") {
        SelectColor();
    } else if (key == "Help") {
        ShowHelp();
    } else if (key == "Exit") {
        Exit_App();
    }
    afterInput();
}

// Modifier rules: "Ctrl" and "Alt" mean exactly that bit set; the tool
// letters, Esc, Enter, F1 and F5 ignore modifiers. Key preview brings the
// letters typed into the offset fields here as well. No key checks whether
// its toolbar button is enabled.
void Form1::Form_KeyDown(int& keyCode, int shift) {
    if (editingKeyDown(keyCode, shift)) return;
    const bool ctrl = shift == Shift::Ctrl;
    switch (keyCode) {
    case Key::Escape:
        // A running preview always ends first: after Ctrl+Z or Ctrl+P on an
        // open shape the rule below would discard the shape and leave the
        // window clipped.
        if (previewRunning()) {
            Form2->Unload();
            state.Previewing = false;
            ReturnForm();
        } else if (!state.ShapeClosed && !Toolbar1->Buttons(MainButton::Preview).Enabled()) {
            Wrong();
        } else {
            if (Form2) Form2->Unload();
            state.Previewing = false;
            ReturnForm();
        }
        break;
    case Key::Return:
        if (!state.ShapeClosed) {
            DrawOK();
        } else if (!state.Previewing) {
            state.Previewing = true;
            PreviewForm();
        }
        break;
    // A closed shape keeps its tool, as the disabled tool buttons do.
    case 'A': if (!state.ShapeClosed) ArcDraw(); break;
    case 'E': if (!state.ShapeClosed) CircleDraw(); break;
    case 'F': if (!state.ShapeClosed) FreeDraw(); break;
    case 'L': if (!state.ShapeClosed) LineDraw(); break;
    // A T typed into an offset field stays there.
    case 'T': if (focused() != Text1 && focused() != Text2) TracePicture(); break;
    case 'Z': if (ctrl) Wrong(); break;
    case 'O': if (ctrl) OpenPicture(); break;
    case 'C':
        if (ctrl) CopyInClipBoard();
        else SelectColor();
        break;
    case 'B': if (ctrl) BuildCode(); break;
    // In an offset field Ctrl+V pastes into the field.
    case 'V': if (ctrl && focused() != Text1 && focused() != Text2) PasteFromClipBoard(); break;
    case 'X': if (ctrl) Exit_App(); break;
    case 'P': if (ctrl) PreviewForm(); break;  // Previewing is left as it is
    case Key::F1: ShowHelp(); break;
    case Key::F4: if (shift == Shift::Alt) Exit_App(); break;
    case Key::F5: Refurbish(); break;
    default: break;
    }
    afterInput();
}

// Keys typed after a click on the canvas no longer go into the offset fields.
void Form1::Form_Click() { Check1->SetFocus(); }

void Form1::Exit_App() {
    if (state.ShapeClosed && !state.Exported) {
        const int answer = host().msgBox("是否放弃当前作业退出？", MsgBoxStyle::YesNo + MsgBoxStyle::Question, "");
        if (answer != MsgBoxResult::Yes) return;
    }
    discardRecovery();
    host().endProgram();
}

}  // namespace framlet
