// The preview in the real program: the designer clipped to a drawn triangle
// with a real window shape, the restore window's blinking taskbar button, and
// both ways back to the whole window (a restore through the window manager, Esc).
#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
const char* const kRestoreCaption = "单击此按键可恢复原窗体";
constexpr int kToolbarBottom = 40;  // the toolbar row and a margin, in pixels

struct Point {
    int x, y;
};

// Below the guide text, so the outline crosses nothing already drawn.
const std::vector<Point> kTriangle = {{300, 360}, {760, 420}, {470, 720}};

// Even-odd point in polygon, apart from the program's region code.
bool insideTriangle(double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = kTriangle.size() - 1; i < kTriangle.size(); j = i++) {
        const double xi = kTriangle[i].x, yi = kTriangle[i].y, xj = kTriangle[j].x, yj = kTriangle[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

double distanceToOutline(double x, double y) {
    double best = 1e9;
    for (size_t i = 0, j = kTriangle.size() - 1; i < kTriangle.size(); j = i++) {
        const double ax = kTriangle[j].x, ay = kTriangle[j].y, dx = kTriangle[i].x - ax, dy = kTriangle[i].y - ay;
        const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
}

class PreviewProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = startProgram();
        ASSERT_TRUE(waitUntil(
            [&] {
                auto ws = probe_.windowsNamed("Form1");
                if (ws.empty() || !probe_.viewable(ws.front())) return false;
                window_ = ws.front();
                return probe_.screenshot().at(XSession::kWidth / 2, XSession::kHeight - 5) == kWhite;
            },
            20s))
            << "the designer never covered the screen\n" << programLog();
        for (unsigned long w : probe_.windowsNamed("TaskBar"))
            if (probe_.viewable(w)) taskbarTop_ = std::min(taskbarTop_, probe_.geometry(w).y);
        // Let the start-up tick print its guide text before the first click.
        std::this_thread::sleep_for(300ms);
    }
    void TearDown() override { program_.stop(); }

    // Two clicks and a double-click on the third corner close the triangle.
    void drawTriangle() {
        for (size_t i = 0; i < 2; ++i) {
            input_.move(kTriangle[i].x, kTriangle[i].y);
            input_.click(1);
        }
        input_.move(kTriangle[2].x, kTriangle[2].y);
        input_.click(1, 2);
        // The closing edge from the last corner back to the first appears.
        const int mx = (kTriangle[0].x + kTriangle[2].x) / 2, my = (kTriangle[0].y + kTriangle[2].y) / 2;
        ASSERT_TRUE(waitUntil(
            [&] {
                const Screenshot s = probe_.screenshot();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (s.at(mx + dx, my + dy) == kBlack) return true;
                return false;
            },
            5s))
            << "the triangle did not close " << keepScreenshot(probe_.screenshot(), "preview-draw");
    }

    // Sampled pixels clear of the outline (and, outside, of the taskbar) that
    // do not show what they should: the designer's white inside, and outside
    // the desktop when clipped, the designer's white when whole.
    int wrongPixels(const Screenshot& s, bool clipped) {
        int wrong = 0;
        for (int y = 0; y < s.height; y += 5) {
            for (int x = 0; x < s.width; x += 5) {
                const double cx = x + 0.5, cy = y + 0.5;
                if (distanceToOutline(cx, cy) < 3) continue;
                const bool inside = insideTriangle(cx, cy);
                if (!inside && y >= taskbarTop_ - 2) continue;
                if (!inside && !clipped && y < kToolbarBottom) continue;
                const uint32_t expected = inside || !clipped ? kWhite : XSession::kDesktopColor;
                if (s.at(x, y) != expected) ++wrong;
            }
        }
        return wrong;
    }
    bool showsOnlyTheTriangle() { return wrongPixels(probe_.screenshot(), true) == 0; }
    bool showsTheWholeDesigner() {
        const Screenshot s = probe_.screenshot();
        // The toolbar row is back along the top, and the canvas everywhere else.
        return wrongPixels(s, false) == 0 && s.at(XSession::kWidth / 2, 3) != XSession::kDesktopColor &&
               s.at(5, XSession::kHeight - 5) == kWhite;
    }

    // The restore window, once the window manager has taken it on.
    unsigned long restoreWindow() {
        unsigned long found = 0;
        waitUntil(
            [&] {
                for (unsigned long w : probe_.windowsNamed(kRestoreCaption))
                    if (probe_.xprop(w, "WM_STATE").find("window state:") != std::string::npos) found = w;
                return found != 0;
            },
            10s);
        return found;
    }
    bool restoreWindowGone() { return probe_.windowsNamed(kRestoreCaption).empty(); }

    void startPreviewAndCheck(const char* how) {
        SCOPED_TRACE(how);
        EXPECT_TRUE(waitUntil([&] { return showsOnlyTheTriangle(); }, 5s))
            << wrongPixels(probe_.screenshot(), true) << " pixels wrong "
            << keepScreenshot(probe_.screenshot(), std::string("preview-clipped-") + how);
        const unsigned long w = restoreWindow();
        ASSERT_NE(w, 0u) << "no restore window\n" << programLog();
        EXPECT_NE(probe_.xprop(w, "WM_STATE").find("Iconic"), std::string::npos) << probe_.xprop(w, "WM_STATE");
        EXPECT_FALSE(probe_.hasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR"));
    }

    Process program_;
    XProbe probe_{session().display()};
    XInput input_{session()};
    unsigned long window_ = 0;
    int taskbarTop_ = XSession::kHeight;
};

TEST_F(PreviewProgramTest, ToolbarPreviewClipsToTheTriangleBlinksAndRestoresThroughTheWindowManager) {
    drawTriangle();
    // The Preview button, above the first of DrawOK's pointer lines.
    input_.move(105, 14);
    input_.click(1);
    // Off the button, so that no tooltip stands over the desktop.
    input_.move(510, 500);
    startPreviewAndCheck("toolbar");
    const unsigned long w = restoreWindow();
    ASSERT_NE(w, 0u);

    // The taskbar button's urgency goes on and off every 650 ms.
    std::vector<bool> seen;
    const auto end = std::chrono::steady_clock::now() + 2600ms;
    while (std::chrono::steady_clock::now() < end) {
        const bool urgent = probe_.urgent(w);
        if (seen.empty() || seen.back() != urgent) seen.push_back(urgent);
        std::this_thread::sleep_for(40ms);
    }
    EXPECT_GE(seen.size(), 4u) << "urgency changes seen: " << seen.size() << "; " << probe_.xprop(w, "WM_HINTS");
    EXPECT_TRUE(waitUntil([&] { return probe_.hasNetWmState(w, "_NET_WM_STATE_DEMANDS_ATTENTION"); }, 2s))
        << probe_.xprop(w, "_NET_WM_STATE");
    EXPECT_TRUE(waitUntil([&] { return !probe_.hasNetWmState(w, "_NET_WM_STATE_DEMANDS_ATTENTION"); }, 2s))
        << probe_.xprop(w, "_NET_WM_STATE");

    // Restored through the window manager: its size does not change, yet the
    // preview ends and the restore window goes away.
    input_.activate(w);
    EXPECT_TRUE(waitUntil([&] { return showsTheWholeDesigner(); }, 5s))
        << keepScreenshot(probe_.screenshot(), "preview-restored");
    EXPECT_TRUE(waitUntil([&] { return restoreWindowGone(); }, 5s));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(showsTheWholeDesigner()) << keepScreenshot(probe_.screenshot(), "preview-restored-later");

    // A second preview brings a fresh restore window, which again needs one restore.
    input_.key("Return");
    startPreviewAndCheck("second");
    const unsigned long again = restoreWindow();
    ASSERT_NE(again, 0u);
    input_.activate(again);
    EXPECT_TRUE(waitUntil([&] { return showsTheWholeDesigner(); }, 5s))
        << keepScreenshot(probe_.screenshot(), "preview-restored-again");
    EXPECT_TRUE(waitUntil([&] { return restoreWindowGone(); }, 5s));
    EXPECT_FALSE(program_.wait(0ms).has_value()) << programLog();
}

TEST_F(PreviewProgramTest, EnterPreviewsAndEscBringsTheWholeWindowBack) {
    drawTriangle();
    input_.key("Return");
    startPreviewAndCheck("enter");
    // The clipped designer still has the keyboard.
    input_.key("Escape");
    EXPECT_TRUE(waitUntil([&] { return showsTheWholeDesigner(); }, 5s))
        << keepScreenshot(probe_.screenshot(), "preview-esc");
    EXPECT_TRUE(waitUntil([&] { return restoreWindowGone(); }, 5s));
    // The shape is still closed: the outline's closing edge is there.
    const Screenshot s = probe_.screenshot();
    int black = 0;
    const int mx = (kTriangle[0].x + kTriangle[2].x) / 2, my = (kTriangle[0].y + kTriangle[2].y) / 2;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) black += s.at(mx + dx, my + dy) == kBlack;
    EXPECT_GT(black, 0) << keepScreenshot(s, "preview-esc-outline");
}

}  // namespace
}  // namespace framlet::test
