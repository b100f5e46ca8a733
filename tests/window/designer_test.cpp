// The designer window as a user meets it, with real X clicks and keys on the
// real program: the Line tool's rubber band and a triangle closed by a
// double-click with the hints that closing prints, the question before
// quitting with unexported work, a background picture opened through the
// open dialog at its offsets with the dot grid over it, and one or two
// toolbar rows by the width of the screen.
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "designer/ControlTable.h"
#include "designer/Form1Layout.h"
#include "designer/MainToolbarButtons.h"
#include "platform/controls/Toolbar.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
// A toolbar row is 525 twips high.
constexpr int kRowHeight = 525 / 15;
const char* const kQuestionTitle = "Framlet";
const char* const kOpenTitle = "打开";

uint32_t screenPixel(Color c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
const uint32_t kFace = screenPixel(Form1Layout::kButtonFace);

struct Point {
    int x, y;
};

struct Rect {
    int left, top, right, bottom;  // right and bottom excluded
};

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

Point centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A control hosted in the first toolbar row, in screen pixels.
Rect controlRect(const std::string& name) {
    for (const ControlSpec& s : Form1Layout::controls())
        if (s.name == name) return {s.left / 15, s.top / 15, (s.left + s.width) / 15, (s.top + s.height) / 15};
    ADD_FAILURE() << "no control " << name;
    return {};
}

// Where a check box's box is: at the left of its caption.
Point checkBoxAt(const std::string& name) {
    const Rect r = controlRect(name);
    return {r.left + 7, (r.top + r.bottom) / 2};
}

std::vector<uint32_t> pixelsOf(const Screenshot& s, const Rect& r) {
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(s.at(x, y));
    return out;
}

int countPixels(const Screenshot& s, const Rect& r, const std::function<bool(uint32_t)>& which) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += which(s.at(x, y)) ? 1 : 0;
    return n;
}

int channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
// The hints' red (180, 20, 20) where a glyph is solid, not its blended edge.
bool isRed(uint32_t p) { return channel(p, 16) >= 0x80 && channel(p, 8) < 0x60 && channel(p, 0) < 0x60; }
bool isDark(uint32_t p) { return channel(p, 16) < 0x50 && channel(p, 8) < 0x50 && channel(p, 0) < 0x50; }

bool blackNear(const Screenshot& s, double x, double y) {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (s.at(cx + dx, cy + dy) == kBlack) return true;
    return false;
}

bool whiteAround(const Screenshot& s, double x, double y) {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (s.at(cx + dx, cy + dy) != kWhite) return false;
    return true;
}

double distanceToSegment(double x, double y, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - a.x - t * dx, y - a.y - t * dy);
}

struct Segment {
    Point a, b;
};

// Points along a segment, its ends left out: a line leaves out its end
// pixel, and segments meet there.
std::vector<std::pair<double, double>> samples(Segment s) {
    std::vector<std::pair<double, double>> out;
    for (int i = 2; i <= 38; ++i) {
        const double t = i / 40.0;
        out.emplace_back(s.a.x + t * (s.b.x - s.a.x), s.a.y + t * (s.b.y - s.a.y));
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

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The real program on a display: started, watched and driven.
class DesignerProgram {
public:
    explicit DesignerProgram(XSession& x) : probe(x.display()), input(x), x_(x) {}

    // Starts the program and waits until it covers the screen and its
    // start-up tick has printed the guide text (its last line is red).
    ::testing::AssertionResult start() {
        std::remove(logPath().c_str());
        process = Process({FRAMLET_APP}, Process::Options{x_.environment(), logPath(), {}});
        const bool shown = waitUntil(
            [&] {
                auto ws = probe.windowsNamed("Form1");
                if (ws.empty() || !probe.viewable(ws.front())) return false;
                window = ws.front();
                const WindowGeometry g = probe.geometry(window);
                if (g.x != 0 || g.y != 0 || g.width != x_.width() || g.height != x_.height()) return false;
                return countPixels(probe.screenshot(), {250, 300, 390, 324}, isRed) > 0;
            },
            20s);
        if (!shown)
            return ::testing::AssertionFailure() << "the designer never showed its guide text "
                                                 << keepScreenshot(probe.screenshot(), "designer-start") << "\n"
                                                 << log();
        return ::testing::AssertionSuccess();
    }

    std::string log() { return readText(logPath()); }
    int width() const { return x_.width(); }
    int height() const { return x_.height(); }
    Screenshot shot() { return probe.screenshot(); }

    // Waits until the screen shows what `done` looks for; the last
    // screenshot is kept in `last`.
    bool waitFor(const std::function<bool(const Screenshot&)>& done, std::chrono::milliseconds timeout = 5s) {
        return waitUntil([&] { return done(last = probe.screenshot()); }, timeout);
    }

    void clickAt(Point p, int repeat = 1) {
        input.move(p.x, p.y);
        input.click(1, repeat);
    }

    // Viewable client windows titled `title`: dialogs and message boxes.
    std::vector<unsigned long> shownWindows(const std::string& title) {
        std::vector<unsigned long> shown;
        for (unsigned long w : probe.windowsNamed(title))
            if (probe.viewable(w) && probe.xprop(w, "WM_STATE").find("window state:") != std::string::npos)
                shown.push_back(w);
        return shown;
    }

    // Waits for a window titled `title` that has the keyboard.
    unsigned long focusedWindow(const std::string& title) {
        unsigned long found = 0;
        waitUntil(
            [&] {
                for (unsigned long w : shownWindows(title))
                    if (probe.topLevelOf(probe.focusWindow()) == probe.topLevelOf(w)) found = w;
                return found != 0;
            },
            10s);
        return found;
    }

    // Opens `file` through the open dialog that the last action brought up.
    ::testing::AssertionResult chooseInOpenDialog(const std::string& file) {
        const unsigned long dialog = focusedWindow(kOpenTitle);
        if (!dialog)
            return ::testing::AssertionFailure() << "no open dialog titled " << kOpenTitle << " "
                                                 << keepScreenshot(shot(), "designer-open-dialog");
        std::this_thread::sleep_for(300ms);
        // The file name field has the focus.
        input.run({"type", "--delay", "20", file});
        std::this_thread::sleep_for(300ms);
        input.key("Return");
        // A completion list still open may take the first Enter.
        if (!waitUntil([&] { return shownWindows(kOpenTitle).empty(); }, 2s)) input.key("Return");
        if (!waitUntil([&] { return shownWindows(kOpenTitle).empty(); }, 5s))
            return ::testing::AssertionFailure() << "the open dialog stayed "
                                                 << keepScreenshot(shot(), "designer-open-stayed");
        return ::testing::AssertionSuccess();
    }

    std::optional<int> exitCode(std::chrono::milliseconds timeout) { return process.wait(timeout); }

    Screenshot last;
    XProbe probe;
    XInput input;
    Process process;
    unsigned long window = 0;

private:
    std::string logPath() const { return x_.directory() + "/designer.log"; }
    XSession& x_;
};

// A background picture with no white pixel, written as a BMP file.
class PictureFile {
public:
    PictureFile() : image_(64, 48, QImage::Format_RGB32) {
        char pattern[] = "/tmp/framlet-window-picture-XXXXXX";
        dir_ = mkdtemp(pattern);
        path_ = dir_ + "/background.bmp";
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x) image_.setPixel(x, y, qRgb(x * 4, y * 5, (x * 7 + y * 13) % 200));
        image_.save(QString::fromStdString(path_), "BMP");
    }
    ~PictureFile() { std::filesystem::remove_all(dir_); }
    const std::string& path() const { return path_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    uint32_t at(int x, int y) const { return image_.pixel(x, y) & 0xFFFFFF; }

    // Screen pixels that differ from the picture placed at `corner`, rows
    // above `visibleFrom` (under the toolbar) left out.
    int mismatches(const Screenshot& s, Point corner, int visibleFrom) const {
        int wrong = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (corner.y + y >= visibleFrom && s.at(corner.x + x, corner.y + y) != at(x, y)) ++wrong;
        return wrong;
    }

private:
    QImage image_;
    std::string dir_, path_;
};

class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(designer_.start()); }
    void TearDown() override { designer_.process.stop(); }

    // Three clicks, then a double-click on the last corner: its first click
    // adds that corner again and the double-click closes the shape.
    void closeTriangle() {
        for (const Point& p : kTriangle) {
            designer_.clickAt(p);
            // Apart in time, so that no two clicks make a double-click.
            std::this_thread::sleep_for(600ms);
        }
        designer_.clickAt(kTriangle[2], 2);
        ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return gapsIn(s, closingEdge()) == 0; }))
            << "the closing edge did not appear " << keepScreenshot(designer_.last, "designer-closing");
    }

    static Segment closingEdge() { return {kTriangle[2], kTriangle[0]}; }
    static std::vector<Segment> edges() {
        return {{kTriangle[0], kTriangle[1]}, {kTriangle[1], kTriangle[2]}, closingEdge()};
    }

    // Below and to the right of the guide text and of the hints.
    static inline const std::vector<Point> kTriangle = {{420, 400}, {900, 470}, {600, 720}};

    DesignerProgram designer_{session()};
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

    const Point a = kTriangle[0], b = kTriangle[1], c = kTriangle[2];
    designer_.clickAt(a);
    std::this_thread::sleep_for(600ms);
    // The band runs from the vertex to wherever the pointer went last.
    const Point detour{700, 650};
    designer_.input.moves({{500, 500}, {600, 600}, {detour.x, detour.y}});
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) { return gapsIn(s, {a, detour}) == 0; }))
        << keepScreenshot(designer_.last, "designer-band-detour");
    designer_.input.moves({{800, 560}, {b.x, b.y}});
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) {
        return gapsIn(s, {a, b}) == 0 && leftoversOf(s, {a, detour}, {{a, b}}) == 0;
    })) << "the band did not move from the detour to the second corner "
        << keepScreenshot(designer_.last, "designer-band-moved");
    designer_.clickAt(b);
    std::this_thread::sleep_for(600ms);

    const Point away{1000, 600};
    designer_.input.moves({{950, 540}, {away.x, away.y}, {800, 650}, {c.x, c.y}});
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
    const Point corner{990, 750};
    designer_.input.moves({{800, 740}, {980, 745}, {corner.x, corner.y}});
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
    for (const Point& p : {kTriangle[0], kTriangle[1], kTriangle[2]}) {
        designer_.clickAt(p);
        std::this_thread::sleep_for(600ms);
    }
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
    ASSERT_TRUE(designer_.chooseInOpenDialog(picture.path()));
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
    const Point moved{40, 39};
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) { return picture.mismatches(s, moved, visible) == 0; }))
        << keepScreenshot(designer_.last, "designer-picture-moved");

    // "加入网格": rows of dots every 20 pixels down with one dot every 4
    // pixels from x 1, and columns every 20 pixels across with dots from y 1,
    // each dot inverting what lies beneath, the picture included.
    designer_.clickAt(checkBoxAt("Check2"));
    designer_.input.moves({{600, 500}, {700, 600}});
    const auto expected = [&](int x, int y) {
        const bool inPicture = x >= moved.x && x < moved.x + picture.width() && y >= moved.y && y < moved.y + picture.height();
        const uint32_t under = inPicture ? picture.at(x - moved.x, y - moved.y) : kWhite;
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
    designer_.input.move(centre(preview).x, centre(preview).y);
    ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return pixelsOf(s, preview) != plain; }))
        << "the button shows no hover " << keepScreenshot(designer_.last, "designer-hover");
    designer_.input.click(1);
    // Outside the triangle the desktop shows through; the pointer goes there.
    const Point outside{5, 300};
    ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return s.at(outside.x, outside.y) == XSession::kDesktopColor; }))
        << "no preview " << keepScreenshot(designer_.last, "designer-hover-preview");
    designer_.input.moves({{20, 250}, {outside.x, outside.y}});
    designer_.input.key("Escape");
    ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return s.at(outside.x, outside.y) == kWhite; }))
        << "the preview did not end " << keepScreenshot(designer_.last, "designer-hover-back");
    EXPECT_TRUE(designer_.waitFor([&](const Screenshot& s) { return pixelsOf(s, preview) == plain; }))
        << "the Preview button still looks hovered " << keepScreenshot(designer_.last, "designer-hover-stale");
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
        DesignerProgram designer(x);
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
        ASSERT_TRUE(designer.chooseInOpenDialog(picture.path()));
        const Point corner{10, c.canvasTop + 10};
        const int visible = (c.twoRows ? 2 : 1) * kRowHeight;
        EXPECT_TRUE(designer.waitFor([&](const Screenshot& now) {
            return picture.mismatches(now, corner, visible) == 0 &&
                   countPixels(now, {corner.x, corner.y + picture.height(), corner.x + picture.width(),
                                     corner.y + picture.height() + 10},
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
