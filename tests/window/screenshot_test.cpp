// The README's screenshot: the real program with a speech bubble traced
// over a background picture with the Line tool, the closed outline's hints
// on the canvas. The screen goes to FRAMLET_SCREENSHOT in the build tree;
// scripts/update-screenshot.sh copies it into docs/. Only the picture and
// the outline are checked, not the hint texts' glyphs.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "designer/Form1Layout.h"
#include "designer/MainToolbarButtons.h"
#include "platform/controls/Toolbar.h"
#include "support/ScreenPixels.h"
#include "support/WindowTest.h"
#include "tests/support/TempFolder.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

// Where the picture's corner lands with the offsets at their start values
// (10, 10), under the one-row toolbar, in screen pixels.
constexpr POINTAPI kPictureCorner{10, 39};

// The outline, clicked corner by corner around the bubble in the picture.
const std::vector<POINTAPI> kOutline = {{490, 286}, {882, 286}, {914, 318}, {914, 582}, {882, 614},
                                        {618, 614}, {524, 696}, {552, 614}, {490, 614}, {456, 582},
                                        {456, 318}};

// A pale sky with a speech bubble on it: what a window of that shape might
// show. Drawn in screen pixels, then moved to the picture's corner.
QImage backgroundPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-kPictureCorner.X, -kPictureCorner.Y);
    QLinearGradient sky(0, kPictureCorner.Y, 0, kPictureCorner.Y + height);
    sky.setColorAt(0, QColor(205, 226, 247));
    sky.setColorAt(1, QColor(240, 246, 252));
    p.fillRect(QRectF(kPictureCorner.X, kPictureCorner.Y, width, height), sky);

    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(470, 300, 430, 300), 36, 36);
    QPainterPath tail;
    tail.moveTo(570, 590);
    tail.lineTo(626, 590);
    tail.lineTo(534, 680);
    tail.closeSubpath();
    bubble = bubble.united(tail);
    QLinearGradient face(0, 300, 0, 680);
    face.setColorAt(0, QColor(255, 183, 77));
    face.setColorAt(1, QColor(239, 124, 42));
    p.setPen(QPen(QColor(150, 70, 20), 4));
    p.setBrush(face);
    p.drawPath(bubble);
    // Lines of text in the bubble.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 240));
    for (auto [y, w] : {std::pair{360, 330}, std::pair{410, 290}, std::pair{460, 340}, std::pair{510, 200}})
        p.drawRoundedRect(QRectF(520, y, w, 22), 11, 11);
    p.end();
    return image;
}

QPoint centreOfOpenButton() {
    Toolbar bar("Toolbar1");
    addButtons(bar, Form1Layout::toolbar1Buttons());
    const int index = MainButton::Open;
    return {bar.buttonLeft(index) + bar.buttonWidth(index) / 2, 2 + Toolbar::kButtonHeight / 2};
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(designer_.start());
        picture_ = backgroundPicture(designer_.width() - kPictureCorner.X, designer_.height() - kPictureCorner.Y);
        ASSERT_TRUE(picture_.save(QString::fromStdString(picturePath_), "BMP"));
    }

    // What the canvas shows at (x, y) before the outline is drawn over it.
    uint32_t background(int x, int y) const {
        const int px = x - kPictureCorner.X, py = y - kPictureCorner.Y;
        if (px < 0 || py < 0 || px >= picture_.width() || py >= picture_.height()) return kWhite;
        return picture_.pixel(px, py) & 0xFFFFFF;
    }

    // Sample points along the outline's edges, the closing one included,
    // where no pixel nearby shows the inverting pen over the background.
    int gapsInOutline(const Screenshot& s) const {
        int gaps = 0;
        for (size_t i = 0; i < kOutline.size(); ++i) {
            const POINTAPI a = kOutline[i], b = kOutline[(i + 1) % kOutline.size()];
            for (int k = 2; k <= 38; ++k) {
                const double t = k / 40.0;
                const int cx = static_cast<int>(std::lround(a.X + t * (b.X - a.X)));
                const int cy = static_cast<int>(std::lround(a.Y + t * (b.Y - a.Y)));
                bool inverted = false;
                for (int y = cy - 1; y <= cy + 1; ++y)
                    for (int x = cx - 1; x <= cx + 1; ++x)
                        inverted = inverted || s.at(x, y) == (~background(x, y) & 0xFFFFFF);
                gaps += inverted ? 0 : 1;
            }
        }
        return gaps;
    }

    ProgramSession designer_{session(), "screenshot"};
    framlet::testing::TempFolder folder_{"framlet-window-screenshot"};
    const std::string picturePath_ = folder_.file("bubble.bmp");
    QImage picture_;
};

TEST_F(ScreenshotTest, TheOutlineTracedOverAPicture) {
    const QPoint open = centreOfOpenButton();
    designer_.clickAt({open.x(), open.y()});
    // Off the toolbar, so that no tooltip stays in the picture.
    designer_.input.move(980, 740);
    ASSERT_TRUE(designer_.chooseInFileDialog("打开", picturePath_));
    const POINTAPI probe{700, 380};
    ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return s.at(probe.X, probe.Y) == background(probe.X, probe.Y); }))
        << "the picture did not appear " << keepScreenshot(designer_.last, "screenshot-picture");

    designer_.closeOutline(kOutline);
    designer_.input.move(1010, 750);
    ASSERT_TRUE(designer_.waitFor([&](const Screenshot& s) { return gapsInOutline(s) == 0; }))
        << gapsInOutline(designer_.last) << " sample points show no outline "
        << keepScreenshot(designer_.last, "screenshot-outline");
    // Closing prints its hints in the same event; a moment later the screen is settled.
    std::this_thread::sleep_for(1s);
    const Screenshot shot = designer_.shot();
    EXPECT_EQ(gapsInOutline(shot), 0) << keepScreenshot(shot, "screenshot-settled");
    std::filesystem::create_directories(std::filesystem::path(FRAMLET_SCREENSHOT).parent_path());
    ASSERT_TRUE(shot.writePng(FRAMLET_SCREENSHOT)) << FRAMLET_SCREENSHOT;

    // The file, read back, is that screen: the outline over the picture.
    const QImage written(QString::fromStdString(FRAMLET_SCREENSHOT));
    ASSERT_EQ(written.size(), QSize(shot.width, shot.height)) << FRAMLET_SCREENSHOT;
    Screenshot readBack{shot.width, shot.height, {}};
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x) readBack.pixels.push_back(written.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(gapsInOutline(readBack), 0);
    EXPECT_TRUE(readBack.pixels == shot.pixels);
}

}  // namespace
}  // namespace framlet::test
