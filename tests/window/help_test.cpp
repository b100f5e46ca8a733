// The help window and the walking-footprints demo in the real program: F1 or
// the Help button trades the designer for both; the help window's X shape is
// its outline, with the arrow shown and the close box cut off; the demo is a
// topmost footprint that walks down and changes foot; the help window's keys
// scroll its page and slide in its shortcut panel; and every way of closing
// it brings the designer back without the demo.
#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "designer/Form1Layout.h"
#include "designer/MainToolbarButtons.h"
#include "help/Footprints.h"
#include "help/HelpWindow.h"
#include "platform/ControlTable.h"
#include "platform/Region.h"
#include "platform/controls/Toolbar.h"
#include "support/HelpPlaces.h"
#include "support/ScreenPixels.h"
#include "support/ShapeReader.h"
#include "support/WindowTest.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

// The viewport Picture1 at (0, 1200) twips, 6015 x 6135, less its scroll
// bars (the vertical one at 5700 twips, the horizontal one at 5820) and a
// margin of two pixels.
const Rect kViewport = [] {
    const POINTAPI tl = clientToScreen(2, 80 + 2), br = clientToScreen(380 - 2, 80 + 388 - 2);
    return Rect{tl.X, tl.Y, br.X, br.Y};
}();
// The help page's full scroll, 3225 twips, less the 30 twips that Load
// leaves it above the viewport's top.
constexpr int kPageDownShift = (3225 - 30) / 15;
constexpr int kPageUpShift = 30 / 15;
// The shortcut panel's background &H00D1ECF5& as the screen shows it.
constexpr uint32_t kShortcutBack = 0xF5ECD1;
// Command1 "确 定": (2400, 7440) twips, 1215 x 375.
const POINTAPI kOkButton = clientToScreen((2400 + 1215 / 2) / 15, (7440 + 375 / 2) / 15);

// Where the pointer rests: over the desktop beside both windows, or over
// the designer's canvas, and on no tooltip's way.
constexpr POINTAPI kPointerAway{950, 650};

Region outlineRegion(const POINTAPI* points, int count) { return Region::Polygon(points, count, FillMode::Alternate); }
const Region kHelpShape =
    outlineRegion(HelpWindow::HelpOutline.data(), static_cast<int>(HelpWindow::HelpOutline.size()));
const Region kLeftShape = outlineRegion(kLeftFootprint.data(), kLeftFootprintPoints);
const Region kRightShape = outlineRegion(kRightFootprint.data(), kRightFootprintPoints);

enum class Foot { Other, Left, Right };
const char* nameOf(Foot f) { return f == Foot::Left ? "left foot" : f == Foot::Right ? "right foot" : "no footprint"; }
std::ostream& operator<<(std::ostream& out, Foot f) { return out << nameOf(f); }
Foot footOf(const Region& shape) {
    return shape == kLeftShape ? Foot::Left : shape == kRightShape ? Foot::Right : Foot::Other;
}

std::string describe(const Region& r) {
    return std::to_string(r.area()) + " pixels in " + std::to_string(r.left()) + ".." + std::to_string(r.right()) +
           " x " + std::to_string(r.top()) + ".." + std::to_string(r.bottom());
}

// Pixels in one region and not in the other.
int64_t differingPixels(const Region& a, const Region& b) {
    int64_t n = 0;
    for (int y = std::min(a.top(), b.top()); y < std::max(a.bottom(), b.bottom()); ++y)
        for (int x = std::min(a.left(), b.left()); x < std::max(a.right(), b.right()); ++x)
            n += a.contains(x, y) != b.contains(x, y);
    return n;
}

// The Help button of the designer's single toolbar row, from its button table.
POINTAPI helpButton() {
    Toolbar bar("Toolbar1");
    addButtons(bar, Form1Layout::toolbar1Buttons());
    return {bar.buttonLeft(MainButton::Help) + bar.buttonWidth(MainButton::Help) / 2, 2 + Toolbar::kButtonHeight / 2};
}

// A screenshot written out only when a failing check prints it.
struct Kept {
    const Screenshot& shot;
    std::string name;
};
std::ostream& operator<<(std::ostream& out, const Kept& k) { return out << keepScreenshot(k.shot, k.name); }

enum class Opener { F1, HelpButton };
enum class Closer { OkButton, Enter, Esc, WindowManager };

// What an opening left on screen: the two windows, and the demo's shape at
// the first look that found it shown.
struct Opened {
    unsigned long help = 0, demo = 0;
    Foot firstFoot = Foot::Other;
    int firstDemoY = 0;
};

// One program for the whole file: each test starts from the designer on
// screen, starting it (again) when it is not running.
class HelpProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { program_ = new ProgramSession(session(), "help"); }
    static void TearDownTestSuite() {
        program_->stop();
        delete program_;
        program_ = nullptr;
        started_ = false;
    }

    void SetUp() override {
        ASSERT_TRUE(reader_.ready()) << "no X Shape extension or libXext";
        if (started_ && program_->exitCode(0ms).has_value()) started_ = false;
        if (started_ && !designerCoversTheScreen()) {
            // A test that failed with the help window open: close it the way a user would.
            if (const unsigned long w = probe().viewableWindowNamed(kHelpTitle)) closeThroughWindowManager(w);
            if (!waitUntil([&] { return designerCoversTheScreen(); }, 5s)) {
                program_->stop();
                started_ = false;
            }
        }
        if (!started_) {
            ASSERT_TRUE(program_->start());
            started_ = true;
        }
        input().move(kPointerAway.X, kPointerAway.Y);
    }

    static XProbe& probe() { return program_->probe; }
    static XInput& input() { return program_->input; }

    static bool designerCoversTheScreen() {
        if (!probe().viewable(program_->window)) return false;
        const WindowGeometry g = probe().geometry(program_->window);
        if (g.x != 0 || g.y != 0 || g.width != XSession::kWidth || g.height != XSession::kHeight) return false;
        // The canvas is on top, over the taskbar too.
        return probe().screenshot().at(XSession::kWidth / 2, XSession::kHeight - 5) == kWhite;
    }

    static bool viewableNamed(const char* name) { return probe().viewableWindowNamed(name) != 0; }

    bool helpHasTheKeyboard(unsigned long help) {
        return probe().topLevelOf(probe().focusWindow()) == probe().topLevelOf(help);
    }

    // Opens the help window and waits until both windows are shown, the help
    // window painted and holding the keyboard.
    Opened open(Opener how) {
        Opened o;
        if (how == Opener::F1) {
            input().key("F1");
        } else {
            const POINTAPI b = helpButton();
            program_->clickAt(b);
            input().move(kPointerAway.X, kPointerAway.Y);
        }
        // Look at the demo as soon as it is shown: its first shape is the left foot.
        const bool shown = waitUntil(
            [&] {
                if (!o.demo) {
                    for (unsigned long w : probe().windowsNamed(kDemoName)) {
                        const WindowLook l = reader_.look(w);
                        if (!l.viewable) continue;
                        o.demo = w;
                        o.firstFoot = footOf(l.shape);
                        o.firstDemoY = l.geometry.y;
                    }
                }
                if (!o.help) o.help = probe().viewableWindowNamed(kHelpTitle);
                return o.demo && o.help;
            },
            10s);
        if (!shown) {
            ADD_FAILURE() << "help window " << o.help << ", demo " << o.demo << " "
                          << keepScreenshot(probe().screenshot(), "help-open") << "\n"
                          << program_->log();
            return o;
        }
        // The title bar is drawn once the window has painted.
        const POINTAPI titleBar = {kHelpCorner.X + 200, kHelpCorner.Y + 10};
        EXPECT_TRUE(
            waitUntil([&] { return probe().screenshot().at(titleBar.X, titleBar.Y) != XSession::kDesktopColor; }, 5s))
            << keepScreenshot(probe().screenshot(), "help-unpainted");
        EXPECT_TRUE(waitUntil([&] { return helpHasTheKeyboard(o.help); }, 5s))
            << "the keyboard is at " << probe().focusWindow() << ", the help window is " << o.help;
        std::this_thread::sleep_for(200ms);
        return o;
    }

    void closeThroughWindowManager(unsigned long window) {
        // What a window manager's close command does, asked of icewm as a pager would.
        Display* d = XOpenDisplay(session().display().c_str());
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = 2;  // from a pager
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XSync(d, False);
        XCloseDisplay(d);
    }

    void close(Closer how, unsigned long help) {
        switch (how) {
            case Closer::OkButton:
                program_->clickAt(kOkButton);
                break;
            case Closer::Enter:
                input().key("Return");
                break;
            case Closer::Esc:
                input().key("Escape");
                break;
            case Closer::WindowManager:
                closeThroughWindowManager(help);
                break;
        }
    }

    // Waits until the designer is back over the whole screen and both help windows are gone.
    ::testing::AssertionResult backToTheDesigner() {
        const bool back = waitUntil(
            [&] { return designerCoversTheScreen() && !viewableNamed(kHelpTitle) && !viewableNamed(kDemoName); }, 10s);
        if (back) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "designer " << (probe().viewable(program_->window) ? "viewable" : "not viewable") << ", help window "
               << (viewableNamed(kHelpTitle) ? "still shown" : "gone") << ", demo "
               << (viewableNamed(kDemoName) ? "still shown" : "gone") << " "
               << keepScreenshot(probe().screenshot(), "help-closed") << "\n"
               << program_->log();
    }

    static ProgramSession* program_;
    static bool started_;
    ShapeReader reader_{session().display()};
};

ProgramSession* HelpProgramTest::program_ = nullptr;
bool HelpProgramTest::started_ = false;

TEST_F(HelpProgramTest, F1TradesTheDesignerForTheHelpWindowAndTheTopmostDemo) {
    const Opened o = open(Opener::F1);
    ASSERT_TRUE(o.help && o.demo);
    EXPECT_FALSE(probe().viewable(program_->window)) << "the designer stays mapped";

    const WindowGeometry h = probe().geometry(o.help);
    EXPECT_EQ(h.x, kHelpCorner.X);
    EXPECT_EQ(h.y, kHelpCorner.Y);
    EXPECT_EQ(h.width, kHelpWidth);
    EXPECT_EQ(h.height, kHelpHeight);
    EXPECT_EQ(o.firstFoot, Foot::Left);
    EXPECT_EQ((o.firstDemoY - kDemoCorner.Y) % kDemoStep, 0) << o.firstDemoY;

    // Topmost without a taskbar button, and it leaves the keyboard to the help window.
    EXPECT_TRUE(probe().hasNetWmState(o.demo, "_NET_WM_STATE_ABOVE")) << probe().xprop(o.demo, "_NET_WM_STATE");
    EXPECT_FALSE(probe().hasNetWmState(o.help, "_NET_WM_STATE_ABOVE")) << probe().xprop(o.help, "_NET_WM_STATE");
    EXPECT_TRUE(probe().hasNetWmState(o.demo, "_NET_WM_STATE_SKIP_TASKBAR")) << probe().xprop(o.demo, "_NET_WM_STATE");
    EXPECT_NE(probe().xprop(o.demo, "WM_HINTS").find("accepts input or input focus: False"), std::string::npos)
        << probe().xprop(o.demo, "WM_HINTS");
    EXPECT_TRUE(helpHasTheKeyboard(o.help));

    // Above the help window in the stacking order, also once the help window has been clicked.
    auto demoAboveHelp = [&] {
        const std::vector<unsigned long> order = reader_.stacking();
        const auto demoAt = std::find(order.begin(), order.end(), probe().topLevelOf(o.demo));
        const auto helpAt = std::find(order.begin(), order.end(), probe().topLevelOf(o.help));
        return demoAt != order.end() && helpAt != order.end() && demoAt > helpAt;
    };
    EXPECT_TRUE(demoAboveHelp());
    // On the help page, where a click does nothing.
    program_->clickAt(clientToScreen(200, 80 + 300));
    input().move(kPointerAway.X, kPointerAway.Y);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(demoAboveHelp()) << "after a click on the help window";
    EXPECT_TRUE(helpHasTheKeyboard(o.help));
}

TEST_F(HelpProgramTest, TheHelpWindowIsCutToItsOutlineWithTheArrowShownAndTheCloseBoxCutOff) {
    const Opened o = open(Opener::F1);
    ASSERT_TRUE(o.help);
    const WindowLook l = reader_.look(o.help);
    EXPECT_TRUE(l.shape == kHelpShape) << "X shape " << describe(l.shape) << ", outline " << describe(kHelpShape)
                                       << "; " << differingPixels(l.shape, kHelpShape) << " pixels differ";

    const Screenshot s = probe().screenshot();
    const Kept shot{s, "help-outline"};
    // Over the whole window left of the demo's column: the outline's pixels
    // are the window's, the rest is desktop.
    int wrongInside = 0, wrongOutside = 0;
    for (int y = 0; y < kHelpHeight; ++y) {
        for (int x = 0; x < kDemoCorner.X - kHelpCorner.X; ++x) {
            const bool desktop = s.at(kHelpCorner.X + x, kHelpCorner.Y + y) == XSession::kDesktopColor;
            if (kHelpShape.contains(x, y))
                wrongInside += desktop;
            else
                wrongOutside += !desktop;
        }
    }
    EXPECT_EQ(wrongInside, 0) << "desktop shows inside the outline " << shot;
    EXPECT_EQ(wrongOutside, 0) << "the window shows outside the outline " << shot;

    auto count = [&](int left, int top, int right, int bottom, const std::function<bool(uint32_t)>& which) {
        return countPixels(
            s, {kHelpCorner.X + left, kHelpCorner.Y + top, kHelpCorner.X + right, kHelpCorner.Y + bottom}, which);
    };
    const auto desktop = [](uint32_t p) { return p == XSession::kDesktopColor; };
    const auto notDesktop = [](uint32_t p) { return p != XSession::kDesktopColor; };
    // The arrow's tip and shaft show; the caption "动态窗体演示" stands in
    // the arrow in dark red &H00000080&.
    EXPECT_EQ(count(445, 266, 456, 282, notDesktop), 11 * 16) << shot;
    EXPECT_EQ(count(408, 232, 438, 314, notDesktop), 30 * 82) << shot;
    EXPECT_GT(count(407, 229, 440, 317, [](uint32_t p) { return (p >> 16) >= 0x50 && (p & 0xFFFF) < 0x3030; }), 20)
        << "no caption in the arrow " << shot;
    // Right of x 407 the title bar and its close box are cut off.
    EXPECT_EQ(count(407, 0, kHelpWidth, kFrame + kTitleBar, desktop), (kHelpWidth - 407) * (kFrame + kTitleBar))
        << shot;
    // Left of it the title bar is drawn in one colour with the caption in another.
    const uint32_t bar = s.at(kHelpCorner.X + 300, kHelpCorner.Y + kFrame + 1);
    EXPECT_NE(bar, XSession::kDesktopColor) << shot;
    EXPECT_EQ(count(kFrame, kFrame, 407, kFrame + 1, [&](uint32_t p) { return p == bar; }), 407 - kFrame)
        << "the title bar's top row is not of one colour " << shot;
    EXPECT_GT(count(kFrame + 21, kFrame + 3, 300, kFrame + kTitleBar - 1, [&](uint32_t p) { return p != bar; }), 100)
        << "no caption in the title bar " << shot;

    // The shape takes the clicks too: one where the close box would be
    // reaches the desktop, and the window stays.
    program_->clickAt({kHelpCorner.X + kHelpWidth - 12, kHelpCorner.Y + kFrame + kTitleBar / 2});
    input().move(kPointerAway.X, kPointerAway.Y);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(probe().viewable(o.help)) << "a click beside the outline closed the window";
}

TEST_F(HelpProgramTest, TheDemoShowsOnlyItsFootprint) {
    const Opened o = open(Opener::F1);
    ASSERT_TRUE(o.demo);
    // One look under a server grab: the screen and the window agree.
    Screenshot s;
    const WindowLook l = reader_.look(o.demo, &s);
    ASSERT_TRUE(l.viewable);
    EXPECT_NE(footOf(l.shape), Foot::Other) << "demo shape " << describe(l.shape);
    EXPECT_EQ(l.geometry.x, kDemoCorner.X);
    EXPECT_EQ(l.geometry.width, kDemoWidth);
    EXPECT_EQ(l.geometry.height, kDemoHeight);

    // Inside the footprint the window's menu-text black, elsewhere in its
    // rectangle the desktop.
    int wrongInside = 0, wrongOutside = 0;
    for (int y = 0; y < l.geometry.height; ++y) {
        for (int x = 0; x < l.geometry.width; ++x) {
            const uint32_t p = s.at(l.geometry.x + x, l.geometry.y + y);
            if (l.shape.contains(x, y))
                wrongInside += p != kBlack;
            else
                wrongOutside += p != XSession::kDesktopColor;
        }
    }
    EXPECT_GT(l.shape.area(), 5000);
    EXPECT_EQ(wrongInside, 0) << keepScreenshot(s, "demo-footprint");
    EXPECT_EQ(wrongOutside, 0) << keepScreenshot(s, "demo-footprint");
}

TEST_F(HelpProgramTest, TheDemoWalksDownAHundredPixelsAndComesBackWithTheOtherFoot) {
    const Opened o = open(Opener::F1);
    ASSERT_TRUE(o.demo);
    // Looks may miss a tick; what they see must still be one of the six
    // places and one of the two feet, and within a few cycles they see the
    // lowest place and the rest place with the right foot, then the left foot again.
    std::set<int> badY;
    int badPlaceOrSize = 0, noFootprint = 0;
    bool lowest = false, rightAtRest = false, leftAgain = false;
    waitUntil(
        [&] {
            const WindowLook l = reader_.look(o.demo);
            const int dy = l.geometry.y - kDemoCorner.Y;
            if (dy < 0 || dy > kDemoSteps * kDemoStep || dy % kDemoStep != 0) badY.insert(l.geometry.y);
            if (l.geometry.x != kDemoCorner.X || l.geometry.width != kDemoWidth || l.geometry.height != kDemoHeight)
                ++badPlaceOrSize;
            const Foot f = footOf(l.shape);
            if (f == Foot::Other) ++noFootprint;
            if (dy == kDemoSteps * kDemoStep) lowest = true;
            if (f == Foot::Right && dy == 0) rightAtRest = true;
            if (f == Foot::Left && rightAtRest) leftAgain = true;
            return lowest && rightAtRest && leftAgain;
        },
        5s);
    EXPECT_TRUE(lowest) << "never at y " << kDemoCorner.Y + kDemoSteps * kDemoStep;
    EXPECT_TRUE(rightAtRest) << "never back at y " << kDemoCorner.Y << " with the right foot";
    EXPECT_TRUE(leftAgain) << "the left foot did not come back";
    EXPECT_TRUE(badY.empty()) << "at y " << *badY.begin();
    EXPECT_EQ(badPlaceOrSize, 0) << "the demo moved sideways or changed size";
    EXPECT_EQ(noFootprint, 0) << "looks that found neither footprint";
}

TEST_F(HelpProgramTest, PageKeysScrollThePageAndHomeAndEndSlideTheShortcutPanel) {
    const Opened o = open(Opener::F1);
    ASSERT_TRUE(o.help);
    const Screenshot initial = probe().screenshot();
    // Viewport pixels now unlike what the first look showed `shift` rows
    // lower, where both lie in the viewport: the page moved as a whole.
    auto unlikeShifted = [&](const Screenshot& now, int shift) {
        int n = 0;
        for (int y = std::max(kViewport.top, kViewport.top - shift);
             y < std::min(kViewport.bottom, kViewport.bottom - shift); ++y)
            for (int x = kViewport.left; x < kViewport.right; ++x) n += now.at(x, y) != initial.at(x, y + shift);
        return n;
    };
    auto shortcutPixels = [&](const Screenshot& now) {
        return countPixels(now, kViewport, [](uint32_t p) { return p == kShortcutBack; });
    };
    ASSERT_EQ(shortcutPixels(initial), 0) << keepScreenshot(initial, "help-keys-initial");
    ASSERT_GT(countPixels(initial, kViewport, isDark), 500)
        << "no text in the viewport " << keepScreenshot(initial, "help-keys-initial");

    struct Step {
        const char* key;
        int shift;         // of the page against the first look, pixels
        bool panelInView;  // the shortcut panel
    };
    const Step steps[] = {
        {"Next", kPageDownShift, false},  // Page Down: the page's end
        {"Prior", -kPageUpShift, false},  // Page Up: top 0, two pixels lower than Load left it
        {"End", -kPageUpShift, true},
        {"Home", -kPageUpShift, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        input().key(step.key);
        Screenshot now;
        const bool done = waitUntil(
            [&] {
                now = probe().screenshot();
                // The panel, 384 x 153 pixels, stands over the page's lower part.
                if (step.panelInView) return shortcutPixels(now) > 200 * 100;
                return shortcutPixels(now) == 0 && unlikeShifted(now, step.shift) == 0;
            },
            5s);
        EXPECT_TRUE(done) << shortcutPixels(now) << " shortcut panel pixels, " << unlikeShifted(now, step.shift)
                          << " pixels unlike the page's first look shifted by " << step.shift << " "
                          << keepScreenshot(now, std::string("help-keys-") + step.key) << ", first look "
                          << keepScreenshot(initial, "help-keys-initial");
    }
    // The keys went to the help window, not to the hidden designer.
    EXPECT_FALSE(probe().viewable(program_->window));
}

TEST_F(HelpProgramTest, EveryWayOfClosingBringsTheDesignerBackWithoutTheDemo) {
    struct Case {
        const char* name;
        Opener opener;
        Closer closer;
    };
    const Case cases[] = {
        {"Help button, then 确 定", Opener::HelpButton, Closer::OkButton},
        {"F1, then Enter", Opener::F1, Closer::Enter},
        {"F1, then Esc", Opener::F1, Closer::Esc},
        {"Help button, then the window manager's close", Opener::HelpButton, Closer::WindowManager},
        {"F1 once more, then 确 定", Opener::F1, Closer::OkButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitUntil([&] { return designerCoversTheScreen(); }, 5s));
        const Opened o = open(c.opener);
        ASSERT_TRUE(o.help && o.demo);
        // Each opening starts the demo afresh.
        EXPECT_EQ(o.firstFoot, Foot::Left) << "the demo does not start afresh";
        EXPECT_FALSE(probe().viewable(program_->window));
        close(c.closer, o.help);
        ASSERT_TRUE(backToTheDesigner());
        EXPECT_FALSE(program_->exitCode(0ms).has_value()) << program_->log();
        // The designer has the keyboard again, so that F1 can open the help once more.
        EXPECT_TRUE(waitUntil(
            [&] { return probe().topLevelOf(probe().focusWindow()) == probe().topLevelOf(program_->window); }, 5s))
            << "the keyboard is at " << probe().focusWindow();
        input().move(kPointerAway.X, kPointerAway.Y);
        std::this_thread::sleep_for(300ms);
    }
}

// Withdrawing the hidden designer, the window manager drops its state; Qt
// may read that state only after it is gone and take the window for a
// normal one, which would come back within the work area, over the taskbar
// no more. Done here in that order, as a loaded machine sees it.
TEST_F(HelpProgramTest, TheDesignerComesBackOverTheWholeScreenWhateverStateItWasLeftWithWhileHidden) {
    const Opened o = open(Opener::F1);
    ASSERT_TRUE(o.help && o.demo);
    ASSERT_FALSE(probe().viewable(program_->window));
    Display* d = XOpenDisplay(session().display().c_str());
    ASSERT_NE(d, nullptr);
    const Window designer = program_->window;
    XDeleteProperty(d, designer, XInternAtom(d, "_NET_WM_STATE", False));
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    const long withdrawn[2] = {0, 0};
    XChangeProperty(d, designer, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(withdrawn), 2);
    XSync(d, False);
    XCloseDisplay(d);
    std::this_thread::sleep_for(300ms);
    close(Closer::Esc, o.help);
    EXPECT_TRUE(backToTheDesigner());
}

}  // namespace
}  // namespace framlet::test
