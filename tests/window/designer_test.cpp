// The designer window as a user meets it, with real X clicks and keys on the
// real program: the Line tool's rubber band and a triangle closed by a
// double-click with the hints that closing prints, the question before
// quitting with unexported work, a background picture opened through the
// open dialog at its offsets with the dot grid over it, and one or two
// toolbar rows by the width of the screen.
#include <QImage>
#include <QString>
#include <thread>
#include <vector>

#include "platform/ControlTable.h"
#include "designer/Form1Layout.h"
#include "designer/MainToolbarButtons.h"
#include "platform/controls/Toolbar.h"
#include "support/Outline.h"
#include "support/ScreenPixels.h"
#include "support/WindowTest.h"
#include "tests/support/TempFolder.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

// A toolbar row is 525 twips high.
constexpr int kRowHeight = 525 / 15;
const char* const kQuestionTitle = "Framlet";
const char* const kOpenTitle = "打开";

uint32_t screenPixel(Color c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
const uint32_t kFace = screenPixel(Form1Layout::kButtonFace);

// Toolbar buttons where the program lays them out, from the same button table.
Rect buttonRect(const Toolbar& bar, int index, int row) {
    const int top = row * kRowHeight + 2;
    return {bar.buttonLeft(index), top, bar.buttonLeft(index) + bar.buttonWidth(index), top + Toolbar::kButtonHeight};
}

// The first row as on a screen 800 pixels wide or more.
Rect mainButton(int index) {
    Toolbar bar("Toolbar1");
    addButtons(bar, Form1Layout::toolbar1Buttons());
    return buttonRect(bar, index, 0);
}

Rect secondRowButton(int index) {
    Toolbar bar("Toolbar2");
    addButtons(bar, Form1Layout::toolbar2Buttons());
    return buttonRect(bar, index, 1);
}

POINTAPI centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A control hosted in the first toolbar row, in screen pixels.
Rect controlRect(const std::string& name) {
    for (const ControlSpec& s : Form1Layout::controls())
        if (s.name == name) return {s.left / 15, s.top / 15, (s.left + s.width) / 15, (s.top + s.height) / 15};
    ADD_FAILURE() << "no control " << name;
    return {};
}

// Where a check box's box is: at the left of its caption.
POINTAPI checkBoxAt(const std::string& name) {
    const Rect r = controlRect(name);
    return {r.left + 7, (r.top + r.bottom) / 2};
}

struct Segment {
    POINTAPI a, b;
};

// Points along a segment, its ends left out: a line leaves out its end
// pixel, and segments meet there.
std::vector<std::pair<double, double>> samples(Segment s) {
    std::vector<std::pair<double, double>> out;
    for (int i = 2; i <= 38; ++i) {
        const double t = i / 40.0;
        out.emplace_back(s.a.X + t * (s.b.X - s.a.X), s.a.Y + t * (s.b.Y - s.a.Y));
    }
    return out;
}

// Sample points of a segment that show no black line.
int gapsIn(const Screenshot& s, Segment seg) {
    int gaps = 0;
    for (auto [x, y] : samples(seg)) gaps += blackNear(s, x, y) ? 0 : 1;
    return gaps;
}

// Sample points of a segment that should have been erased and still show
// something, leaving out those close to the lines that stay.
int leftoversOf(const Screenshot& s, Segment gone, const std::vector<Segment>& staying) {
    int left = 0;
    for (auto [x, y] : samples(gone)) {
        bool nearStaying = false;
        for (const Segment& k : staying) nearStaying = nearStaying || distanceToSegment(x, y, k.a, k.b) < 4;
        if (!nearStaying && !whiteAround(s, x, y)) ++left;
    }
    return left;
}

// A background picture with no white pixel, written as a BMP file.
class PictureFile {
public:
    PictureFile() : image_(64, 48, QImage::Format_RGB32) {
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x) image_.setPixel(x, y, qRgb(x * 4, y * 5, (x * 7 + y * 13) % 200));
        image_.save(QString::fromStdString(path_), "BMP");
    }
    const std::string& path() const { return path_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    uint32_t at(int x, int y) const { return image_.pixel(x, y) & 0xFFFFFF; }

    // Screen pixels that differ from the picture placed at `corner`, rows
    // above `visibleFrom` (under the toolbar) left out.
    int mismatches(const Screenshot& s, POINTAPI corner, int visibleFrom) const {
        int wrong = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (corner.Y + y >= visibleFrom && s.at(corner.X + x, corner.Y + y) != at(x, y)) ++wrong;
        return wrong;
    }

private:
    QImage image_;
    framlet::testing::TempFolder folder_{"framlet-window-picture"};
    std::string path_ = folder_.file("background.bmp");
};

class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(designer_.start()); }

    // Three clicks, then a double-click on the last corner: its first click
    // adds that corner again and the double-click closes the shape.
    void closeTriangle() {
        designer_.clickEach(kTriangle);
        designer_.clickAt(kTriangle[2], 2);
        ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return gapsIn(s, closingEdge()) == 0; }))
            << "the closing edge did not appear " << keepScreenshot(designer_.last, "designer-closing");
    }

    static Segment closingEdge() { return {kTriangle[2], kTriangle[0]}; }
    static std::vector<Segment> edges() {
        return {{kTriangle[0], kTriangle[1]}, {kTriangle[1], kTriangle[2]}, closingEdge()};
    }

    // Below and to the right of the guide text and of the hints.
    static inline const std::vector<POINTAPI> kTriangle = {{420, 400}, {900, 470}, {600, 720}};

    ProgramSession designer_{session(), "designer"};
};

TEST_F(DesignerTest, TheLineToolsBandFollowsThePointerAndADoubleClickClosesTheTriangleWithItsHints) {
    // F5 redraws the canvas from the empty shape: the guide text goes.
    designer_.input.move(700, 600);
    designer_.input.key("F5");
    const Rect canvas{0, kRowHeight + 1, designer_.width(), designer_.height()};
    ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return countPixels(s, canvas, [](uint32_t p) { return p != kWhite; }) == 0; }))
        << keepScreenshot(designer_.last, "designer-refurbished");
    const Rect preview = mainButton(MainButton::Preview);
    const Rect right = mainButton(MainButton::Right);
    const std::vector<uint32_t> previewDisabled = pixelsOf(designer_.last, preview);
    const std::vector<uint32_t> rightDisabled = pixelsOf(designer_.last, right);

    const POINTAPI a = kTriangle[0], b = kTriangle[1], c = kTriangle[2];
    designer_.clickAt(a);
    std::this_thread::sleep_for(600ms);
    // The band runs from the vertex to wherever the pointer went last.
    const POINTAPI detour{700, 650};
    designer_.input.moves({{500, 500}, {600, 600}, {detour.X, detour.Y}});
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) { return gapsIn(s, {a, detour}) == 0; }))
        << keepScreenshot(designer_.last, "designer-band-detour");
    designer_.input.moves({{800, 560}, {b.X, b.Y}});
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) {
        return gapsIn(s, {a, b}) == 0 && leftoversOf(s, {a, detour}, {{a, b}}) == 0;
    })) << "the band did not move from the detour to the second corner "
        << keepScreenshot(designer_.last, "designer-band-moved");
    designer_.clickAt(b);
    std::this_thread::sleep_for(600ms);

    const POINTAPI away{1000, 600};
    designer_.input.moves({{950, 540}, {away.X, away.Y}, {800, 650}, {c.X, c.Y}});
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) {
        return gapsIn(s, {a, b}) == 0 && gapsIn(s, {b, c}) == 0 && leftoversOf(s, {b, away}, {{a, b}, {b, c}}) == 0;
    })) << "the first edge stays and the band follows to the third corner "
        << keepScreenshot(designer_.last, "designer-second-band");
    designer_.clickAt(c);
    // The third vertex enables "Right".
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) { return pixelsOf(s, right) != rightDisabled; }))
        << keepScreenshot(designer_.last, "designer-right-enabled");
    std::this_thread::sleep_for(600ms);
    designer_.clickAt(c, 2);
    ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return gapsIn(s, closingEdge()) == 0; }))
        << "the closing edge did not appear " << keepScreenshot(designer_.last, "designer-closed");

    // A closed shape has no band any more, wherever the pointer goes.
    const POINTAPI corner{990, 750};
    designer_.input.moves({{800, 740}, {980, 745}, {corner.X, corner.Y}});
    std::this_thread::sleep_for(500ms);
    const Screenshot s = designer_.shot();
    const std::string shot = keepScreenshot(s, "designer-triangle");
    for (const Segment& e : edges()) EXPECT_EQ(gapsIn(s, e), 0) << shot;
    EXPECT_EQ(leftoversOf(s, {c, corner}, edges()), 0) << "a band after closing " << shot;

    // The pointer lines from under "Preview", "Copy" and "Build" down to their hints.
    for (auto [x, bottom] : {std::pair{105, 200}, std::pair{136, 150}, std::pair{164, 100}})
        for (int y = kRowHeight; y < bottom; ++y) ASSERT_EQ(s.at(x, y), kBlack) << "pointer line x " << x << " y " << y << " " << shot;
    // The hints: black text, the Esc hint in red after the first one, the F5 line in red.
    struct Hint {
        Rect box;
        bool red;
    };
    for (const Hint& h : {Hint{{95, 210, 235, 234}, false}, Hint{{255, 210, 440, 234}, true},
                          Hint{{126, 160, 326, 184}, false}, Hint{{154, 110, 354, 134}, false},
                          Hint{{250, 300, 380, 324}, true}}) {
        SCOPED_TRACE(::testing::Message() << "hint at " << h.box.left << "," << h.box.top);
        EXPECT_GE(countPixels(s, h.box, h.red ? isRed : isDark), 30) << shot;
        if (!h.red) {
            EXPECT_EQ(countPixels(s, h.box, isRed), 0) << shot;
        }
    }
    // Nothing printed left of the first hint.
    EXPECT_EQ(countPixels(s, {0, 205, 95, 240}, [](uint32_t p) { return p != kWhite; }), 0) << shot;

    // Closed: "Preview" enabled, "Right" disabled again.
    EXPECT_TRUE(pixelsOf(s, preview) != previewDisabled) << shot;
    EXPECT_TRUE(pixelsOf(s, right) == rightDisabled) << shot;
}

TEST_F(DesignerTest, QuittingAsksFirstWhileAClosedShapeIsUnexported) {
    closeTriangle();
    const auto answerTheQuestion = [&](const char* key, const char* how) {
        SCOPED_TRACE(how);
        const unsigned long box = designer_.focusedWindow(kQuestionTitle);
        ASSERT_NE(box, 0u) << "no question " << keepScreenshot(designer_.shot(), "designer-no-question") << "\n"
                           << designer_.log();
        EXPECT_NE(designer_.probe.xprop(box, "WM_TRANSIENT_FOR").find("window id"), std::string::npos)
            << "the question belongs to the designer";
        designer_.input.key(key);
        EXPECT_TRUE(waitUntil([&] { return designer_.shownWindows(kQuestionTitle).empty(); }, 5s))
            << keepScreenshot(designer_.shot(), "designer-question-stays");
    };

    // "n" answers No: the program goes on, with the shape still on screen.
    designer_.input.key("ctrl+x");
    answerTheQuestion("n", "Ctrl+X, No");
    EXPECT_FALSE(designer_.exitCode(1s).has_value()) << designer_.log();
    EXPECT_TRUE(designer_.probe.viewable(designer_.window));
    EXPECT_EQ(gapsIn(designer_.shot(), closingEdge()), 0);

    // Closing the window by the window manager's key asks the same, once.
    designer_.input.key("alt+F4");
    answerTheQuestion("n", "Alt+F4, No");
    EXPECT_FALSE(designer_.exitCode(1s).has_value()) << designer_.log();
    EXPECT_TRUE(designer_.shownWindows(kQuestionTitle).empty()) << "asked twice";

    // Enter takes the default answer, Yes.
    designer_.input.key("ctrl+x");
    answerTheQuestion("Return", "Ctrl+X, Yes");
    const std::optional<int> code = designer_.exitCode(10s);
    ASSERT_TRUE(code.has_value()) << "still running after Yes";
    EXPECT_EQ(*code, 0) << designer_.log();
}

TEST_F(DesignerTest, QuittingWithAShapeStillOpenAsksNothing) {
    designer_.clickEach(kTriangle);
    designer_.input.key("ctrl+x");
    const std::optional<int> code = designer_.exitCode(10s);
    ASSERT_TRUE(code.has_value()) << "asked a question " << keepScreenshot(designer_.shot(), "designer-open-quit");
    EXPECT_EQ(*code, 0) << designer_.log();
}

// The picture's corner lies at the X offset and at the Y offset below the
// top of the drawing area, 29 pixels with one toolbar row.
TEST_F(DesignerTest, APictureOpenedThroughTheDialogShowsAtTheOffsetsAndTheGridGoesOverIt) {
    const PictureFile picture;
    designer_.input.move(700, 600);
    designer_.clickAt(centre(mainButton(MainButton::Open)));
    // Off the button, so that no tooltip covers the picture.
    designer_.input.move(900, 700);
    ASSERT_TRUE(designer_.chooseInFileDialog(kOpenTitle, picture.path()));
    const int visible = kRowHeight;
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) { return picture.mismatches(s, {10, 39}, visible) == 0; }))
        << picture.mismatches(designer_.last, {10, 39}, visible) << " pixels differ "
        << keepScreenshot(designer_.last, "designer-picture");
    // Opening redraws the canvas: the guide text is gone.
    const Rect pictureArea{10, 39, 10 + picture.width(), 39 + picture.height()};
    const auto whiteOutside = [&](const Screenshot& s, const Rect& hole) {
        int other = 0;
        for (int y = kRowHeight + 1; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if ((x < hole.left || x >= hole.right || y < hole.top || y >= hole.bottom) && s.at(x, y) != kWhite) ++other;
        return other;
    };
    EXPECT_EQ(whiteOutside(designer_.last, pictureArea), 0) << keepScreenshot(designer_.last, "designer-picture-alone");

    // "装入图片" hides the picture and shows it again without a dialog.
    designer_.clickAt(checkBoxAt("Check1"));
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) { return whiteOutside(s, {0, 0, 0, 0}) == 0; }))
        << keepScreenshot(designer_.last, "designer-picture-off");
    designer_.clickAt(checkBoxAt("Check1"));
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) { return picture.mismatches(s, {10, 39}, visible) == 0; }))
        << keepScreenshot(designer_.last, "designer-picture-on");
    EXPECT_TRUE(designer_.shownWindows(kOpenTitle).empty()) << "checking again asked for the file anew";

    // Typing another X offset moves it.
    const Rect xField = controlRect("Text2");
    designer_.clickAt({xField.right - 5, (xField.top + xField.bottom) / 2});
    designer_.input.key("End");
    designer_.input.key("BackSpace");
    designer_.input.key("BackSpace");
    designer_.input.run({"type", "--delay", "40", "40"});
    const POINTAPI moved{40, 39};
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) { return picture.mismatches(s, moved, visible) == 0; }))
        << keepScreenshot(designer_.last, "designer-picture-moved");

    // "加入网格": rows of dots every 20 pixels down with one dot every 4
    // pixels from x 1, and columns every 20 pixels across with dots from y 1,
    // each dot inverting what lies beneath, the picture included.
    designer_.clickAt(checkBoxAt("Check2"));
    designer_.input.moves({{600, 500}, {700, 600}});
    const auto expected = [&](int x, int y) {
        const bool inPicture = x >= moved.X && x < moved.X + picture.width() && y >= moved.Y && y < moved.Y + picture.height();
        const uint32_t under = inPicture ? picture.at(x - moved.X, y - moved.Y) : kWhite;
        const bool dot = (y % 20 == 0 && x % 4 == 1) || (x % 20 == 0 && x > 0 && y % 4 == 1);
        return dot ? ~under & 0xFFFFFF : under;
    };
    const auto gridErrors = [&](const Screenshot& s) {
        int wrong = 0;
        for (int y = kRowHeight + 1; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) wrong += s.at(x, y) != expected(x, y) ? 1 : 0;
        return wrong;
    };
    if (!designer_.waitFor([&](const Screenshot& s) { return gridErrors(s) == 0; })) {
        Screenshot want = designer_.last;
        for (int y = kRowHeight + 1; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x) want.pixels[static_cast<size_t>(y) * want.width + x] = expected(x, y);
        ADD_FAILURE() << gridErrors(designer_.last) << " pixels differ from the grid: actual "
                      << keepScreenshot(designer_.last, "designer-grid-actual") << ", expected "
                      << keepScreenshot(want, "designer-grid-expected");
    }
}

// Used to break: Qt dropped the repaints that the preview's shape cut away,
// so the Preview button still looked hovered once the whole window was back.
TEST_F(DesignerTest, AfterAPreviewNoToolbarButtonLooksHovered) {
    closeTriangle();
    const Rect preview = mainButton(MainButton::Preview);
    designer_.input.move(700, 600);
    std::this_thread::sleep_for(300ms);
    const std::vector<uint32_t> plain = pixelsOf(designer_.shot(), preview);
    designer_.input.move(centre(preview).X, centre(preview).Y);
    ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return pixelsOf(s, preview) != plain; }))
        << "the button shows no hover " << keepScreenshot(designer_.last, "designer-hover");
    designer_.input.click(1);
    // Outside the triangle the desktop shows through; the pointer goes there.
    const POINTAPI outside{5, 300};
    ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return s.at(outside.X, outside.Y) == XSession::kDesktopColor; }))
        << "no preview " << keepScreenshot(designer_.last, "designer-hover-preview");
    designer_.input.moves({{20, 250}, {outside.X, outside.Y}});
    designer_.input.key("Escape");
    ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return s.at(outside.X, outside.Y) == kWhite; }))
        << "the preview did not end " << keepScreenshot(designer_.last, "designer-hover-back");
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) { return pixelsOf(s, preview) == plain; }))
        << "the Preview button still looks hovered " << keepScreenshot(designer_.last, "designer-hover-stale");
}

// A display whose only output is switched off has no active CRTC: Qt then
// makes up a screen of no size. The designer takes the X screen's size and
// shows over all of it.
TEST(DesignerScreenWidthTest, WithItsOnlyOutputSwitchedOffTheDesignerShowsAtTheScreensSize) {
    XSession x(1280, 800);
    // xrandr then fails to shrink the screen to nothing, which leaves the
    // output off and the screen as it was, as on a desktop where it happens.
    runCommand({"xrandr", "--output", "screen", "--off"}, 10s, x.environment());
    const CommandResult monitors = runCommand({"xrandr", "--listactivemonitors"}, 10s, x.environment());
    ASSERT_NE(monitors.output.find("Monitors: 0"), std::string::npos) << "the output is still on:\n" << monitors.output;
    ProgramSession designer(x, "designer-no-output");
    ASSERT_TRUE(designer.start());
    designer.input.key("ctrl+x");
    const std::optional<int> code = designer.exitCode(10s);
    ASSERT_TRUE(code.has_value()) << "Ctrl+X asked a question";
    EXPECT_EQ(*code, 0) << designer.log();
}

// Below 800 pixels the buttons from "Color" on move into a second row,
// which lowers the top of the drawing area from 29 to 52 pixels.
TEST(DesignerScreenWidthTest, BelowEightHundredPixelsASecondToolbarRowHoldsColorHelpAndExit) {
    struct Case {
        int width;
        bool twoRows;
        int canvasTop;
    };
    const PictureFile picture;
    for (const Case& c : {Case{799, true, 52}, Case{800, false, 29}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " pixels wide");
        XSession x(c.width, 600);
        ProgramSession designer(x, "designer");
        ASSERT_TRUE(designer.start());
        const Screenshot s = designer.shot();
        const std::string shot = keepScreenshot(s, "designer-width-" + std::to_string(c.width));

        // The second row: the toolbar's face with its buttons, or the white canvas.
        const Rect secondRow{0, kRowHeight + 1, c.width, 2 * kRowHeight - 1};
        const int area = (secondRow.right - secondRow.left) * (secondRow.bottom - secondRow.top);
        if (c.twoRows) {
            EXPECT_GT(countPixels(s, secondRow, [](uint32_t p) { return p == kFace; }), area / 2) << shot;
            for (int i : {2, 4, 6})
                EXPECT_GT(countPixels(s, secondRowButton(i), [](uint32_t p) { return p != kFace; }), 20)
                    << "button " << i << " of the second row " << shot;
        } else {
            EXPECT_EQ(countPixels(s, secondRow, [](uint32_t p) { return p == kWhite; }), area) << shot;
        }
        // "装入图片" and "加入网格" wrap onto two lines at their designed
        // widths; both lines show, not the first two characters alone.
        for (const char* name : {"Check1", "Check2"}) {
            const Rect r = controlRect(name);
            const int middle = (r.top + r.bottom) / 2;
            EXPECT_GT(countPixels(s, {r.left + 16, r.top, r.right, middle}, isDark), 10) << name << " " << shot;
            EXPECT_GT(countPixels(s, {r.left + 16, middle, r.right, r.bottom}, isDark), 10) << name << " " << shot;
        }
        // Where Help and Exit end the first row on a wide screen.
        for (int i : {MainButton::Help, MainButton::Exit}) {
            const int marks = countPixels(s, mainButton(i), [](uint32_t p) { return p != kFace; });
            if (c.twoRows) {
                EXPECT_EQ(marks, 0) << "button " << i << " still in the first row " << shot;
            } else {
                EXPECT_GT(marks, 20) << "button " << i << " missing " << shot;
            }
        }

        // The picture's Y offset counts from the top of the drawing area.
        designer.input.move(c.width / 2, 400);
        designer.input.key("ctrl+o");
        ASSERT_TRUE(designer.chooseInFileDialog(kOpenTitle, picture.path()));
        const POINTAPI corner{10, c.canvasTop + 10};
        const int visible = (c.twoRows ? 2 : 1) * kRowHeight;
        EXPECT_TRUE(designer.waitFor([&](const Screenshot& now) {
            return picture.mismatches(now, corner, visible) == 0 &&
                   countPixels(now, {corner.X, corner.Y + picture.height(), corner.X + picture.width(),
                                     corner.Y + picture.height() + 10},
                               [](uint32_t p) { return p != kWhite; }) == 0;
        })) << picture.mismatches(designer.last, corner, visible) << " pixels differ "
            << keepScreenshot(designer.last, "designer-width-picture-" + std::to_string(c.width));

        // Exit, wherever it is, ends the program at once: no shape is closed.
        const Rect exitButton = c.twoRows ? secondRowButton(6) : mainButton(MainButton::Exit);
        designer.clickAt(centre(exitButton));
        const std::optional<int> code = designer.exitCode(10s);
        ASSERT_TRUE(code.has_value()) << "Exit did not end the program "
                                      << keepScreenshot(designer.shot(), "designer-width-exit");
        EXPECT_EQ(*code, 0) << designer.log();
    }
}

}  // namespace
}  // namespace framlet::test
