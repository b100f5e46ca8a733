#pragma once
// The designer window: a maximised, borderless canvas with the main toolbar
// (and on narrow screens a second row), holding the one DesignerState of the
// run. Its procedures take no arguments and work on that state and on the
// window's controls; they are split over several sources by concern.
//
// The control names are the window's historic design names:
//   Command1, Command2, Command3  the Arc tool's buttons on the canvas:
//                                 clockwise, counter-clockwise, more settings
//   Picture1                      hidden; holds the loaded background picture
//   Picture2, Picture3            the boxes of the "Y" and "X" offset letters
//   Picture4, Picture5            the pointer readout's box, first / second row
//   Text1 / UpDown1               picture Y offset (from CanvasTop) and its spinner
//   Text2 / UpDown2               picture X offset and its spinner
//   Check1, Check2                picture switch, grid switch
//   toolbar "Right" / "Wrong"     OK (close the shape) / Cancel (discard it)
//   Form2, Form3                  the preview's restore window, the arc options dialog
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state/DesignerState.h"
#include "output/shared/OutlinePlacement.h"
#include "output/vb/ReopenedShape.h"
#include "platform/Form.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/SpinButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "platform/controls/Toolbar.h"
#include "tools/ArcOptions.h"
#include "tools/ToolContext.h"
#include "tools/ToolRegistry.h"

namespace framlet {

class ArcOptionsDialog;
class Demo;
class EditHistory;
class FileSystem;
class HelpWindow;
class Magnifier;
class RecoveryFolder;
class RecoveryKeeper;
struct RecoveryView;
struct RecoveryWork;
class TraceDialog;
class VertexEditor;

class Form1 : public Form, private ToolContext {
public:
    explicit Form1(Host& host);
    ~Form1() override;

    DesignerState state;

    // Controls, by their design names.
    Toolbar* Toolbar1 = nullptr;
    Toolbar* Toolbar2 = nullptr;
    CheckBox* Check1 = nullptr;   // the background picture switch
    CheckBox* Check2 = nullptr;   // the grid switch
    TextBox* Text1 = nullptr;     // picture Y offset, from CanvasTop
    TextBox* Text2 = nullptr;     // picture X offset
    SpinButton* UpDown1 = nullptr;
    SpinButton* UpDown2 = nullptr;
    PictureBox* Picture1 = nullptr;  // hidden; holds the loaded picture
    PictureBox* Picture2 = nullptr;
    PictureBox* Picture3 = nullptr;
    PictureBox* Picture4 = nullptr;
    PictureBox* Picture5 = nullptr;
    Label* Label1 = nullptr;
    Label* Label2 = nullptr;
    Label* Label3 = nullptr;      // pointer readout, first row
    Label* Label4 = nullptr;      // pointer readout, second row
    CommandButton* Command1 = nullptr;
    CommandButton* Command2 = nullptr;
    CommandButton* Command3 = nullptr;
    Timer* Timer1 = nullptr;
    CommonDialog* LoadDialog = nullptr;
    CommonDialog* SaveDialog = nullptr;
    ImageList* ImageList1 = nullptr;

    // The restore window of a running preview, while one is loaded.
    Form* Form2 = nullptr;
    // The arc options dialog, once it was first opened.
    ArcOptionsDialog* Form3 = nullptr;
    // The arc options the dialog stores for the whole run.
    ArcOptions arcOptions;

    // Where BuildCode writes: null for the running system's files; a test
    // puts one here that fails on purpose.
    FileSystem* outputFileSystem = nullptr;

    // The named procedures. They are virtual so that a test can watch which
    // one an input reaches; nothing in the program overrides them.
    // Shape lifecycle.
    virtual void Wrong();
    void DrawOK() override;
    virtual void GetColors();
    // Canvas.
    void Refurbish() override;
    // Picture, offsets, grid and colour.
    virtual void OpenPicture();
    virtual void SelectColor();
    // Tool selectors.
    virtual void LineDraw();
    virtual void FreeDraw();
    virtual void ArcDraw();
    virtual void CircleDraw();
    // The arc options dialog's OK: the Arc tool takes the options over.
    virtual void RLArrow();
    // Output and help; the preview, generator and help windows fill these in.
    virtual void RightOK();
    virtual void PreviewForm();
    virtual void ReturnForm();
    virtual void CopyInClipBoard();
    virtual void BuildCode();
    // Reopening a written shape: the form file at path (a drop on the canvas,
    // the command line), or the clipboard code (Ctrl+V). Before the start-up
    // tick has run, the file is opened right after it.
    void openShapeFile(const std::string& path);
    // A file dropped or named on the command line: a picture (told by its
    // first bytes) becomes the background picture as if chosen in the open
    // dialog, anything else is reopened as a form file. Deferred as above.
    void openFile(const std::string& path);
    virtual void PasteFromClipBoard();
    // The outline traced from the background picture, in its dialog (key T).
    virtual void TracePicture();
    virtual void ShowHelp();
    // Quitting, with a question while a closed shape is unexported.
    virtual void Exit_App();
    // Correcting a shape (Form1Editing.cpp): vertex editing (V), taking back
    // an undo (Ctrl+Y, Ctrl+Shift+Z), the magnifier (M).
    virtual void ToggleVertexEditing();
    virtual void Redo();
    virtual void ToggleMagnifier();
    VertexEditor& vertexEditor() { return *vertexEditor_; }
    EditHistory& editHistory() { return *history_; }
    // Null until M is first pressed.
    Magnifier* magnifier() { return magnifier_.get(); }

    // Unexported work survives the program (Form1Recovery.cpp). The program
    // keeps it in its place in `folder`, which must outlive the window;
    // call before the first Show. A file system given fails on purpose.
    void keepRecovery(RecoveryFolder& folder, FileSystem* fileSystem = nullptr);
    // Once started: offers the work that programs now gone left in the folder.
    void offerRecoveredWork();
    // For a program about to die: its work goes to its recovery file now.
    void saveRecoveryNow();

    // Event handlers, named by control and event.
    void Form_Load();
    void Form_KeyDown(int& keyCode, int shift);
    void Form_Click();
    void Form_DblClick();
    void Form_MouseDown(int button, int shift, float x, float y);
    void Form_MouseMove(int button, int shift, float x, float y);
    void Form_MouseUp(int button, int shift, float x, float y);
    void Timer1_Timer();
    void Toolbar1_ButtonClick(ToolbarButton& button);
    void Toolbar2_ButtonClick(ToolbarButton& button);
    void Toolbar1_MouseMove(int button, int shift, float x, float y);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Check1_Click();
    void Check2_Click();
    void Text1_Change();
    void Text2_Change();
    void Form_OLEDragDrop(const std::vector<std::string>& files, int shift, float x, float y);

    // The readout label in use: Label3 in the first row, else Label4.
    Label& readoutLabel();
    // A preview is running while its restore window is loaded.
    bool previewRunning() const { return Form2 && Form2->loaded(); }
    // The tool DrawTool names, which receives the canvas events.
    Tool& activeTool() { return tools_.byId(state.DrawTool); }

private:
    // ToolContext
    DesignerState& designerState() override { return state; }
    Canvas& drawingSurface() override { return canvas(); }
    ScreenMetrics screenMetrics() const override;
    void pressToolButton(int32_t toolId) override;
    void releaseToolButton(int32_t toolId) override;
    void enableToolButtons(bool enabled) override;
    void enableOutputs(bool enabled) override;
    void enableOK(bool enabled) override;
    void enableCancel(bool enabled) override;
    int ask(const std::string& question, int style) override;
    void moveArcButton(int which, double left, double top) override;
    void showArcButtons(bool visible) override;
    void showArcOptions() override;
    void endArc() override;

    void createControls();
    void wireEvents();
    void runToolbarAction(const std::string& imageKey);
    void offsetChanged(TextBox& field);
    void drawGrid();
    void printAt(double x, double y, const std::string& text, bool endLine = true);
    void printRefreshHint();
    // Reopening (Form1Reopen.cpp). failure turns a reason into the message.
    void reopenShape(const ReopenedShape& shape, const std::string& question,
                     const std::function<std::string(const std::string&)>& failure,
                     const std::string& pictureFolder);
    bool hasUnexportedWork() const;
    // Tracing (Form1Trace.cpp): the traced outline becomes the closed shape,
    // after the question about unexported work; false when declined.
    bool takeTracedOutline(std::vector<POINTAPI> vertices);
    // Where Refurbish paints the background picture's top-left corner.
    std::pair<float, float> picturePosition() const;
    void placeShape(const ReopenedShape& shape, std::vector<POINTAPI> vertices,
                    const OutlinePlacement::Ellipse& ellipse);
    // The background picture switched to a picture loaded by name, or off
    // (empty path); ends with one Refurbish.
    void switchPicture(const std::string& path, Picture picture);
    // The picture at path, busy pointer shown; false with why when it cannot be loaded.
    bool loadNamedPicture(const std::string& path, Picture& picture, std::string& why);
    // Recovery (Form1Recovery.cpp).
    RecoveryView recoveryView() const;
    void lookAtWork();
    void workSaved();
    void discardRecovery();
    void restoreWork(const RecoveryWork& work);
    // Form1Editing.cpp: canvas input on its way to the tool or the vertex
    // editor (snapping, what an undo takes away); the new keys; what follows
    // every input and redraw.
    void forwardToTool(void (Tool::*handler)(const PointerInput&), PointerInput e);
    bool editingKeyDown(int keyCode, int shift);
    bool editingDoubleClick();
    void endVertexEditing();
    void undoVertexEdit();
    void drawEditingMarks(Canvas& canvas);
    void afterInput();
    void restoreButtonsAfterRedo(int32_t toolBefore);
    // A dropped or named picture shown, or a message saying why not.
    void openPictureFile(const std::string& path);

    ToolRegistry tools_;
    // The start-up tick has run; until then a file to open waits here.
    bool started_ = false;
    std::string openAfterStart_;
    bool offerAfterStart_ = false;
    RecoveryFolder* recoveryFolder_ = nullptr;
    std::unique_ptr<RecoveryKeeper> recovery_;
    Timer* RecoveryTimer = nullptr;
    std::unique_ptr<ArcOptionsDialog> arcOptionsDialog_;
    std::unique_ptr<TraceDialog> traceDialog_;
    // Where the last Build saved; the next one opens there.
    std::string lastBuildFolder_;
    // The help window and its demo, once help was first asked for.
    std::unique_ptr<Demo> demo_;
    std::unique_ptr<HelpWindow> helpWindow_;
    std::unique_ptr<EditHistory> history_;
    std::unique_ptr<VertexEditor> vertexEditor_;
    std::unique_ptr<Magnifier> magnifier_;
    POINTAPI pointer_;  // the pointer's last canvas pixel
    // Form2 once the first preview made it; unloaded and loaded again after.
    // Last, so that it goes before anything its callbacks reach.
    std::unique_ptr<Form> restoreWindow_;
};

}  // namespace framlet
