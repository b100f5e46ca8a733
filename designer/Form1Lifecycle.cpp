// Start-up, and the shape's lifecycle: discard, close, double-click, colours.
#include <utility>

#include "designer/EditHistory.h"
#include "designer/Form1.h"
#include "designer/MainToolbarButtons.h"

namespace framlet {

namespace {
constexpr Color kHintRed = RGB(180, 20, 20);
constexpr Color kBlack = RGB(0, 0, 0);
}  // namespace

void Form1::Form_Load() {
    // Every incremental figure relies on drawing it twice to remove it.
    canvas().DrawMode = DrawMode::NotXorPen;
    const ScreenMetrics screen = host().screen();
    const float widthPixels = static_cast<float>(static_cast<double>(screen.widthTwips) / screen.twipsPerPixelX);
    if (widthPixels >= 800) {
        state.CanvasTop = 29;
        return;
    }
    // Narrow screens: the buttons from "Color" on move to a second row.
    state.CanvasTop = 52;
    Toolbar2->setVisible(true);
    Toolbar1->Buttons(MainButton::Color).setVisible(false);
    Toolbar1->Buttons(MainButton::Help).setVisible(false);
    Toolbar1->Buttons(MainButton::Exit).setVisible(false);
    Picture4->setVisible(false);
}

void Form1::printAt(double x, double y, const std::string& text, bool endLine) {
    canvas().CurrentX = x;
    canvas().CurrentY = y;
    canvas().Print(text, endLine);
}

// The red line that ends both guides on the canvas.
void Form1::printRefreshHint() {
    setForeColor(kHintRed);
    printAt(250, 300, "按[F5]进行刷新");
    setForeColor(kBlack);
}

void Form1::Timer1_Timer() {
    state.ArcSides = 0;
    state.ArcCenterX = kNoCentre;
    state.resizeVertices(0, false);
    Timer1->setEnabled(false);
    state.VertexCount = 0;
    state.RubberBandOn = false;
    state.RubberBandErased = true;
    state.ShapeClosed = false;
    state.DrawTool = ToolId::Line;
    state.Exported = false;
    state.Previewing = false;
    state.ColorChosen = false;
    pressToolButton(ToolId::Line);
    state.ArcDirection = 0;
    // The guide text in the window's design fore colour, the last line in red.
    printAt(100, 100, "画完图形后可双击鼠标左键或工具栏上的“红钩”将图形闭合后，");
    printAt(100, 150, "可用工具栏上的“预览”对定义好的窗体进行预览，也可用“复制”");
    printAt(100, 200, "将生成定义好窗体的代码放入剪粘板中，或用“生成窗体文件”生");
    printAt(100, 250, "成 VB 代码。");
    printRefreshHint();
    canvasChanged();
    started_ = true;
    // A file named on the command line opens over the guide.
    if (!openAfterStart_.empty()) openFile(std::exchange(openAfterStart_, std::string()));
    if (std::exchange(offerAfterStart_, false)) offerRecoveredWork();
}

void Form1::Wrong() {
    const TakeBackScope redoable(*history_, state);
    state.resizeVertices(1, false);
    enableCancel(false);
    enableOK(false);
    enableOutputs(false);
    enableToolButtons(true);
    state.ArcCenterX = kNoCentre;
    state.ArcState = 0;
    state.VertexCount = 0;
    state.RubberBandErased = true;
    state.RubberBandOn = false;
    state.ShapeClosed = false;
    activeTool().shapeDiscarded();
    Refurbish();
}

void Form1::DrawOK() {
    if (state.VertexCount < 3) return;
    Canvas& c = canvas();
    activeTool().beforeClose();
    const POINTAPI& first = state.Vertices[0];
    const POINTAPI& last = state.lastVertex();
    c.Line(first.X, first.Y, last.X, last.Y);
    state.RubberBandErased = true;
    state.RubberBandOn = false;
    state.ShapeClosed = true;

    enableOK(false);
    enableOutputs(true);
    enableToolButtons(false);

    // Pointer lines from under "Preview", "Copy" and "Build" down to their hints.
    c.Line(105, 10, 105, 200);
    c.Line(136, 10, 136, 150);
    c.Line(164, 10, 164, 100);
    printAt(95, 210, "按此键可进行预览", false);
    setForeColor(kHintRed);
    c.Print("按 [Esc] 键可取消预览");
    setForeColor(kBlack);
    printAt(126, 160, "按此键可复制代码入剪粘板");
    printAt(154, 110, "按此键可生成 VB 窗体文件");
    printRefreshHint();
    canvasChanged();
}

void Form1::Form_DblClick() {
    if (editingDoubleClick()) return;
    if (!state.LeftPressed) return;  // the last press was the right button
    if (state.ShapeClosed) return;
    activeTool().doubleClick();
}

void Form1::GetColors() {
    // Integer division truncating toward zero, on the colour as a signed value.
    const int32_t v = static_cast<int32_t>(BackColor());
    state.BackBlue = v / 65536;
    state.BackGreen = (v - state.BackBlue * 65536) / 256;
    state.BackRed = v - state.BackBlue * 65536 - state.BackGreen * 256;
}

}  // namespace framlet
