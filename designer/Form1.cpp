/*
 * Sets up the designer window: the constructor gives the form its window properties, creates the
 * controls from the layout tables, and then connects their events to the form's handler methods.
 * The controls are found by name once and kept as plain pointers, which the event wiring and the
 * handlers then use directly. Creation therefore has to be complete before wiring starts.
 */
#include "designer/Form1.h"

#include <stdexcept>
#include <string>

#include "designer/EditHistory.h"
#include "designer/Form1Layout.h"
#include "designer/Magnifier.h"
#include "designer/MainToolbarButtons.h"
#include "designer/ToolbarIcons.h"
#include "designer/TraceDialog.h"
#include "designer/VertexEditor.h"
#include "tools/ArcButtonPictures.h"
#include "help/Demo.h"
#include "help/HelpWindow.h"
#include "tools/ArcOptionsDialog.h"
#include "platform/Host.h"
#include "recovery/RecoveryKeeper.h"

namespace framlet {

namespace {

// A missing name throws at once, so a layout that lacks a control fails in the constructor and not
// at the first use of a null pointer. The cast is unchecked: T must be the type the layout creates
// under that name.
template <class T>
T* control(Form& form, const char* name) {
    Control* c = form.find(name);
    if (!c) throw std::logic_error(std::string("Form1 has no control ") + name);
    return static_cast<T*>(c);
}

}  // namespace

// Members are built in the order the header declares them, not in the order written here. history_
// has to stay declared before vertexEditor_, whose construction dereferences it, and `state`
// before both.
Form1::Form1(Host& host)
    : Form(host, "Form1"),
      tools_(*this),
      history_(std::make_unique<EditHistory>()),
      vertexEditor_(std::make_unique<VertexEditor>(state, canvas(), *history_)) {
    caption = "Form1";
    borderStyle = BorderStyle::None;
    controlBox = false;
    minButton = false;
    maxButton = false;
    showInTaskbar = false;
    keyPreview = true;
    // Form files dropped on the canvas are reopened.
    oleDropMode = OleDropMode::Manual;
    initialState = WindowState::Maximized;
    icon = ToolbarIcons::programIcon();
    for (int size : {16, 48, 64, 128}) iconSizes.push_back(ToolbarIcons::programIcon(size));
    setBackColor(RGB(255, 255, 255));
    setForeColor(Form1Layout::kApplicationWorkspace);
    canvas().font = Font{"宋体", 14.25, false, false, false, 134};
    setMousePointer(ToolbarIcons::canvasCursor());
    createControls();
    wireEvents();
}

// Defined here and not in the header, because the unique_ptr members point to classes the header
// only declares. Their destructors need the full types, which the includes above supply, so an
// include that looks unused may be needed for this line.
Form1::~Form1() = default;

void Form1::createControls() {
    // Creates the controls the lookups below search for, so it has to come first. A control added
    // to the layout also needs a pointer in the header and a lookup here if handlers are to reach
    // it by name.
    buildControls(*this, Form1Layout::controls());
    Toolbar1 = control<Toolbar>(*this, "Toolbar1");
    Toolbar2 = control<Toolbar>(*this, "Toolbar2");
    Check1 = control<CheckBox>(*this, "Check1");
    Check2 = control<CheckBox>(*this, "Check2");
    Text1 = control<TextBox>(*this, "Text1");
    Text2 = control<TextBox>(*this, "Text2");
    UpDown1 = control<SpinButton>(*this, "UpDown1");
    UpDown2 = control<SpinButton>(*this, "UpDown2");
    Picture1 = control<PictureBox>(*this, "Picture1");
    Picture2 = control<PictureBox>(*this, "Picture2");
    Picture3 = control<PictureBox>(*this, "Picture3");
    Picture4 = control<PictureBox>(*this, "Picture4");
    Picture5 = control<PictureBox>(*this, "Picture5");
    Label1 = control<Label>(*this, "Label1");
    Label2 = control<Label>(*this, "Label2");
    Label3 = control<Label>(*this, "Label3");
    Label4 = control<Label>(*this, "Label4");
    Command1 = control<CommandButton>(*this, "Command1");
    Command2 = control<CommandButton>(*this, "Command2");
    Command3 = control<CommandButton>(*this, "Command3");
    Timer1 = control<Timer>(*this, "Timer1");
    LoadDialog = control<CommonDialog>(*this, "LoadDialog");
    SaveDialog = control<CommonDialog>(*this, "SaveDialog");
    ImageList1 = control<ImageList>(*this, "ImageList1");

    ImageList1->MaskColor = RGB(192, 192, 192);
    ImageList1->imageWidth = ToolbarIcons::kWidth;
    ImageList1->imageHeight = ToolbarIcons::kHeight;
    // The key an icon is stored under is the name by which it is asked for, and both toolbars
    // share this one list, so a key means the same icon in either row.
    for (const std::string& key : ToolbarIcons::keys()) ImageList1->add(key, ToolbarIcons::icon(key));
    Toolbar1->images = ImageList1;
    Toolbar2->images = ImageList1;
    addButtons(*Toolbar1, Form1Layout::toolbar1Buttons());
    addButtons(*Toolbar2, Form1Layout::toolbar2Buttons());

    // Toolbars stretch across the maximised window.
    const ScreenMetrics screen = host().screen();
    Toolbar1->setWidth(screen.widthTwips);
    Toolbar2->setWidth(screen.widthTwips);

    // UpDown1 steps the picture's Y offset from -600 to 600 and UpDown2 its X offset from -999 to
    // 1000, both starting at 10. Text1 and Text2 have no Change handler until wireEvents runs, so
    // setting the spinners up here cannot call Text1_Change or Text2_Change.
    UpDown1->setRange(-600, 600);
    UpDown1->setIncrement(1);
    UpDown1->setValue(10);
    UpDown1->attach(Text1);
    UpDown2->setRange(-999, 1000);
    UpDown2->setIncrement(1);
    UpDown2->setValue(10);
    UpDown2->attach(Text2);

    Timer1->setInterval(1);

    Command1->setPicture(ArcButtonPictures::clockwise());
    Command2->setPicture(ArcButtonPictures::counterClockwise());

    // The canvas has its own cursor; the toolbars and what they host the arrow.
    const MousePointer arrow{MousePointer::Arrow, {}, 0, 0};
    for (Toolbar* bar : {Toolbar1, Toolbar2}) {
        bar->setMousePointer(arrow);
        // Goes two levels down: the controls on a bar and the controls inside those. Anything
        // nested deeper, or put on a bar after this loop, has to be given the arrow separately.
        for (Control* c : bar->children()) {
            c->setMousePointer(arrow);
            for (Control* inner : c->children()) inner->setMousePointer(arrow);
        }
    }
}

// Dereferences the control pointers, so it may run only after createControls. The lambdas capture
// `this`, which ties them to this one window object.
void Form1::wireEvents() {
    OnLoad = [this] { Form_Load(); };
    // keyCode is passed on by reference, so a change Form_KeyDown makes to it reaches whoever
    // raised the event.
    OnKeyDown = [this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); };
    OnClick = [this] { Form_Click(); };
    OnDblClick = [this] { Form_DblClick(); };
    OnMouseDown = [this](int b, int s, float x, float y) { Form_MouseDown(b, s, x, y); };
    OnMouseMove = [this](int b, int s, float x, float y) { Form_MouseMove(b, s, x, y); };
    OnMouseUp = [this](int b, int s, float x, float y) { Form_MouseUp(b, s, x, y); };
    // The window manager's close (Alt+F4 is usually caught there) must not
    // skip the question about an unexported shape.
    OnCloseRequest = [this] { Exit_App(); };
    OnOLEDragDrop = [this](const std::vector<std::string>& files, int shift, float x, float y) {
        Form_OLEDragDrop(files, shift, x, y);
    };
    Timer1->Tick = [this] { Timer1_Timer(); };
    Toolbar1->ButtonClick = [this](ToolbarButton& b) { Toolbar1_ButtonClick(b); };
    Toolbar2->ButtonClick = [this](ToolbarButton& b) { Toolbar2_ButtonClick(b); };
    Toolbar1->MouseMove = [this](int b, int s, float x, float y) { Toolbar1_MouseMove(b, s, x, y); };
    // The second row hands its pointer events to the first one's handler.
    Toolbar2->MouseMove = [this](int b, int s, float x, float y) { Toolbar1_MouseMove(b, s, x, y); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Check1->Click = [this] { Check1_Click(); };
    Check2->Click = [this] { Check2_Click(); };
    Text1->Change = [this] { Text1_Change(); };
    Text2->Change = [this] { Text2_Change(); };
}

ScreenMetrics Form1::screenMetrics() const { return host().screen(); }

// Decided anew on each call, so the answer follows Picture4 being shown or hidden. A reference
// kept from an earlier call may name the row no longer in use.
Label& Form1::readoutLabel() { return Picture4->Visible() ? *Label3 : *Label4; }

}  // namespace framlet
