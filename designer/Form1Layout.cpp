/*
 * Holds the designer window's controls and toolbar buttons as tables, which Form1::createControls
 * turns into real controls. Small helpers build one row or a group of related rows, and
 * makeControls puts them in order, with a container's row ahead of the rows it hosts. Positions
 * and sizes of controls are in twips, relative to the container. Names and button keys are looked
 * up as text elsewhere, so changing one here means changing its users too.
 */
#include "designer/Form1Layout.h"

namespace framlet::Form1Layout {

namespace {

Font plainFont() { return Font{"宋体", 9.0, false, false, false, 134}; }
Font boldFont() { return Font{"宋体", 9.0, true, false, false, 134}; }

const char* const kYTip = "图像纵轴的位置";
const char* const kXTip = "图像横轴的位置";

ControlSpec row(ControlKind kind, const char* name, const char* container, int left, int top,
                int width, int height, const char* text = "", const char* tip = "") {
    ControlSpec s = controlRow(kind, name, container, left, top, width, height, text);
    s.toolTip = tip;
    return s;
}

// The reference points into the vector and may dangle after the next append, which can reallocate.
// Callers therefore finish setting a row's extra fields before they add another.
ControlSpec& append(std::vector<ControlSpec>& rows, ControlSpec s) {
    rows.push_back(std::move(s));
    return rows.back();
}

// A bold caption drawn straight on its picture box.
void appendBoldLabel(std::vector<ControlSpec>& rows, const char* name, const char* box, int left, int top,
                     int width, int height, const char* text, const char* tip = "") {
    ControlSpec& label = append(rows, row(ControlKind::Label, name, box, left, top, width, height, text, tip));
    label.font = boldFont();
    // Lets the button-face colour of the box show behind the text.
    label.transparent = true;
}

// A picture offset on the first toolbar: its letter on a small picture box,
// then the number. The spin button sits inside the right edge of the number's
// field, which gives up that width (735 twips designed, 240 of them for the
// arrows).
void appendOffsetField(std::vector<ControlSpec>& rows, int left, const char* box, const char* label,
                       const char* letter, const char* text, const char* spin, const char* tip) {
    append(rows, row(ControlKind::PictureBox, box, "Toolbar1", left, 60, 255, 375, "", tip)).backColor = kButtonFace;
    appendBoldLabel(rows, label, box, 45, 60, 180, 255, letter, tip);
    // With left at 2760 the letter box ends at 3015, the number runs from 3000 to 3495 and the
    // arrows from 3495 to 3735. The number and its arrows together fill the designed 735 twips.
    ControlSpec& number =
        append(rows, row(ControlKind::TextBox, text, "Toolbar1", left + 240, 60, 495, 375, "10", tip));
    // Four characters hold the longest values of the spinners' ranges, such as -600, -999 and
    // 1000.
    number.maxLength = 4;
    number.font = plainFont();
    append(rows, row(ControlKind::SpinButton, spin, "Toolbar1", left + 735, 60, 240, 375, "", tip));
}

// The pointer readout (vertex count, x and y) in bold on a picture box.
void appendReadout(std::vector<ControlSpec>& rows, const char* toolbar, int left, const char* box,
                   const char* label) {
    append(rows, row(ControlKind::PictureBox, box, toolbar, left, 60, 1395, 375)).backColor = kButtonFace;
    appendBoldLabel(rows, label, box, 30, 75, 1335, 255, "800:600");
}

std::vector<ControlSpec> makeControls() {
    std::vector<ControlSpec> rows;
    auto add = [&](ControlSpec s) -> ControlSpec& { return append(rows, std::move(s)); };

    // Both toolbars are aligned to the top and stretched across the window
    // when it loads; 525 twips high.
    add(row(ControlKind::Toolbar, "Toolbar1", "", 0, 0, 0, 525)).backColor = kButtonFace;

    auto& check1 = add(row(ControlKind::CheckBox, "Check1", "Toolbar1", 675, 0, 660, 495, "装入图片"));
    check1.backColor = kButtonFace;
    check1.font = plainFont();

    appendOffsetField(rows, 2760, "Picture2", "Label1", "Y", "Text1", "UpDown1", kYTip);
    // Starts 960 twips after the Y group, which is 975 wide, so their edges overlap by 15.
    appendOffsetField(rows, 3720, "Picture3", "Label2", "X", "Text2", "UpDown2", kXTip);

    auto& check2 = add(row(ControlKind::CheckBox, "Check2", "Toolbar1", 4800, 60, 700, 375, "加入网格"));
    check2.backColor = kButtonFace;
    check2.font = plainFont();

    appendReadout(rows, "Toolbar1", 9660, "Picture4", "Label3");

    // Sits directly below the 525 twips of Toolbar1. Form_Load shows it only on narrow screens.
    auto& toolbar2 = add(row(ControlKind::Toolbar, "Toolbar2", "", 0, 525, 0, 525));
    toolbar2.backColor = kButtonFace;
    toolbar2.visible = false;
    appendReadout(rows, "Toolbar2", 1200, "Picture5", "Label4");

    // The arc buttons lie on the canvas and appear next to the pointer.
    add(row(ControlKind::CommandButton, "Command1", "", 0, 0, 525, 525, "", "顺时针方向")).visible = false;
    add(row(ControlKind::CommandButton, "Command2", "", 525, 0, 525, 525, "", "逆时针方向")).visible = false;
    // Spans the two 525-wide direction buttons above it, so the three form a block 1050 wide and
    // 930 high.
    auto& command3 = add(row(ControlKind::CommandButton, "Command3", "", 0, 525, 1050, 405, "更多的设置"));
    command3.visible = false;
    command3.font = plainFont();

    add(row(ControlKind::Timer, "Timer1", "", 0, 0, 0, 0));
    auto& picture1 = add(row(ControlKind::PictureBox, "Picture1", "", 0, 0, 0, 0));
    picture1.visible = false;
    picture1.autoSize = true;
    add(row(ControlKind::CommonDialog, "LoadDialog", "", 0, 0, 0, 0));
    add(row(ControlKind::CommonDialog, "SaveDialog", "", 0, 0, 0, 0));
    add(row(ControlKind::ImageList, "ImageList1", "", 0, 0, 0, 0));
    return rows;
}

// The key selects the icon and is also what runToolbarAction compares. Buttons passed false start
// disabled because there is no shape yet; DrawOK enables the outputs once one is closed.
ToolbarButtonSpec button(const char* key, const char* tip, bool enabled = true) {
    return ToolbarButtonSpec{ButtonStyle::Default, key, tip, 0, enabled, 0};
}
ToolbarButtonSpec check(const char* key, const char* tip) {
    return ToolbarButtonSpec{ButtonStyle::Check, key, tip, 0, true, 0};
}
ToolbarButtonSpec separator() { return ToolbarButtonSpec{ButtonStyle::Separator, "", "", 0, true, 0}; }
// Only reserves room: the controls over it keep their own left, so a changed width moves the later
// buttons but not those controls. For example, 185 stands for the stretch from Picture2 at 2760 to
// the end of Check2 at 5500, which is 2740 twips, or about 183 pixels at 15 twips each.
ToolbarButtonSpec placeholder(int width) { return ToolbarButtonSpec{ButtonStyle::Placeholder, "", "", width, true, 0}; }

}  // namespace

// Built on the first call and shared from then on, so the returned reference stays valid.
const std::vector<ControlSpec>& controls() {
    static const std::vector<ControlSpec> rows = makeControls();
    return rows;
}

// The numbers beside the rows count from 1. Form1 picks some of these buttons through MainButton,
// so a row added or moved here needs those constants checked.
const std::vector<ToolbarButtonSpec>& toolbar1Buttons() {
    static const std::vector<ToolbarButtonSpec> rows = {
        separator(),                                  // 1
        button("Open", "装入图像"),                    // 2
        placeholder(50),                              // 3: Check1
        button("Preview", "预览生成的窗体", false),      // 4
        button("Copy", "复制到剪贴板", false),          // 5
        button("Build", "生成 VB窗体文件", false),       // 6
        placeholder(185),                             // 7: the picture offsets and the grid switch
        check("Line", "画线条工具"),                    // 8
        check("FreeHand", "自由手画工具"),               // 9
        check("Arc", "画圆弧工具"),                     // 10
        button("Circle", "画椭圆工具"),                 // 11
        separator(),                                  // 12
        button("Right", "确定", false),                 // 13
        button("Wrong", "取消", false),                 // 14
        placeholder(0),                               // 15: the default separator width
        button("Color", "选择背工具"),                  // 16
        separator(),                                  // 17
        button("Help", "帮助"),                         // 18
        placeholder(95),                              // 19: Picture4
        button("Exit", "退出"),                         // 20
    };
    return rows;
}

// Repeats the three buttons that Form_Load hides on Toolbar1 when the screen is narrow.
// Toolbar2_ButtonClick passes on just these three keys, so a further button would do nothing until
// its key is added there.
const std::vector<ToolbarButtonSpec>& toolbar2Buttons() {
    static const std::vector<ToolbarButtonSpec> rows = {
        separator(),                  // 1
        button("Color", "选择背工具"),  // 2
        separator(),                  // 3
        button("Help", "帮助"),         // 4
        placeholder(96),              // 5: Picture5
        button("Exit", "退出"),         // 6
    };
    return rows;
}

}  // namespace framlet::Form1Layout
