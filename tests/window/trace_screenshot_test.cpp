// The README's screenshot of tracing: the real program with a badge, a PNG
// with transparency named on the command line; the real key T opens the
// dialog "描出轮廓", the tolerance is raised to 1 with its spin button, and
// the live outline shows on the canvas beside the dialog. The screen goes to
// FRAMLET_SCREENSHOT in the build tree; scripts/update-screenshot.sh copies
// it into docs/. The dialog and the outline are checked, not the glyphs.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/ScreenPixels.h"
#include "support/WindowTest.h"
#include "tests/support/TempFolder.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

const char* const kTraceTitle = "描出轮廓";
// The picture's corner at the design offsets, under the one-row toolbar.
constexpr int kPictureX = 10, kPictureY = 39;
// Left of the dialog, which opens at the screen's right edge, and above the
// taskbar, which the window manager shows again when the dialog takes the focus.
constexpr int kPictureWidth = 640, kPictureHeight = 680;
constexpr int kAlphaThreshold = 128;  // what the dialog traces a PNG by at first

QPainterPath star(QPointF centre, double outer, double inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF p = centre + QPointF(r * std::cos(a), r * std::sin(a));
        i ? path.lineTo(p) : path.moveTo(p);
    }
    path.closeSubpath();
    return path;
}

// A rounded badge with a round window through it, a star floating in the
// window and a dot beside the badge: one shape with a hole and two islands,
// antialiased on a transparent background.
QImage badge() {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(310, 360);
    const QRectF body(100, 150, 420, 420);

    QPainterPath plate;
    plate.addRoundedRect(body, 100, 100);
    QPainterPath window;
    window.addEllipse(centre, 122, 122);
    plate = plate.subtracted(window);
    // Light rims, so that the inverting pen draws the outline dark on them
    // as on the white canvas beside them.
    QLinearGradient face(body.topLeft(), body.bottomRight());
    face.setColorAt(0, QColor(86, 204, 242));
    face.setColorAt(1, QColor(32, 84, 180));
    p.setPen(QPen(QColor(255, 196, 64), 8));
    p.setBrush(face);
    p.drawPath(plate);
    // A sheen inside the rim and a shade around the window.
    p.setPen(QPen(QColor(255, 255, 255, 110), 6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body.adjusted(18, 18, -18, -18), 82, 82);
    p.setPen(QPen(QColor(12, 40, 100, 120), 8));
    p.drawEllipse(centre, 132, 132);

    QRadialGradient gold(centre + QPointF(-20, -30), 110);
    gold.setColorAt(0, QColor(255, 240, 160));
    gold.setColorAt(1, QColor(245, 160, 30));
    p.setPen(QPen(QColor(255, 214, 110), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(gold);
    p.drawPath(star(centre, 92, 40));

    QRadialGradient coral(QPointF(560, 92), 48);
    coral.setColorAt(0, QColor(255, 170, 160));
    coral.setColorAt(1, QColor(226, 62, 60));
    p.setPen(QPen(QColor(255, 150, 130), 4));
    p.setBrush(coral);
    p.drawEllipse(QPointF(572, 104), 36, 36);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool inMask(const QImage& picture, int x, int y) {
    return x >= 0 && y >= 0 && x < picture.width() && y < picture.height() &&
           qAlpha(picture.pixel(x, y)) >= kAlphaThreshold;
}

// Whether every pixel within `r` of (x, y) is on the same side of the mask's edge.
bool awayFromTheEdge(const QImage& picture, int x, int y, int r) {
    const bool inside = inMask(picture, x, y);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (inMask(picture, x + dx, y + dy) != inside) return false;
    return true;
}

struct Changes {
    int edgeSamples = 0, edgeUnchanged = 0;  // sample pixels along the mask's edge with no change nearby
    int farChanged = 0;                      // pixels well away from the edge that changed
};

// Where `after` differs from `before` over the picture: along the edge of the
// mask, within two pixels of every sampled edge pixel; away from it, nowhere.
// The dialog's frame, `covered`, is left out.
Changes changesOverThePicture(const QImage& picture, const Screenshot& before, const Screenshot& after,
                              const WindowGeometry& covered) {
    Changes c;
    int edgeSeen = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int sx = kPictureX + x, sy = kPictureY + y;
            if (sx >= covered.x - 8 && sx < covered.x + covered.width + 8 && sy >= covered.y - 40 &&
                sy < covered.y + covered.height + 8)
                continue;
            if (awayFromTheEdge(picture, x, y, 4)) {
                c.farChanged += after.at(sx, sy) != before.at(sx, sy);
                continue;
            }
            if (!inMask(picture, x, y) || awayFromTheEdge(picture, x, y, 1) || edgeSeen++ % 5) continue;
            ++c.edgeSamples;
            bool changed = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) changed = changed || after.at(sx + dx, sy + dy) != before.at(sx + dx, sy + dy);
            c.edgeUnchanged += changed ? 0 : 1;
        }
    return c;
}

int differingPixels(const Screenshot& a, const Screenshot& b, const Rect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

class TraceScreenshotTest : public ::testing::Test {
protected:
    framlet::testing::TempFolder folder_{"framlet-window-trace-screenshot"};
    ProgramSession program_{session(), "trace-screenshot"};
};

TEST_F(TraceScreenshotTest, TheTraceDialogPreviewsTheOutlineOfABadge) {
    const QImage picture = badge();
    const std::string path = folder_.file("badge.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
    // The star's gold, the plate's blue and the canvas through the window.
    const auto pictureShown = [&](const Screenshot& s) {
        return s.at(kPictureX + 310, kPictureY + 360) != kWhite && s.at(kPictureX + 310, kPictureY + 200) != kWhite &&
               s.at(kPictureX + 200, kPictureY + 360) == kWhite;
    };
    ASSERT_TRUE(program_.start({path}, pictureShown)) << program_.log();
    XInput& input = program_.input;
    input.move(980, 740);
    std::this_thread::sleep_for(500ms);
    const Screenshot before = program_.shot();

    input.key("t");
    const unsigned long dialog = program_.focusedWindow(kTraceTitle);
    ASSERT_NE(dialog, 0u) << "no dialog " << keepScreenshot(program_.shot(), "trace-screenshot-no-dialog");
    const WindowGeometry at = program_.probe.geometry(dialog);
    ASSERT_GE(at.x, kPictureX + kPictureWidth) << "the dialog covers the picture";
    const auto outlineShown = [&](const Screenshot& s) {
        const Changes c = changesOverThePicture(picture, before, s, at);
        return c.edgeSamples > 100 && c.edgeUnchanged == 0 && c.farChanged == 0;
    };
    ASSERT_TRUE(program_.waitFor(outlineShown)) << keepScreenshot(program_.last, "trace-screenshot-exact");
    std::this_thread::sleep_for(300ms);
    const Screenshot exact = program_.shot();

    // The spin button's upper half, at (1500, 1995) twips, 270 x 285, in the
    // client area: the tolerance goes from 0 to 1 and the outline simplifies.
    program_.clickAt({at.x + (1500 + 270 / 2) / 15, at.y + (1995 + 285 / 4) / 15});
    input.move(980, 740);
    const Rect pictureArea{kPictureX, kPictureY, kPictureX + kPictureWidth, kPictureY + kPictureHeight};
    EXPECT_TRUE(program_.waitFor([&](const Screenshot& s) { return differingPixels(s, exact, pictureArea) > 0; }))
        << "the outline stayed as it was " << keepScreenshot(program_.last, "trace-screenshot-tolerance");
    EXPECT_TRUE(program_.waitFor(outlineShown)) << keepScreenshot(program_.last, "trace-screenshot-simplified");
    std::this_thread::sleep_for(1s);
    const Screenshot shot = program_.shot();
    EXPECT_NE(program_.probe.viewableWindowNamed(kTraceTitle), 0u) << "the dialog is not on the screen";
    const Changes settled = changesOverThePicture(picture, before, shot, at);
    EXPECT_EQ(settled.edgeUnchanged, 0) << "of " << settled.edgeSamples << keepScreenshot(shot, "trace-screenshot-settled");
    EXPECT_EQ(settled.farChanged, 0);
    // The dialog shows on the screen where its window is, not the canvas.
    EXPECT_GT(differingPixels(shot, before, Rect{at.x, at.y, at.x + at.width, at.y + at.height}),
              at.width * at.height / 4);

    std::filesystem::create_directories(std::filesystem::path(FRAMLET_SCREENSHOT).parent_path());
    ASSERT_TRUE(shot.writePng(FRAMLET_SCREENSHOT)) << FRAMLET_SCREENSHOT;
    const QImage written(QString::fromStdString(FRAMLET_SCREENSHOT));
    ASSERT_EQ(written.size(), QSize(shot.width, shot.height)) << FRAMLET_SCREENSHOT;
    std::vector<uint32_t> readBack;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x) readBack.push_back(written.pixel(x, y) & 0xFFFFFF);
    EXPECT_TRUE(readBack == shot.pixels);

    input.key("Escape");
    program_.stop();
}

}  // namespace
}  // namespace framlet::test
