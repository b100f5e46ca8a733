// At a device pixel ratio of 2 (QT_SCALE_FACTOR=2) everything the program
// sees is in logical pixels: the canvas, the mouse and the window region
// still line up with each other on the screen.
#include "platform/Form.h"
#include "platform/Region.h"
#include "platform/qt/QtHost.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

const bool kScaled = setBeforeQApplication("QT_SCALE_FACTOR", "2");

constexpr int kScale = 2;
constexpr int kLeft = 40, kTop = 30;  // logical pixels
constexpr uint32_t kFormPixel = 0x2878C8;
constexpr Color kFormColor = RGB(0x28, 0x78, 0xC8);

bool insideTriangle(double x, double y) {
    // The triangle (10, 190), (150, 10), (290, 190), by its three edges.
    auto side = [&](double ax, double ay, double bx, double by) { return (bx - ax) * (y - ay) - (by - ay) * (x - ax); };
    const double a = side(10, 190, 150, 10), b = side(150, 10, 290, 190), c = side(290, 190, 10, 190);
    return (a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0);
}

TEST(ScaledDisplayTest, RegionCanvasAndMouseLineUp) {
    ASSERT_TRUE(kScaled);
    QtHost host;
    EXPECT_EQ(host.screen().widthPixels(), XSession::kWidth / kScale);
    EXPECT_EQ(host.screen().heightPixels(), XSession::kHeight / kScale);

    Form form(host, "Scaled");
    form.caption = "Scaled window";
    form.borderStyle = BorderStyle::None;
    form.showInTaskbar = false;
    form.setBackColor(kFormColor);
    form.Move(kLeft * 15, kTop * 15, 300 * 15, 200 * 15);
    const POINTAPI triangle[] = {{10, 190}, {150, 10}, {290, 190}};
    form.SetWindowRgn(Region::Polygon(triangle, 3, FillMode::Alternate));
    std::vector<std::pair<float, float>> presses;
    form.OnMouseDown = [&](int, int, float x, float y) { presses.push_back({x, y}); };

    XProbe probe(session().display());
    XInput input(session());
    const Screenshot behind = probe.screenshot();
    form.Show();
    // A black line across the triangle, drawn on the canvas in logical pixels.
    form.canvas().ForeColor = RGB(0, 0, 0);
    form.canvas().Line(100, 150, 200, 150);
    form.canvasChanged();
    ASSERT_TRUE(waitWithQt([&] { return probe.screenshot().at(kScale * (kLeft + 150), kScale * (kTop + 120)) == kFormPixel; }, 10s));
    pumpQtFor(300ms);
    const Screenshot shot = probe.screenshot();

    int wrong = 0;
    for (int ly = 0; ly < 200; ly += 2) {
        for (int lx = 0; lx < 300; lx += 2) {
            // Skip pixels that an edge passes close to.
            const bool in = insideTriangle(lx + 0.5, ly + 0.5);
            bool certain = true;
            for (double dx : {-1.5, 1.5})
                for (double dy : {-1.5, 1.5}) certain = certain && insideTriangle(lx + 0.5 + dx, ly + 0.5 + dy) == in;
            if (!certain || (ly == 150 && lx >= 100 && lx < 200)) continue;
            for (int sy = 0; sy < kScale; ++sy) {
                for (int sx = 0; sx < kScale; ++sx) {
                    const int x = kScale * (kLeft + lx) + sx, y = kScale * (kTop + ly) + sy;
                    if (shot.at(x, y) != (in ? kFormPixel : behind.at(x, y))) ++wrong;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << keepScreenshot(shot, "scaled");
    // The canvas line covers both device rows of logical row 150, from x 100 up to 200.
    for (int lx = 100; lx < 200; lx += 7)
        for (int s = 0; s < kScale; ++s)
            EXPECT_EQ(shot.at(kScale * (kLeft + lx) + s, kScale * (kTop + 150) + s), 0u) << "line at " << lx;
    EXPECT_EQ(shot.at(kScale * (kLeft + 150), kScale * (kTop + 151)), kFormPixel);

    // Clicks: device pixels to logical coordinates; outside the region nothing.
    // Regression: odd device pixels arrived rounded up to the next logical pixel.
    struct Case {
        int deviceX, deviceY;
        bool inside;
    };
    const Case cases[] = {
        {kScale * (kLeft + 150) + 1, kScale * (kTop + 100) + 1, true},
        {kScale * (kLeft + 40), kScale * (kTop + 180), true},
        {kScale * (kLeft + 20) + 1, kScale * (kTop + 20) + 1, false},
        {kScale * (kLeft + 280), kScale * (kTop + 30), false},
    };
    for (const Case& c : cases) {
        presses.clear();
        input.move(c.deviceX, c.deviceY);
        input.click(1);
        if (c.inside)
            waitWithQt([&] { return !presses.empty(); }, 3s);
        else
            pumpQtFor(300ms);
        if (!c.inside) {
            EXPECT_TRUE(presses.empty()) << c.deviceX << "," << c.deviceY;
            pumpQtFor(450ms);
            continue;
        }
        ASSERT_EQ(presses.size(), 1u) << c.deviceX << "," << c.deviceY;
        EXPECT_FLOAT_EQ(presses[0].first, c.deviceX / 2.0f - kLeft);
        EXPECT_FLOAT_EQ(presses[0].second, c.deviceY / 2.0f - kTop);
        pumpQtFor(500ms);  // not a double-click with the next one
    }
}

}  // namespace
}  // namespace framlet::test
