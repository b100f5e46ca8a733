// Tracing in the real program: a bitmap painted on magenta, opened through
// the open dialog; the real key T opens the real dialog "描出轮廓", whose
// preview shows on the canvas; a click on the canvas picks the key colour
// there (and gives the designer no vertex); a click on OK makes the outline
// the shape; Enter previews it, and the X server's shape of the designer's
// window is the picture's mask where it shows, pixel for pixel. A PNG with
// transparency is traced by its alpha. Esc gives the screen back as it was.
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ScreenPixels.h"
#include "support/WindowTest.h"
#include "tests/support/TempFolder.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

const char* const kOpenTitle = "打开";
const char* const kTraceTitle = "描出轮廓";
const char* const kMessageTitle = "Framlet";
// The default offsets below the one-row toolbar.
constexpr int kPictureX = 10, kPictureY = 39;
constexpr int kWidth = 180, kHeight = 130;
constexpr QRgb kMagenta = 0xFFFF00FF;
constexpr QRgb kInk = 0xFF204080;
constexpr QRgb kPaper = 0xFFF0D090;

// A ring with an island in its hole, a disc beside it, a pair of pixels
// touching at a corner and a 1-pixel line, on magenta.
QImage artwork() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kMagenta);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int dx = x - 55, dy = y - 60;
            const int r2 = dx * dx + dy * dy;
            if (r2 < 45 * 45 && (r2 >= 25 * 25 || r2 < 10 * 10)) image.setPixel(x, y, r2 < 10 * 10 ? kPaper : kInk);
            const int ex = x - 140, ey = y - 40;
            if (ex * ex + ey * ey < 20 * 20) image.setPixel(x, y, kPaper);
        }
    image.setPixel(130, 100, kInk);
    image.setPixel(131, 101, kInk);
    for (int x = 110; x < 175; ++x) image.setPixel(x, 120, kInk);
    return image;
}

struct Box {
    int left, top, right, bottom;  // right and bottom excluded
};

// The rectangles the server holds as one shape of a window.
std::vector<Box> shapeOf(const std::string& display, unsigned long window, xcb_shape_kind_t kind) {
    std::vector<Box> boxes;
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c) == 0) {
        xcb_shape_get_rectangles_reply_t* reply = xcb_shape_get_rectangles_reply(
            c, xcb_shape_get_rectangles(c, static_cast<xcb_window_t>(window), kind), nullptr);
        if (reply) {
            const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply);
            for (int i = 0, n = xcb_shape_get_rectangles_rectangles_length(reply); i < n; ++i)
                boxes.push_back({r[i].x, r[i].y, r[i].x + r[i].width, r[i].y + r[i].height});
            std::free(reply);
        }
    }
    xcb_disconnect(c);
    return boxes;
}

// Where the window takes the mouse, as the server tests a pointer: inside
// both its input shape and its bounding shape (a window without an input
// shape of its own reads back its whole rectangle as the input shape).
std::vector<Box> effectiveInput(const std::string& display, unsigned long window, int width, int height) {
    std::vector<uint8_t> in(static_cast<size_t>(width) * height, 0);
    int bit = 1;
    for (xcb_shape_kind_t kind : {XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT}) {
        for (const Box& b : shapeOf(display, window, kind))
            for (int y = std::max(0, b.top); y < std::min(height, b.bottom); ++y)
                for (int x = std::max(0, b.left); x < std::min(width, b.right); ++x)
                    in[static_cast<size_t>(y) * width + x] |= static_cast<uint8_t>(bit);
        bit = 2;
    }
    std::vector<Box> boxes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (in[static_cast<size_t>(y) * width + x] == 3) boxes.push_back({x, y, x + 1, y + 1});
    return boxes;
}

// Screen pixels inside the shape and not in the mask or the other way round
// (a pixel covered twice by the shape counts too); the first few in `where`.
long differFromMask(const std::vector<Box>& shape, const std::vector<uint8_t>& mask, int width, int height,
                    std::string& where) {
    std::vector<uint8_t> covered(mask.size(), 0);
    long wrong = 0;
    std::ostringstream out;
    for (const Box& b : shape)
        for (int y = std::max(0, b.top); y < std::min(height, b.bottom); ++y)
            for (int x = std::max(0, b.left); x < std::min(width, b.right); ++x)
                if (covered[static_cast<size_t>(y) * width + x]++) ++wrong;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            if ((covered[i] != 0) == (mask[i] != 0)) continue;
            if (++wrong <= 5)
                out << "(" << x << "," << y << ") " << (covered[i] ? "only in the shape; " : "only in the mask; ");
        }
    where = out.str();
    return wrong;
}

// The designer's canvas pixels that the picture at the default offsets puts
// in the shape: those of the picture's pixels that `inShape` takes.
template <class InShape>
std::vector<uint8_t> maskOnCanvas(const QImage& image, int width, int height, InShape inShape) {
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inShape(image.pixel(x, y))) mask[static_cast<size_t>(y + kPictureY) * width + x + kPictureX] = 1;
    return mask;
}

class TraceProgramTest : public ::testing::Test {
protected:
    // Saves the picture, starts the program and opens the picture through
    // the open dialog.
    ::testing::AssertionResult startWithPicture(const QImage& image, const std::string& name, const char* format) {
        const std::string path = folder_.file(name);
        if (!image.save(QString::fromStdString(path), format))
            return ::testing::AssertionFailure() << "cannot save " << path;
        if (!program_.start()) return ::testing::AssertionFailure() << "the program did not start";
        program_.input.move(700, 600);
        program_.input.key("ctrl+o");
        if (!program_.chooseInFileDialog(kOpenTitle, path))
            return ::testing::AssertionFailure() << "the open dialog did not open " << path;
        return ::testing::AssertionSuccess();
    }

    // The designer window's pixels whose shape of `kind` differs from the
    // mask, once it stops differing or after ten seconds.
    long shapeDiffersFrom(const std::vector<uint8_t>& mask, xcb_shape_kind_t kind, std::string& where) {
        long wrong = 0;
        waitUntil(
            [&] {
                const std::vector<Box> shape =
                    kind == XCB_SHAPE_SK_BOUNDING
                        ? shapeOf(session().display(), program_.window, kind)
                        : effectiveInput(session().display(), program_.window, program_.width(), program_.height());
                wrong = differFromMask(shape, mask, program_.width(), program_.height(), where);
                return wrong == 0;
            },
            10s);
        return wrong;
    }

    framlet::testing::TempFolder folder_{"framlet-window-trace"};
    ProgramSession program_{session(), "trace"};
};

TEST_F(TraceProgramTest, TheTracedOutlineOfABitmapOnAKeyColourShapesThePreviewToItsMask) {
    const QImage image = artwork();
    ASSERT_TRUE(startWithPicture(image, "artwork.bmp", "BMP"));
    XInput& input = program_.input;
    const auto pictureShown = [&](const Screenshot& s) {
        return s.at(kPictureX, kPictureY) == (kMagenta & 0xFFFFFFu) &&
               s.at(kPictureX + 55, kPictureY + 60) == (kPaper & 0xFFFFFFu) &&
               s.at(kPictureX + 55, kPictureY + 20) == (kInk & 0xFFFFFFu);
    };
    ASSERT_TRUE(program_.waitFor(pictureShown)) << keepScreenshot(program_.last, "trace-picture");

    input.move(700, 600);
    input.key("t");
    const unsigned long dialog = program_.focusedWindow(kTraceTitle);
    ASSERT_NE(dialog, 0u) << "no dialog " << keepScreenshot(program_.shot(), "trace-no-dialog");
    const WindowGeometry at = program_.probe.geometry(dialog);

    // The preview: the ring's outer edge is drawn on the canvas with the
    // inverting pen (magenta turns green, ink turns its complement).
    const auto inverted = [](QRgb c) { return ~c & 0xFFFFFFu; };
    const int ringTop = kPictureY + 60 - 45;
    const auto previewOfTheMagentaKey = [&](const Screenshot& s) {
        int drawn = 0;
        for (int y = ringTop - 1; y <= ringTop + 1; ++y)
            drawn += s.at(kPictureX + 55, y) == inverted(kMagenta) || s.at(kPictureX + 55, y) == inverted(kInk);
        return drawn > 0 && s.at(kPictureX + 90, kPictureY) == (kMagenta & 0xFFFFFFu);
    };
    EXPECT_TRUE(program_.waitFor(previewOfTheMagentaKey)) << keepScreenshot(program_.last, "trace-preview");

    // A click on the disc takes its colour as the key: the magenta around
    // the picture now belongs to the shape, so the outline runs along the
    // picture's top edge.
    program_.clickAt({kPictureX + 140, kPictureY + 40});
    EXPECT_TRUE(program_.waitFor([&](const Screenshot& s) {
        return s.at(kPictureX + 90, kPictureY) == inverted(kMagenta);
    })) << keepScreenshot(program_.last, "trace-picked-paper");
    EXPECT_NE(program_.probe.viewableWindowNamed(kTraceTitle), 0u) << "the dialog went behind the canvas";
    // And a click on the magenta takes it back.
    program_.clickAt({kPictureX + 3, kPictureY + 3});
    EXPECT_TRUE(program_.waitFor(previewOfTheMagentaKey)) << keepScreenshot(program_.last, "trace-picked-magenta");

    // OK, clicked: 确 定 at (2160, 2865) twips, 1035 x 435, in the client area.
    program_.clickAt({at.x + (2160 + 1035 / 2) / 15, at.y + (2865 + 435 / 2) / 15});
    ASSERT_TRUE(waitUntil([&] { return program_.shownWindows(kTraceTitle).empty(); }, 10s))
        << "the dialog stayed " << keepScreenshot(program_.shot(), "trace-ok");
    std::this_thread::sleep_for(300ms);
    // The clicks on the canvas gave the designer no open polygon to ask about.
    EXPECT_TRUE(program_.shownWindows(kMessageTitle).empty())
        << "a question came up " << keepScreenshot(program_.shot(), "trace-question");

    const std::vector<uint8_t> mask = maskOnCanvas(image, program_.width(), program_.height(),
                                                   [](QRgb c) { return c != kMagenta; });

    input.move(700, 600);
    input.key("Return");  // the preview
    std::string where;
    long wrong = 0;
    for (xcb_shape_kind_t kind : {XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT}) {
        wrong = shapeDiffersFrom(mask, kind, where);
        EXPECT_EQ(wrong, 0) << (kind == XCB_SHAPE_SK_BOUNDING ? "bounding" : "input") << " shape: " << where
                            << keepScreenshot(program_.shot(), "trace-shape");
    }
    // What shows is the designer inside the mask and the desktop outside.
    EXPECT_TRUE(program_.waitFor([&](const Screenshot& s) {
        return s.at(kPictureX + 55, kPictureY + 60) != XSession::kDesktopColor &&
               s.at(kPictureX + 55, kPictureY + 40) == XSession::kDesktopColor &&
               s.at(kPictureX + 3, kPictureY + 3) == XSession::kDesktopColor;
    })) << keepScreenshot(program_.last, "trace-preview-screen");

    input.key("Escape");
    // The traced shape is unexported: quitting asks, and Enter's Yes quits.
    input.key("ctrl+x");
    ASSERT_NE(program_.focusedWindow(kMessageTitle), 0u) << keepScreenshot(program_.shot(), "trace-quit");
    input.key("Return");
    const std::optional<int> code = program_.exitCode(10s);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0) << program_.log();
}

// A PNG with transparency is traced by its alpha from the start: Enter in the
// dialog takes the outline at the threshold 128, and the preview's shape
// holds the pixels of alpha 128 and more, not the fainter ones.
TEST_F(TraceProgramTest, APngWithTransparencyIsTracedByItsAlpha) {
    QImage image(120, 90, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            const int dx = x - 45, dy = y - 45, r2 = dx * dx + dy * dy;
            if (r2 < 40 * 40 && r2 >= 15 * 15) image.setPixel(x, y, qRgba(30, 90, 160, 255));
            if (x >= 95 && x < 115) image.setPixel(x, y, qRgba(200, 40, 40, y < 45 ? 128 : 127));
        }
    ASSERT_TRUE(startWithPicture(image, "artwork.png", "PNG"));
    XInput& input = program_.input;
    ASSERT_TRUE(program_.waitFor([&](const Screenshot& s) {
        return s.at(kPictureX + 45, kPictureY + 10) == 0x1E5AA0u && s.at(kPictureX + 45, kPictureY + 45) == kWhite;
    })) << keepScreenshot(program_.last, "trace-png-picture");

    input.key("t");
    ASSERT_NE(program_.focusedWindow(kTraceTitle), 0u) << keepScreenshot(program_.shot(), "trace-png-dialog");
    input.key("Return");  // the dialog's default button, OK
    ASSERT_TRUE(waitUntil([&] { return program_.shownWindows(kTraceTitle).empty(); }, 10s))
        << keepScreenshot(program_.shot(), "trace-png-ok");

    const std::vector<uint8_t> mask = maskOnCanvas(image, program_.width(), program_.height(),
                                                   [](QRgb c) { return qAlpha(c) >= 128; });
    input.key("Return");  // the preview
    std::string where;
    const long wrong = shapeDiffersFrom(mask, XCB_SHAPE_SK_BOUNDING, where);
    EXPECT_EQ(wrong, 0) << where << keepScreenshot(program_.shot(), "trace-png-shape");
    input.key("Escape");
    program_.stop();
}

// Esc in the dialog, after its preview has changed, gives the screen back
// pixel for pixel: the picture, an open polygon and its rubber band.
TEST_F(TraceProgramTest, CancelGivesTheCanvasBackAsItWas) {
    const QImage image = artwork();
    ASSERT_TRUE(startWithPicture(image, "artwork.bmp", "BMP"));
    XInput& input = program_.input;
    ASSERT_TRUE(program_.waitFor([&](const Screenshot& s) {
        return s.at(kPictureX + 55, kPictureY + 60) == (kPaper & 0xFFFFFFu);
    })) << keepScreenshot(program_.last, "trace-cancel-picture");
    program_.clickEach({{300, 400}, {420, 380}});
    input.move(380, 500);
    std::this_thread::sleep_for(500ms);
    const Screenshot before = program_.shot();

    input.key("t");
    ASSERT_NE(program_.focusedWindow(kTraceTitle), 0u) << keepScreenshot(program_.shot(), "trace-cancel-dialog");
    program_.clickAt({kPictureX + 140, kPictureY + 40});  // the paper: the outline changes
    EXPECT_TRUE(program_.waitFor([&](const Screenshot& s) {
        return s.at(kPictureX + 90, kPictureY) != before.at(kPictureX + 90, kPictureY);
    })) << keepScreenshot(program_.last, "trace-cancel-preview");
    ASSERT_NE(program_.focusedWindow(kTraceTitle), 0u) << "the dialog lost the keyboard";
    input.key("Escape");
    ASSERT_TRUE(waitUntil([&] { return program_.shownWindows(kTraceTitle).empty(); }, 10s));
    int differ = 0;
    EXPECT_TRUE(program_.waitFor([&](const Screenshot& s) {
        differ = 0;
        for (size_t i = 0; i < s.pixels.size(); ++i) differ += s.pixels[i] != before.pixels[i];
        return differ == 0;
    })) << differ << " pixels differ " << keepScreenshot(program_.last, "trace-cancel-after")
        << keepScreenshot(before, "trace-cancel-before");
    EXPECT_TRUE(program_.shownWindows(kMessageTitle).empty());
}

}  // namespace
}  // namespace framlet::test
