// Pictures dropped on the canvas or named on the command line become the
// background picture, as one chosen in the open dialog; a form file still
// reopens its shape. A picture with transparency shows over the canvas.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "designer/Form1.h"
#include "platform/Picture.h"
#include "support/DesignerHarness.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// 30 x 20: opaque red on the left half, half-transparent blue on the right,
// a clear bottom row.
QImage HalfClear() {
    QImage image(30, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            image.setPixel(x, y, y == 19 ? qRgba(0, 0, 0, 0) : x < 15 ? qRgb(255, 0, 0) : qRgba(0, 0, 255, 128));
    return image;
}

// Blue at alpha 128 over white, each channel rounded: (127, 127, 255).
constexpr Color kBlueOverWhite = RGB(127, 127, 255);
constexpr Color kWhite = RGB(255, 255, 255);

class DropPictureTest : public ::testing::Test {
protected:
    // The picture's corner with the design offsets 10 and 10.
    Color at(int x, int y) { return d.canvas().Point(10 + x, d.state().CanvasTop + 10 + y); }
    void drop(const std::string& path) { d.form.dispatchOLEDragDrop({path}, 0, 300, 300); }

    TempFolder dir{"framlet-drop"};
    DesignerHarness d;
};

}  // namespace

TEST_F(DropPictureTest, ADroppedPngIsShownBlendedOverTheCanvas) {
    const std::string png = dir.write("art.png", Encode(HalfClear(), "png"));
    drop(png);
    EXPECT_TRUE(d.host.msgBoxes.empty());
    EXPECT_EQ(d.form.Check1->Value(), 1);
    EXPECT_EQ(d.form.LoadDialog->FileName, png);
    EXPECT_EQ(d.state().PictureFile, png);
    EXPECT_EQ(at(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(at(20, 2), kBlueOverWhite);
    EXPECT_EQ(at(20, 19), kWhite) << "a clear pixel leaves the canvas";
    // Decoded behind the busy pointer, served while it waits.
    EXPECT_EQ(d.host.busyWhileServing, std::vector<bool>{true});
    EXPECT_FALSE(d.host.busy());

    // Unchecked and checked again: the same picture, without a dialog.
    d.form.Check1->setValue(0);
    EXPECT_EQ(at(2, 2), kWhite);
    d.form.Check1->setValue(1);
    EXPECT_EQ(at(2, 2), RGB(255, 0, 0));
    EXPECT_TRUE(d.host.dialogs.empty());
}

TEST_F(DropPictureTest, EveryFormatReadMayBeDropped) {
    const QImage opaque = HalfClear().convertToFormat(QImage::Format_RGB32);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.bmp", Encode(opaque, "bmp")},
        {"a.jpg", Encode(opaque, "jpeg", 95)},
        {"a.webp", Encode(HalfClear(), "webp", 100)},
        {"a.tif", Encode(HalfClear(), "tiff")},
        {"a.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'>"
                  "<rect width='15' height='19' fill='red'/></svg>"},
        // Named for another format: the bytes decide.
        {"png-named.jpg", Encode(HalfClear(), "png")},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        drop(dir.write(name, bytes));
        EXPECT_TRUE(d.host.msgBoxes.empty());
        EXPECT_EQ(d.form.LoadDialog->FileName, dir.file(name));
        const Color corner = at(2, 2);
        EXPECT_GE(corner & 0xFF, 240u);
        EXPECT_LE((corner >> 8) & 0xFF, 15u);
    }
}

TEST_F(DropPictureTest, ADamagedPictureSaysSoAndChangesNothing) {
    const std::string good = dir.write("good.png", Encode(HalfClear(), "png"));
    drop(good);
    const std::vector<uint32_t> before(d.canvas().bits(), d.canvas().bits() + d.canvas().width() * d.canvas().height());
    const std::string png = Encode(HalfClear(), "png");
    drop(dir.write("cut.png", png.substr(0, png.size() / 2)));
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_EQ(d.host.msgBoxes[0].text, "打开了无效的图像文件!");
    EXPECT_EQ(d.host.msgBoxes[0].style, 16);
    EXPECT_EQ(d.form.LoadDialog->FileName, good);
    EXPECT_EQ(d.state().PictureFile, good);
    const std::vector<uint32_t> after(d.canvas().bits(), d.canvas().bits() + d.canvas().width() * d.canvas().height());
    EXPECT_EQ(before, after);

    // A missing picture says that it cannot be read.
    d.host.msgBoxes.clear();
    drop(dir.file("gone.png"));
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_EQ(d.host.msgBoxes[0].text, "图片无法装入：\n" + dir.file("gone.png") + "\n\n原因：文件不存在");
    EXPECT_EQ(d.form.LoadDialog->FileName, good);
}

TEST_F(DropPictureTest, AFormFileStillReopensItsShape) {
    drop(dir.write("shape.frm", "VERSION 5.00\r\nBegin VB.Form Form1\r\n"));  // not a shape Framlet wrote
    ASSERT_EQ(d.host.msgBoxes.size(), 1u);
    EXPECT_NE(d.host.msgBoxes[0].text.find("无法打开窗体文件"), std::string::npos);
    EXPECT_TRUE(d.host.busyWhileServing.empty()) << "no picture load was tried";
}

TEST(DropPictureStart, APictureNamedOnTheCommandLineOpensAfterTheStartTick) {
    TempFolder dir{"framlet-drop"};
    const std::string png = dir.write("art.png", Encode(HalfClear(), "png"));
    DesignerHarness d(1024, 768, false);
    d.form.openFile(png);
    EXPECT_TRUE(d.form.LoadDialog->FileName.empty());
    d.host.advance(1);
    EXPECT_EQ(d.form.LoadDialog->FileName, png);
    EXPECT_EQ(d.form.Check1->Value(), 1);
    EXPECT_EQ(d.canvas().Point(10 + 20, d.state().CanvasTop + 12), kBlueOverWhite);
}
