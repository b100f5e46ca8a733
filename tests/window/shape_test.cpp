// A window given a region shows its pixels and takes the mouse only inside it.
#include <cmath>
#include <vector>

#include "platform/Form.h"
#include "platform/Region.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "support/Outline.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

constexpr Color kFormColor = RGB(200, 40, 40);
constexpr uint32_t kFormPixel = 0xC82828;  // the same as 0x00RRGGBB

// A pentagram: its outline crosses itself, so the even-odd rule leaves the
// pentagon in the middle out.
std::vector<POINTAPI> star(int cx, int cy, int r) {
    std::vector<POINTAPI> points;
    for (int k = 0; k < 5; ++k) {
        const double a = -M_PI / 2 + k * 4 * M_PI / 5;
        points.push_back({static_cast<int32_t>(std::lround(cx + r * std::cos(a))),
                          static_cast<int32_t>(std::lround(cy + r * std::sin(a)))});
    }
    return points;
}

struct Press {
    int button;
    float x, y;
};

class ShapedWindowTest : public ::testing::Test {
protected:
    static constexpr int kLeft = 120, kTop = 90, kSize = 400;

    void SetUp() override {
        form_ = std::make_unique<Form>(host_, "Shaped");
        form_->caption = "Shaped window";
        form_->borderStyle = BorderStyle::None;
        form_->showInTaskbar = false;
        form_->setBackColor(kFormColor);
        form_->Move(kLeft * 15, kTop * 15, kSize * 15, kSize * 15);
        form_->OnMouseDown = [this](int b, int, float x, float y) { presses_.push_back({b, x, y}); };
    }
    void TearDown() override { form_.reset(); }

    // Shows the form and waits until the screen shows it at `probePoint` (window pixels).
    void showAndWait(POINTAPI probePoint) {
        form_->Show();
        ASSERT_TRUE(waitWithQt(
            [&] {
                return probe_.viewableWindowNamed("Shaped window") != 0 &&
                       probe_.screenshot().at(kLeft + probePoint.X, kTop + probePoint.Y) == kFormPixel;
            },
            10s))
            << "the shaped window never appeared";
        pumpQtFor(200ms);
    }

    QtHost host_;
    std::unique_ptr<Form> form_;
    std::vector<Press> presses_;
    XProbe probe_{session().display()};
    XInput input_{session()};
};

TEST_F(ShapedWindowTest, StarRegionShowsOnlyInsideAndLeavesTheCentreOut) {
    const std::vector<POINTAPI> outline = star(200, 210, 190);
    const Screenshot behind = probe_.screenshot();
    form_->SetWindowRgn(Region::Polygon(outline.data(), static_cast<int>(outline.size()), FillMode::Alternate));
    showAndWait({200, 40});  // near the top tip
    const Screenshot shot = probe_.screenshot();

    int checked = 0, wrong = 0;
    for (int y = 0; y < kSize; y += 3) {
        for (int x = 0; x < kSize; x += 3) {
            const double cx = x + 0.5, cy = y + 0.5;
            if (distanceToOutline(outline, cx, cy) < 1.5) continue;
            const bool inside = insideEvenOdd(outline, cx, cy);
            const uint32_t expected = inside ? kFormPixel : behind.at(kLeft + x, kTop + y);
            ++checked;
            if (shot.at(kLeft + x, kTop + y) != expected) ++wrong;
        }
    }
    EXPECT_GT(checked, 10000);
    EXPECT_EQ(wrong, 0) << "screen " << keepScreenshot(shot, "star-actual") << ", behind "
                        << keepScreenshot(behind, "star-behind");
    // The pentagon in the middle is outside: the desktop shows through.
    EXPECT_EQ(shot.at(kLeft + 200, kTop + 210), behind.at(kLeft + 200, kTop + 210));
}

TEST_F(ShapedWindowTest, StarRegionTakesClicksOnlyInside) {
    const std::vector<POINTAPI> outline = star(200, 210, 190);
    form_->SetWindowRgn(Region::Polygon(outline.data(), static_cast<int>(outline.size()), FillMode::Alternate));
    showAndWait({200, 40});

    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {200, 40, true},    // top tip
        {70, 170, true},    // left arm
        {200, 210, false},  // the centre pentagon
        {20, 20, false},    // the window's corner, outside the star
        {200, 390, false},  // between the two lower tips
    };
    for (const Case& c : cases) {
        ASSERT_EQ(insideEvenOdd(outline, c.x + 0.5, c.y + 0.5), c.inside) << "bad case " << c.x << "," << c.y;
        presses_.clear();
        input_.move(kLeft + c.x, kTop + c.y);
        input_.click(1);
        if (c.inside)
            waitWithQt([&] { return !presses_.empty(); }, 3s);
        else
            pumpQtFor(300ms);
        if (c.inside) {
            ASSERT_EQ(presses_.size(), 1u) << "no press at " << c.x << "," << c.y;
            EXPECT_EQ(presses_[0].button, 1);
            EXPECT_FLOAT_EQ(presses_[0].x, c.x);
            EXPECT_FLOAT_EQ(presses_[0].y, c.y);
        } else {
            EXPECT_TRUE(presses_.empty()) << "a press outside the region reached the form at " << c.x << "," << c.y;
        }
        pumpQtFor(450ms);  // the next click is no double-click
    }
}

TEST_F(ShapedWindowTest, RemovingTheRegionShowsTheWholeWindowAgain) {
    const std::vector<POINTAPI> triangle = {{10, 390}, {200, 10}, {390, 390}};
    form_->SetWindowRgn(Region::Polygon(triangle.data(), 3, FillMode::Alternate));
    showAndWait({200, 300});
    EXPECT_NE(probe_.screenshot().at(kLeft + 20, kTop + 20), kFormPixel);

    form_->SetWindowRgn(std::nullopt);
    EXPECT_TRUE(waitWithQt([&] { return probe_.screenshot().at(kLeft + 20, kTop + 20) == kFormPixel; }, 5s));
    // A region without any pixel leaves nothing of the window on screen.
    form_->SetWindowRgn(Region());
    const Screenshot shot = [&] {
        pumpQtFor(300ms);
        return probe_.screenshot();
    }();
    EXPECT_NE(shot.at(kLeft + 200, kTop + 300), kFormPixel) << keepScreenshot(shot, "empty-region");
}

// The region of a window with a frame counts from the frame's outer corner:
// the part over the runtime's frame and caption cuts nothing of the client.
TEST(FramedShapeTest, RegionCountsFromTheOuterCornerOfTheFrame) {
    QtHost host;
    Form form(host, "Framed");
    form.caption = "Framed shaped window";
    form.borderStyle = BorderStyle::FixedSingle;
    form.minButton = form.maxButton = false;
    form.setBackColor(kFormColor);
    form.setClientSize(300 * 15, 200 * 15);
    form.Move(100 * 15, 100 * 15, form.Width(), form.Height());
    const POINTAPI box[] = {{0, 0}, {250, 0}, {250, 120}, {0, 120}};
    form.SetWindowRgn(Region::Polygon(box, 4, FillMode::Alternate));
    form.Show();
    XProbe probe(session().display());
    unsigned long w = 0;
    ASSERT_TRUE(waitWithQt(
        [&] {
            w = probe.viewableWindowNamed("Framed shaped window");
            if (!w) return false;
            const WindowGeometry g = probe.geometry(w);
            return probe.screenshot().at(g.x + 5, g.y + 5) == kFormPixel;
        },
        10s));
    pumpQtFor(300ms);
    const WindowGeometry g = probe.geometry(w);
    const Screenshot shot = probe.screenshot();
    const int visibleWidth = 250 - form.clientOffsetXPixels(), visibleHeight = 120 - form.clientOffsetYPixels();
    ASSERT_GT(form.clientOffsetYPixels(), 0);
    EXPECT_EQ(shot.at(g.x + visibleWidth - 1, g.y + visibleHeight - 1), kFormPixel) << keepScreenshot(shot, "framed");
    EXPECT_NE(shot.at(g.x + visibleWidth, g.y + 5), kFormPixel);
    EXPECT_NE(shot.at(g.x + 5, g.y + visibleHeight), kFormPixel);
}

}  // namespace
}  // namespace framlet::test
