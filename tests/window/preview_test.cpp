// The preview in the real program: the designer clipped to a drawn triangle
// with a real window shape, the restore window's blinking taskbar button, and
// both ways back to the whole window (a restore through the window manager, Esc).
#include <algorithm>
#include <thread>
#include <vector>

#include "support/Outline.h"
#include "support/ScreenPixels.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

const char* const kRestoreCaption = "单击此按键可恢复原窗体";
constexpr int kToolbarBottom = 40;  // the toolbar row and a margin, in pixels

// Below the guide text, so the outline crosses nothing already drawn.
const std::vector<POINTAPI> kTriangle = {{300, 360}, {760, 420}, {470, 720}};

// The middle of the closing edge, from the last corner back to the first.
bool closingEdgeShows(const Screenshot& s) {
    return blackNear(s, (kTriangle[0].X + kTriangle[2].X) / 2, (kTriangle[0].Y + kTriangle[2].Y) / 2);
}

class PreviewProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program_.start());
        for (unsigned long w : probe_.windowsNamed("TaskBar"))
            if (probe_.viewable(w)) taskbarTop_ = std::min(taskbarTop_, probe_.geometry(w).y);
    }

    // Two clicks and a double-click on the third corner close the triangle.
    void drawTriangle() {
        program_.closeOutline(kTriangle);
        ASSERT_TRUE(program_.waitFor(closingEdgeShows))
            << "the triangle did not close " << keepScreenshot(program_.last, "preview-draw");
    }

    // Sampled pixels clear of the outline (and, outside, of the taskbar) that
    // do not show what they should: the designer's white inside, and outside
    // the desktop when clipped, the designer's white when whole.
    int wrongPixels(const Screenshot& s, bool clipped) {
        int wrong = 0;
        for (int y = 0; y < s.height; y += 5) {
            for (int x = 0; x < s.width; x += 5) {
                const double cx = x + 0.5, cy = y + 0.5;
                if (distanceToOutline(kTriangle, cx, cy) < 3) continue;
                const bool inside = insideEvenOdd(kTriangle, cx, cy);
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
        waitUntil([&] { return (found = probe_.managedWindowNamed(kRestoreCaption)) != 0; }, 10s);
        return found;
    }
    bool restoreWindowGone() { return probe_.windowsNamed(kRestoreCaption).empty(); }

    void startPreviewAndCheck(const char* how) {
        SCOPED_TRACE(how);
        EXPECT_TRUE(waitUntil([&] { return showsOnlyTheTriangle(); }, 5s))
            << wrongPixels(probe_.screenshot(), true) << " pixels wrong "
            << keepScreenshot(probe_.screenshot(), std::string("preview-clipped-") + how);
        const unsigned long w = restoreWindow();
        ASSERT_NE(w, 0u) << "no restore window\n" << program_.log();
        EXPECT_NE(probe_.xprop(w, "WM_STATE").find("Iconic"), std::string::npos) << probe_.xprop(w, "WM_STATE");
        EXPECT_FALSE(probe_.hasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR"));
    }

    ProgramSession program_{session(), "preview"};
    XProbe& probe_ = program_.probe;
    XInput& input_ = program_.input;
    int taskbarTop_ = XSession::kHeight;
};

TEST_F(PreviewProgramTest, ToolbarPreviewClipsToTheTriangleBlinksAndRestoresThroughTheWindowManager) {
    drawTriangle();
    // The Preview button, above the first of DrawOK's pointer lines.
    program_.clickAt({105, 14});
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
    EXPECT_FALSE(program_.exitCode(0ms).has_value()) << program_.log();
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
    EXPECT_TRUE(closingEdgeShows(s)) << keepScreenshot(s, "preview-esc-outline");
}

}  // namespace
}  // namespace framlet::test
