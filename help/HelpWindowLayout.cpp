/*
 * Describes the help window's controls as a table of rows and turns that table into live controls.
 * The add functions append rows, a container before what stands in it, and build passes the common
 * part of the rows to buildControls, then sets what only labels, boxes, images and lines have. Row
 * order matters twice: it pairs a row with its finished control by index, and it decides which
 * control lies over another, later rows on top. HelpWindow finds the controls again by name, so a
 * name changed here must change there too. Leader lines have a table of their own, which the
 * layout and findLeader share.
 */
#include "help/HelpWindowLayout.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/ControlTable.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/LineControl.h"
#include "platform/controls/PictureBox.h"

namespace framlet::HelpWindowLayout {

namespace {

// Colours as designed, 0x00BBGGRR; 0x8000000n is system colour n.
constexpr Color kBrightBlue = 0xFF0000;
// The credits at rest: blue 255, green 128, red 128. It must differ from the bright blue of a lit
// credit, because HelpWindow compares a label's colour with that blue to tell whether the label is
// lit.
constexpr Color kCreditBlue = 0xFF8080;
constexpr Color kDarkRed = 0x000080;
constexpr Color kCalloutBack = 0xFFC0C0;
constexpr Color kShortcutBack = 0xD1ECF5;
constexpr Color kContactBack = 0xC0FFC0;
constexpr Color kDarkGreen = 0x004000;
constexpr Color kMagenta = 0xFF00FF;
constexpr Color kActiveCaption = 0x80000002;
constexpr Color kWindowText = 0x80000008;  // also the default line colour
constexpr Color kCaptionText = 0x80000009;
constexpr Color kButtonFace = 0x8000000F;

Font song(double size, bool bold = false) { return Font{"宋体", size, bold, false, false, 134}; }

// A row of the table: what every control has, and what only labels, boxes,
// images and lines have.
struct Row {
    ControlSpec control;
    int alignment = Label::LeftJustify;
    bool wordWrap = false;
    bool border = false;   // labels and picture boxes: fixed single
    bool stretch = false;  // images keep their designed size
    // A line's true end points. The control's box holds only a corner and a size, so it cannot
    // tell which diagonal of the box the line follows.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int lineWidth = 1;     // pixels
};

class Table {
public:
    // The reference returned points into rows_ and holds only until the next add, which may move
    // the rows. Callers therefore finish changing a row before they add another.
    Row& add(ControlKind kind, const char* name, const char* container, int left, int top, int width, int height,
             const std::string& text = {}) {
        Row r;
        r.control = controlRow(kind, name, container, left, top, width, height, text);
        rows_.push_back(std::move(r));
        return rows_.back();
    }

    // Transparent unless told otherwise, so the container shows through between the letters; a
    // label that needs its own back colour has to pass false.
    Row& label(const char* name, const char* container, int left, int top, int width, int height,
               const std::string& text, Color fore, const Font& font, bool transparent = true) {
        Row& r = add(ControlKind::Label, name, container, left, top, width, height, text);
        r.control.foreColor = fore;
        r.control.font = font;
        r.control.transparent = transparent;
        return r;
    }

    // Takes end points in either order and works out the box around them. Line17, from (2640,
    // 1560) to (2520, 2040), gets left 2520, top 1560, width 120 and height 480, while x1 to y2
    // keep its slant.
    Row& line(const char* name, const char* container, int x1, int y1, int x2, int y2, Color colour = kWindowText,
              int width = 1) {
        Row& r = add(ControlKind::Line, name, container, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1),
                     std::abs(y2 - y1));
        r.control.foreColor = colour;
        r.x1 = x1;
        r.y1 = y1;
        r.x2 = x2;
        r.y2 = y2;
        r.lineWidth = width;
        return r;
    }

    Row& box(const char* name, const char* container, int left, int top, int width, int height, Color back,
             bool border) {
        Row& r = add(ControlKind::PictureBox, name, container, left, top, width, height);
        r.control.backColor = back;
        r.border = border;
        return r;
    }

    Row& image(const char* name, const char* container, int left, int top, int width, int height) {
        Row& r = add(ControlKind::Image, name, container, left, top, width, height);
        r.stretch = true;
        return r;
    }

    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};

constexpr int px(int pixels) { return pixels * kTwipsPerPixel; }

// The title bar we draw ourselves, and the client area below it; the title
// bar's close box lies where the window's outline cuts it off.
void addChrome(Table& t, const std::string& caption) {
    // An empty container name puts the box on the form itself; the title bar and Client are the
    // only two rows placed so, and the rest stand inside them.
    t.box("TitleBar", "", px(kFramePixels), px(kFramePixels), px(kClientWidthPixels), px(kTitleBarPixels),
          kActiveCaption, false);
    t.image("TitleIcon", "TitleBar", px(2), px(1), px(16), px(16));
    t.label("TitleCaption", "TitleBar", px(21), px(3), px(450), px(14), caption, kCaptionText, song(9.0, true));
    // Starts 18 pixels before the bar's right end and is 16 wide, which leaves a gap of 2 pixels.
    t.add(ControlKind::CommandButton, "CloseBox", "TitleBar", px(kClientWidthPixels - 18), px(2), px(16), px(14));
    t.box("Client", "", px(kClientLeftPixels), px(kClientTopPixels), px(kClientWidthPixels),
          px(kClientHeightPixels), kButtonFace, false);
}

struct Callout {
    const char* name;
    const char* text;
    int left, top, width;
};

void addToolbarPictures(Table& t) {
    // Pictures first, then leaders, then callouts: a leader starts inside the picture and would be
    // hidden if the picture came after it.
    for (const PicturePlace& p : {kLeftToolbarPicture, kRightToolbarPicture})
        t.image(p.name, "Picture2", p.left, p.top, p.width, p.height);

    for (const Leader& l : leaders()) t.line(l.name, "Picture2", l.x1, l.y1, l.x2, l.y2);

    // Left, top and width in twips on the page. Callouts stand at two heights in turn, so
    // neighbours may overlap sideways, and a leader to the lower height passes between two upper
    // callouts: Line5 at 1560 runs between Label35, which ends at 1500, and Label27, which starts
    // at 1800.
    static const Callout kCallouts[] = {
        {"Label1", "装入图片", 120, 840, 795},
        {"Label35", "是否加载图片", 360, 600, 1140},
        {"Label9", "预览窗体", 1200, 840, 855},
        {"Label27", "复制", 1800, 600, 495},
        {"Label8", "生成窗体文件", 2160, 840, 1215},
        {"Label10", "图片纵轴位置", 2880, 600, 1215},
        {"Label26", "图片横轴位置", 3720, 840, 1185},
        {"Label37", "是否显示网格", 4440, 600, 1215},
        {"Label19", "画直线", 120, 1800, 615},
        {"Label18", "自由手画", 480, 2040, 855},
        {"Label38", "画圆弧", 960, 1800, 615},
        {"Label36", "画椭圆", 1440, 2040, 615},
        {"Label4", "确定", 1920, 1800, 495},
        {"Label5", "取消", 2280, 2040, 495},
        {"Label39", "选取背景颜色", 2640, 1800, 1215},
        {"Label7", "帮助", 3840, 2040, 495},
        {"Label40", "光标坐标", 4320, 1800, 855},
        {"Label6", "退出", 5160, 2040, 495},
    };
    for (const Callout& c : kCallouts) {
        // Passes false for transparent, so that the back colour set below is painted.
        Row& r = t.label(c.name, "Picture2", c.left, c.top, c.width, 255, c.text, kWindowText, song(9.0), false);
        r.control.backColor = kCalloutBack;
        r.alignment = Label::Center;
        r.border = true;
    }
}

struct Paragraph {
    const char* name;
    int top, height;
    const char* text;
};

void addParagraphs(Table& t) {
    // Tops and heights are set by hand, so a longer text does not push the next one down. Text
    // ends at 120 + 5535 = 5655, just short of VScroll1 at 5700.
    static const Paragraph kParagraphs[] = {
        {"Label11", 2400, 735, "    \"装入图片\"是给窗体加入图片，以便容易定位多边形的各个顶点的位置。Ctrl + O  也可完成图片的装入。"},
        {"Label15", 3000, 735, "    \"预览生成的窗体\"可预览选择好了的窗体，预览完后可用 Esc  键返回，也可单击出现在任务栏上的\"单击此按键可恢复原窗体\"按钮。画好后［回车键］也可实现本功能。"},
        {"Label28", 3780, 735, "    \"复制\"可将生成的多边形的 VB 5.0 的代码以文本方式复制到剪贴板，可以在 VB 5.0 适应的事件中用\"粘贴\"来实现动态的窗体形状。Ctrl + C 具有相同的功能。"},
        {"Label16", 4560, 855, "    \"生成窗体文件\"可生成多边形的 VB 5.0 的窗体文件，可直接用 VB 5.0 打开，再保存成工程文件即可达到无需加任何代码直接实现多边形窗体编程。Ctrl + B 也可实现此功能。"},
        {"Label14", 5520, 495, "    \"装入图片位置\"可将图片装入窗体的任何位置，方便用户沿背景画多边形。"},
        {"Label12", 6120, 735, "    \"确定\"是将画好的多边形封闭起。［回车键］具有相同的功能，或单击某点并横向托动一定幅度后才松手，也可达支一样的效果。"},
        {"Label13", 6960, 495, "    \"取消\"是取消本次选择，Ctrl + Z  有同样的功能。"},
        {"Label20", 7440, 495, "    \"画线式具\"为用鼠标画线的方式，有画直线、自由画线和画椭圆等工具。"},
        {"Label17", 8040, 495, "    \"退出\"为退出本程序， Ctrl + X 和 Alt + F4 也可退出。"},
    };
    for (const Paragraph& p : kParagraphs)
        t.label(p.name, "Picture2", 120, p.top, 5535, p.height, p.text, kWindowText, song(10.5)).wordWrap = true;
}

void addFooter(Table& t) {
    t.line("Line15", "Picture2", 0, 8520, 5760, 8520);
    t.line("Line16", "Picture2", 0, 8520, 6090, 8520, kCaptionText, 2);
    // HelpWindow makes this label a link: a click shows or hides the contact panel.
    t.label("Label21", "Picture2", 240, 8640, 1335, 375, kAuthorLink, kBrightBlue, song(12.0));
    Font italic = song(10.5);
    italic.italic = true;
    t.label("Label22", "Picture2", 1680, 8640, 1455, 255, "版本号： 1.0", kMagenta, italic);
    t.label("Label23", "Picture2", 3240, 8550, 2415, 375, kMakerName, kBrightBlue, song(18.0, true));
}

// The help page, bottom of the viewport's stacking order but for VScroll1.
void addHelpPage(Table& t) {
    // The height sets how far the page scrolls: Form_Load makes VScroll1's maximum 9090 - 5835 -
    // 30 = 3225. A page made longer here lengthens the scroll, and with it the tour, without
    // further change.
    t.box("Picture2", "Picture1", 0, 0, 5775, 9090, kButtonFace, true);
    addToolbarPictures(t);
    addParagraphs(t);
    addFooter(t);
}

// Four lines, one under the other: the project's name, then where to reach it.
void addContactPanel(Table& t) {
    // Hidden until the tour's last phase or a click on Label21 shows it. The top given here does
    // not last, since Form_Load moves the panel down to its resting place.
    t.box("Picture4", "Picture1", 1560, 1560, 2700, 2055, kContactBack, true).control.visible = false;
    struct ContactLine {
        const char* name;
        int top, height;
        const char* text;
        Font font;
    };
    const ContactLine lines[] = {
        {"Label31", 240, 375, "Framlet", song(15.75, true)},
        {"Label32", 840, 255, "问题反馈：项目问题跟踪页", song(9.0)},
        {"Label33", 1200, 255, "源代码：项目代码仓库", song(9.0)},
        {"Label34", 1560, 255, "使用说明：项目 README", song(9.0)},
    };
    for (const ContactLine& l : lines)
        t.label(l.name, "Picture4", 60, l.top, 2580, l.height, l.text, kWindowText, l.font).alignment = Label::Center;
}

void addShortcutPanel(Table& t) {
    // Form_Load moves the panel out to the left by its own width, and HScroll1 slides it back in.
    // Its bottom, 3555 + 2295 = 5850, equals that of the resting contact panel, 3795 + 2055;
    // moving one means moving the other.
    t.box("Picture3", "Picture1", 0, 3555, 5760, 2295, kShortcutBack, true);
    t.label("Label29", "Picture3", 1800, 90, 2295, 375, "快捷键的定义", kBrightBlue, song(15.75, true)).alignment =
        Label::Center;
    // One line; its runs of blanks set out two columns once it wraps.
    t.label("Label30", "Picture3", 120, 480, 5415, 1695,
            "Ctrl + O 装入图片           Ctrl + P 预览窗体 Ctrl + C 复    制           Ctrl + B 生成文件 "
            "Ctrl + X、Alt + F4 退出程序 Ctrl + Z 取消操作 F1 帮助    F5  屏幕刷新   回车 确定或预览窗体 "
            "Esc 取消或恢复窗体        C    选择背景颜色   L  切换到画直线方式       F  切换到画曲线方式 "
            "A  切换到画圆弧方式       E  切换到画椭圆方式",
            kDarkGreen, song(12.0))
        .wordWrap = true;
}

void addViewport(Table& t) {
    // Less a border of 30 twips on each side, the inside is 5955 by 6075. The scroll bars end
    // exactly there: 5700 + 255 across and 5820 + 255 down.
    t.box("Picture1", "Client", 0, 1200, 6015, 6135, kButtonFace, true);
    // The page is added later and reaches under this bar, so Form_Load brings the bar to the top
    // again.
    t.add(ControlKind::VScrollBar, "VScroll1", "Picture1", 5700, 0, 255, 5835);
    addHelpPage(t);
    // Comes after the page, which is taller than the viewport and would otherwise cover the bar.
    t.add(ControlKind::HScrollBar, "HScroll1", "Picture1", 0, 5820, 5955, 255);
    // Added before the shortcut panel, so that the shortcut panel covers it once slid in and the
    // tour can raise it from behind.
    addContactPanel(t);
    addShortcutPanel(t);
}

std::vector<Row> makeRows(const std::string& caption) {
    Table t;
    addChrome(t, caption);
    t.label("Label3", "Client", 1560, 0, 2535, 495, "Framlet", kBrightBlue, song(21.75, true)).alignment =
        Label::Center;
    t.label("Label2", "Client", 2160, 600, 3855, 495, "---多边形窗体生成器", kBrightBlue, song(18.0)).alignment =
        Label::Center;
    // At 15 twips to the pixel this is 71 x 42, the size of the shapedWindow picture.
    t.image("Image1", "Client", 480, 360, 1065, 630);
    t.line("Line2", "Client", -90, 1050, 6000, 1050);
    t.line("Line1", "Client", -90, 1065, 6000, 1065, kCaptionText, 2);
    addViewport(t);
    // So narrow that its text stands in a column inside the arrow.
    Font official{"隶书", 15.75, false, false, false, 134};
    t.label("Label41", "Client", 6057, 3240, 735, 1695, "动态窗体演示", kDarkRed, official).wordWrap = true;
    Font credit = song(18.0, true);
    credit.underline = true;
    // The button fills the space between the two credits but for 105 twips on either side. It has
    // no mouse handler to reset their colour, so a quick sweep over it that skips both gaps leaves
    // the first credit lit and starts the tour.
    t.label("Label24", "Client", 120, 7380, 2175, 375, kAuthorCredit, kCreditBlue, credit);
    t.add(ControlKind::CommandButton, "Command1", "Client", 2400, 7440, 1215, 375, "确 定").control.font = song(10.5);
    t.label("Label25", "Client", 3720, 7380, 2295, 375, kMakerCredit, kCreditBlue, credit);
    t.add(ControlKind::Timer, "Timer1", "Client", 0, 0, 0, 0);
    // Returns a copy, as the table itself ends with this function.
    return t.rows();
}

}  // namespace

// Each callout's leader line, from its control in the picture down to the
// callout; the names follow on from Line2 and skip the footer's.
const std::vector<Leader>& leaders() {
    // Built once, at the first call, and kept until the program ends, so references and pointers
    // to its entries stay good.
    static const std::vector<Leader> rows = {
        {"Line3", 240, 360, 240, 840},     {"Line4", 675, 240, 675, 600},     {"Line5", 1560, 360, 1560, 840},
        {"Line6", 1920, 360, 1920, 600},   {"Line7", 2520, 360, 2520, 840},   {"Line8", 3240, 360, 3240, 600},
        {"Line9", 4200, 360, 4200, 840},   {"Line10", 4800, 240, 4800, 600},  {"Line11", 360, 1560, 360, 2040},
        {"Line12", 1200, 1560, 1200, 1800}, {"Line13", 1680, 1560, 1680, 2040}, {"Line14", 2160, 1560, 2160, 1800},
        {"Line17", 2640, 1560, 2520, 2040}, {"Line18", 3240, 1440, 3240, 1800}, {"Line19", 3960, 1560, 3960, 2040},
        {"Line20", 4680, 1560, 4680, 1800}, {"Line21", 5400, 1440, 5400, 2040},
    };
    return rows;
}

// Compares the text of the names and gives null for a line outside the table, such as Line1 or the
// footer's Line15. Callers must check for that.
const Leader* findLeader(const std::string& name) {
    for (const Leader& l : leaders())
        if (name == l.name) return &l;
    return nullptr;
}

// The form's caption must be set before this call, because its text is copied into the title bar's
// label.
void build(Form& form) {
    const std::vector<Row> rows = makeRows(form.caption);
    std::vector<ControlSpec> controlRows;
    controlRows.reserve(rows.size());
    for (const Row& r : rows) controlRows.push_back(r.control);
    // Relies on the controls coming back in the order of the rows: the loop below pairs them by
    // index, and the row's kind alone decides the unchecked cast.
    const std::vector<Control*> made = buildControls(form, controlRows);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        switch (r.control.kind) {
            case ControlKind::Label: {
                auto* label = static_cast<Label*>(made[i]);
                label->setAlignment(r.alignment);
                label->setWordWrap(r.wordWrap);
                label->setBorder(r.border);
                break;
            }
            case ControlKind::PictureBox:
                static_cast<PictureBox*>(made[i])->setBorder(r.border);
                break;
            case ControlKind::Image:
                static_cast<Image*>(made[i])->setStretch(r.stretch);
                break;
            case ControlKind::Line: {
                auto* line = static_cast<LineControl*>(made[i]);
                line->setPoints(r.x1, r.y1, r.x2, r.y2);
                line->setBorderWidth(r.lineWidth);
                break;
            }
            // Buttons, scroll bars and the timer need nothing beyond their ControlSpec here;
            // HelpWindow's constructor sets their steps, interval and default keys.
            default:
                break;
        }
    }
}

}  // namespace framlet::HelpWindowLayout
