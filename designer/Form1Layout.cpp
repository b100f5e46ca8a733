#include "designer/Form1Layout.h"

namespace framlet::Form1Layout {

namespace {

Font plainFont() { return Font{"宋体", 9.0, false, false, false, 134}; }
Font boldFont() { return Font{"宋体", 9.0, true, false, false, 134}; }

const char* const kYTip = "图像纵轴的位置";
const char* const kXTip = "图像横轴的位置";

ControlSpec row(ControlKind kind, const char* name, const char* container, int left, int top,
                int width, int height, const char* text = "", const char* tip = "") {
    ControlSpec s;
    s.kind = kind;
    s.name = name;
    s.container = container;
    s.left = left;
    s.top = top;
    s.width = width;
    s.height = height;
    s.text = text;
    s.toolTip = tip;
    return s;
}

std::vector<ControlSpec> makeControls() {
    std::vector<ControlSpec> rows;
    auto add = [&](ControlSpec s) -> ControlSpec& { rows.push_back(std::move(s)); return rows.back(); };

    // Both toolbars are aligned to the top and stretched across the window
    // when it loads; 525 twips high.
    add(row(ControlKind::Toolbar, "Toolbar1", "", 0, 0, 0, 525)).backColor = kButtonFace;

    auto& check1 = add(row(ControlKind::CheckBox, "Check1", "Toolbar1", 675, 0, 660, 495, "装入图片"));
    check1.backColor = kButtonFace;
    check1.font = plainFont();

    add(row(ControlKind::PictureBox, "Picture2", "Toolbar1", 2760, 60, 255, 375, "", kYTip)).backColor = kButtonFace;
    auto& label1 = add(row(ControlKind::Label, "Label1", "Picture2", 45, 60, 180, 255, "Y", kYTip));
    label1.font = boldFont();
    label1.transparent = true;
    // The spin button sits inside the right edge of its field, which gives up
    // that width (735 twips designed, 240 of them for the arrows).
    auto& text1 = add(row(ControlKind::TextBox, "Text1", "Toolbar1", 3000, 60, 495, 375, "10", kYTip));
    text1.maxLength = 4;
    text1.font = plainFont();
    add(row(ControlKind::SpinButton, "UpDown1", "Toolbar1", 3495, 60, 240, 375, "", kYTip));

    add(row(ControlKind::PictureBox, "Picture3", "Toolbar1", 3720, 60, 255, 375, "", kXTip)).backColor = kButtonFace;
    auto& label2 = add(row(ControlKind::Label, "Label2", "Picture3", 45, 60, 180, 255, "X", kXTip));
    label2.font = boldFont();
    label2.transparent = true;
    auto& text2 = add(row(ControlKind::TextBox, "Text2", "Toolbar1", 3960, 60, 495, 375, "10", kXTip));
    text2.maxLength = 4;
    text2.font = plainFont();
    add(row(ControlKind::SpinButton, "UpDown2", "Toolbar1", 4455, 60, 240, 375, "", kXTip));

    auto& check2 = add(row(ControlKind::CheckBox, "Check2", "Toolbar1", 4800, 60, 700, 375, "加入网格"));
    check2.backColor = kButtonFace;
    check2.font = plainFont();

    add(row(ControlKind::PictureBox, "Picture4", "Toolbar1", 9660, 60, 1395, 375)).backColor = kButtonFace;
    auto& label3 = add(row(ControlKind::Label, "Label3", "Picture4", 30, 75, 1335, 255, "800:600"));
    label3.font = boldFont();
    label3.transparent = true;

    auto& toolbar2 = add(row(ControlKind::Toolbar, "Toolbar2", "", 0, 525, 0, 525));
    toolbar2.backColor = kButtonFace;
    toolbar2.visible = false;
    add(row(ControlKind::PictureBox, "Picture5", "Toolbar2", 1200, 60, 1395, 375)).backColor = kButtonFace;
    auto& label4 = add(row(ControlKind::Label, "Label4", "Picture5", 30, 75, 1335, 255, "800:600"));
    label4.font = boldFont();
    label4.transparent = true;

    // The arc buttons lie on the canvas and appear next to the pointer.
    add(row(ControlKind::CommandButton, "Command1", "", 0, 0, 525, 525, "", "顺时针方向")).visible = false;
    add(row(ControlKind::CommandButton, "Command2", "", 525, 0, 525, 525, "", "逆时针方向")).visible = false;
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

ToolbarButtonSpec button(const char* key, const char* tip, bool enabled = true) {
    return ToolbarButtonSpec{ButtonStyle::Default, key, tip, 0, enabled, 0};
}
ToolbarButtonSpec check(const char* key, const char* tip) {
    return ToolbarButtonSpec{ButtonStyle::Check, key, tip, 0, true, 0};
}
ToolbarButtonSpec separator() { return ToolbarButtonSpec{ButtonStyle::Separator, "", "", 0, true, 0}; }
ToolbarButtonSpec placeholder(int width) { return ToolbarButtonSpec{ButtonStyle::Placeholder, "", "", width, true, 0}; }

}  // namespace

const std::vector<ControlSpec>& controls() {
    static const std::vector<ControlSpec> rows = makeControls();
    return rows;
}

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
