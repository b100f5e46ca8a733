// The formats read beside the six of old: PNG in all its kinds, WebP, TIFF
// and SVG. Each file is written here, loaded, and its pixels compared.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <chrono>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Error.h"
#include "platform/Picture.h"
#include "platform/pictures/ChildProcess.h"
#include "platform/pictures/PictureDecoding.h"
#include "support/PeakMemory.h"
#include "support/PictureFiles.h"
#include "support/PngBuilder.h"
#include "support/TempFolder.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

// Each part must lie between 0 and 255, or it spills into its neighbour. The casts come before the
// shifts because an alpha of 128 or more does not fit a signed int once moved up by 24 bits.
constexpr uint32_t Argb(int a, int r, int g, int b) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// 8 x 6: opaque red, green and blue bands, a half-transparent grey row, a
// fully transparent corner and a faint white pixel.
QImage Translucent() {
    QImage image(8, 6, QImage::Format_ARGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // The bands come first and the rows below override them, so the order of these lines
            // counts. The result has six distinct colours, few enough for the palette that Indexed
            // builds.
            QRgb c = x < 3 ? qRgb(220, 20, 30) : x < 6 ? qRgb(10, 200, 40) : qRgb(30, 40, 210);
            if (y == 4) c = qRgba(128, 128, 128, 128);
            if (y == 5 && x < 2) c = qRgba(0, 0, 0, 0);
            if (y == 5 && x == 7) c = qRgba(255, 255, 255, 17);
            image.setPixel(x, y, c);
        }
    return image;
}

// Every pixel within `tolerance` per channel (alpha too), the alpha of a
// fully transparent pixel alone.
::testing::AssertionResult PixelsMatch(const Picture& p, const QImage& expected, int tolerance) {
    // Sizes are compared first because the loops below use the same coordinates in both images.
    if (p.width() != expected.width() || p.height() != expected.height())
        return ::testing::AssertionFailure() << "size " << p.width() << " x " << p.height();
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            const uint32_t got = p.pixel(x, y);
            // Channel 0 is alpha, since the shift runs 24, 16, 8, 0. One channel therefore means
            // alpha alone: formats need not keep a colour that nobody can see.
            const int channels = qAlpha(want) == 0 ? 1 : 4;
            for (int c = 0; c < channels; ++c) {
                const int shift = 24 - 8 * c;
                // The channels become signed before the subtraction; unsigned, 3 - 5 would wrap to
                // a huge difference.
                if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance)
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << got
                                                         << ", wanted " << want;
            }
        }
    return ::testing::AssertionSuccess();
}

// Builds the palette in the order in which colours are first met, comparing alpha as well, so a
// palette PNG can carry transparent entries. The image may have at most 256 distinct colours, as
// the indexes are eight bits wide.
QImage Indexed(const QImage& image) {
    QImage indexed(image.size(), QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            qsizetype i = table.indexOf(c);
            if (i < 0) {
                table.push_back(c);
                i = table.size() - 1;
            }
            // The table has to hold the new colour before setPixel uses its index, because Qt
            // refuses an index beyond the table. Setting it again for each pixel is slow but fine
            // for images this small.
            indexed.setColorTable(table);
            indexed.setPixel(x, y, uint(i));
        }
    return indexed;
}

QImage Grey() {
    QImage grey(7, 3, QImage::Format_Grayscale8);
    // The largest value is 6 * 40 + 2 = 242, so nothing wraps in a byte. Seven pixels do not fill
    // Qt's rows, which are padded to four bytes, so each row is reached through scanLine.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) grey.scanLine(y)[x] = uchar(x * 40 + y);
    return grey;
}

}  // namespace

TEST(PictureToday, EachKindLoadsWithItsPixels) {
    TempFolder dir;
    const QImage translucent = Translucent();
    QImage opaque = translucent.convertToFormat(QImage::Format_RGB32);
    // Widening repeats the byte, 128 becoming 0x8080, so the loader's reduction to eight bits can
    // give back the exact value and the tolerance stays 0.
    QImage deep = translucent.convertToFormat(QImage::Format_RGBA64);
    QImage deepGrey = Grey().convertToFormat(QImage::Format_Grayscale16);
    const struct {
        const char* name;
        std::string bytes;
        QImage expected;
        int tolerance;
    } cases[] = {
        {"truecolour.png", Encode(opaque, "png"), opaque, 0},
        {"alpha.png", Encode(translucent, "png"), translucent, 0},
        {"palette-trns.png", Encode(Indexed(translucent), "png"), translucent, 0},
        {"grey.png", Encode(Grey(), "png"), Grey().convertToFormat(QImage::Format_ARGB32), 0},
        {"grey16.png", Encode(deepGrey, "png"), Grey().convertToFormat(QImage::Format_ARGB32), 0},
        {"rgba16.png", Encode(deep, "png"), translucent, 0},
        {"lossless.webp", Encode(translucent, "webp", 100), translucent, 0},
        {"alpha.tif", Encode(translucent, "tiff"), translucent, 1},
        {"truecolour.tif", Encode(opaque, "tiff"), opaque, 0},
    };
    for (const auto& c : cases) {
        // Without this check a format that Qt cannot write here would look like a fault of the
        // loader.
        ASSERT_FALSE(c.bytes.empty()) << c.name << ": Qt wrote nothing";
        const std::string path = dir.write(c.name, c.bytes);
        EXPECT_TRUE(IsPictureFile(path)) << c.name;
        const Picture p = LoadPicture(path);
        EXPECT_TRUE(PixelsMatch(p, c.expected, c.tolerance)) << c.name;
        // Files without any transparency must be marked as blended too: the mark goes with the
        // format, not with the pixels.
        EXPECT_TRUE(p.blended()) << c.name;
    }
    // The sixteen-bit files really are so.
    EXPECT_EQ(uint8_t(cases[4].bytes[24]), 16);
    // The bit depth is at offset 24, after 8 bytes of signature, 8 of chunk length and type, and 4
    // each of width and height. The indexes 4 and 5 follow the order of the table above.
    EXPECT_EQ(uint8_t(cases[5].bytes[24]), 16);
}

TEST(PictureToday, ColourKeysOfGreyAndTruecolourPngAreTransparent) {
    TempFolder dir;
    // Grey 8-bit, key 90; truecolour 8-bit, key (1, 2, 3); truecolour 16-bit, key (0x1010, 0x2020, 0x3030).
    std::string greyKey, rgbKey, deepKey;
    // PNG stores key samples in two bytes, high byte first, even for eight-bit images: 90 becomes
    // 00 5A and matches the sample 0x5A.
    PutBe16(greyKey, 90);
    for (int v : {1, 2, 3}) PutBe16(rgbKey, uint32_t(v));
    for (int v : {0x1010, 0x2020, 0x3030}) PutBe16(deepKey, uint32_t(v));
    const std::string grey = BuildPng(3, 1, 8, 0, {std::string("\x5A\x10\xF0", 3)}, greyKey);
    // The explicit lengths are needed because the rows contain zero bytes, at which a plain
    // literal would end. The key colour is the first pixel of the first row and the last of the
    // second, so both rows are checked.
    const std::string rgb = BuildPng(2, 2, 8, 2, {std::string("\x01\x02\x03\x09\x08\x07", 6),
                                                  std::string("\xFF\x00\x00\x01\x02\x03", 6)}, rgbKey);
    const std::string deep = BuildPng(2, 1, 16, 2, {std::string("\x10\x10\x20\x20\x30\x30\xFF\xFF\x00\x00\x80\x80", 12)},
                                      deepKey);
    const Picture g = LoadPicture(dir.write("grey-key.png", grey));
    EXPECT_EQ(g.pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(g.pixel(1, 0), Argb(255, 0x10, 0x10, 0x10));
    EXPECT_EQ(g.pixel(2, 0), Argb(255, 0xF0, 0xF0, 0xF0));
    const Picture c = LoadPicture(dir.write("rgb-key.png", rgb));
    EXPECT_EQ(c.pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(c.pixel(1, 0), Argb(255, 9, 8, 7));
    EXPECT_EQ(c.pixel(0, 1), Argb(255, 255, 0, 0));
    EXPECT_EQ(c.pixel(1, 1) >> 24, 0u);
    const Picture d = LoadPicture(dir.write("deep-key.png", deep));
    EXPECT_EQ(d.pixel(0, 0) >> 24, 0u);
    // Sixteen bits come down to eight here: 0xFFFF gives 255 and 0x8080 gives 128.
    EXPECT_EQ(d.pixel(1, 0), Argb(255, 255, 0, 128));
}

TEST(PictureToday, InterlacedPngComesOutWhole) {
    TempFolder dir;
    // 11 x 9 RGBA, every pixel its own colour, in the seven passes.
    std::vector<std::string> rows;
    for (int y = 0; y < 9; ++y) {
        std::string row;
        // All parts fit in a byte: red and green reach 200, blue 18, and alpha falls no lower than
        // 255 - 80 = 175. Red tells the column and green the row, so a pixel put in the wrong
        // place by any pass is noticed.
        for (int x = 0; x < 11; ++x) row += {char(x * 20), char(y * 25), char(x + y), char(255 - x * y)};
        rows.push_back(row);
    }
    const Picture p = LoadPicture(dir.write("interlaced.png", BuildPng(11, 9, 8, 6, rows, {}, 4)));
    ASSERT_EQ(p.width(), 11);
    ASSERT_EQ(p.height(), 9);
    int wrong = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x) wrong += p.pixel(x, y) != Argb(255 - x * y, x * 20, y * 25, x + y);
    EXPECT_EQ(wrong, 0);
}

TEST(PictureToday, LossyWebpKeepsItsColoursAndAlpha) {
    TempFolder dir;
    // Large flat areas, so the lossy coder keeps them close.
    QImage image(64, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) image.setPixel(x, y, x < 32 ? qRgba(200, 30, 30, 255) : qRgba(20, 40, 220, 96));
    for (bool withAlpha : {false, true}) {
        const QImage source = withAlpha ? image : image.convertToFormat(QImage::Format_RGB32);
        const Picture p = LoadPicture(dir.write("lossy.webp", Encode(source, "webp", 80)));
        ASSERT_EQ(p.width(), 64);
        ASSERT_EQ(p.height(), 32);
        // The points stay at least eight pixels away from the colour border at x = 32 and from the
        // edges, where lossy coding may smear.
        for (const auto& [x, y] : {std::pair{8, 8}, std::pair{24, 20}, std::pair{40, 8}, std::pair{56, 24}}) {
            const QRgb want = source.pixel(x, y);
            const uint32_t got = p.pixel(x, y);
            // Alpha gets a much tighter tolerance than colour, as WebP keeps it in a plane of its
            // own beside the lossy colours.
            EXPECT_NEAR(int(got >> 24), qAlpha(want), 2) << withAlpha << " at " << x;
            EXPECT_NEAR(int((got >> 16) & 0xFF), qRed(want), 12) << withAlpha << " at " << x;
            EXPECT_NEAR(int(got & 0xFF), qBlue(want), 12) << withAlpha << " at " << x;
        }
    }
}

TEST(PictureToday, SvgIsDrawnAtItsNaturalSize) {
    TempFolder dir;
    const std::string svg =
        "<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
        "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
        "<rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000ff\" fill-opacity=\"0.5\"/></svg>";
    const std::string path = dir.write("drawing.svg", svg);
    EXPECT_TRUE(IsPictureFile(path));
    const Picture p = LoadPicture(path);
    ASSERT_EQ(p.width(), 40);
    ASSERT_EQ(p.height(), 30);
    EXPECT_TRUE(p.blended());
    EXPECT_EQ(p.pixel(5, 5), Argb(255, 255, 0, 0));
    // Half of 255 is 127.5, so the renderer may round either way.
    EXPECT_NEAR(int(p.pixel(30, 5) >> 24), 128, 1);
    // The colour must come back undimmed: blue multiplied by its alpha would read about 0x80
    // instead of 0xFF.
    EXPECT_EQ(p.pixel(30, 5) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(p.pixel(5, 25) >> 24, 0u) << "outside every shape stays transparent";

    // A view box alone gives the size; a prefixed root is an SVG too.
    const Picture box = LoadPicture(dir.write("box.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 8'>"
                                                         "<rect width='16' height='8' fill='lime'/></svg>"));
    // With neither width nor height given, the 16 by 8 units of the view box become pixels one to
    // one.
    EXPECT_EQ(box.width(), 16);
    EXPECT_EQ(box.height(), 8);
    EXPECT_EQ(box.pixel(15, 7), Argb(255, 0, 255, 0));
    const Picture prefixed = LoadPicture(dir.write(
        "prefixed.svg", "<svg:svg xmlns:svg='http://www.w3.org/2000/svg' width='3' height='2'/>"));
    EXPECT_EQ(prefixed.width(), 3);
}

TEST(PictureToday, DamagedFilesAreNoPictures) {
    TempFolder dir;
    const std::string png = Encode(Translucent(), "png");
    const std::string webp = Encode(Translucent(), "webp", 100);
    const std::string tiff = Encode(Translucent(), "tiff");
    const size_t idat = png.find("IDAT");
    std::string badCrc = png;
    // The byte lies inside the compressed data, as the four letters of the type come first.
    // Flipping bits with 0x55 is sure to change it, so the chunk no longer agrees with its stored
    // checksum.
    badCrc[idat + 6] = char(badCrc[idat + 6] ^ 0x55);
    std::string webpShort = webp.substr(0, webp.size() - 5);
    // The twelve bytes cut from no-end.png are the whole closing chunk: length, type and checksum,
    // four bytes each. The RIFF file is consistent in itself, its size 4 covering just the word
    // WEBP, but holds no image.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"half.png", png.substr(0, png.size() / 2)},
        {"no-end.png", png.substr(0, png.size() - 12)},
        {"damaged-data.png", badCrc},
        {"signature.png", "\x89PNG\r\n\x1A\n"},
        {"half.webp", webp.substr(0, webp.size() / 2)},
        {"short.webp", webpShort},
        {"riff-only.webp", std::string("RIFF\x04\x00\x00\x00WEBP", 12)},
        {"half.tif", tiff.substr(0, tiff.size() / 2)},
        {"header.tif", tiff.substr(0, 8)},
        {"unclosed.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='4'"},
        {"no-size.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
        {"zero.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='5'/>"},
        {"root-is-not-svg.svg", "<?xml version='1.0'?><html><svg width='4' height='4'/></html>"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(dir.write(c.name, c.bytes)), ErrorNumber::InvalidPicture) << c.name;
}

TEST(PictureToday, HugeClaimsAreTooLargeBeforeAnyDecoding) {
    TempFolder dir;
    // 20000 x 20000 is beyond 2^28 pixels; the data is a single row.
    const std::string png = BuildPng(20000, 20000, 8, 0, {std::string(20000, '\x40')});
    // The kind of error shows the order of the checks. A reader that began decoding would run out
    // of data after one row and call the file invalid; the size must be judged from the header
    // first.
    try {
        LoadPicture(dir.write("huge.png", png));
        FAIL() << "loaded";
    } catch (const PictureTooLarge& e) {
        EXPECT_EQ(e.width(), 20000);
        EXPECT_EQ(e.height(), 20000);
    }
    // A drawing beyond 16384 a side.
    EXPECT_EQ(ErrorOf(dir.write("wide.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='20000' height='10'/>")),
              ErrorNumber::OutOfMemory);
}

TEST(PictureToday, TheWaitRunsWhereTheWaiterSays) {
    TempFolder dir;
    const std::string good = dir.write("good.png", Encode(Translucent(), "png"));
    // Forty bytes hold the signature (8), the header chunk (25) and seven bytes of the next chunk,
    // so the file starts like a real PNG and then breaks off.
    const std::string bad = dir.write("bad.png", Encode(Translucent(), "png").substr(0, 40));
    // The waiter runs the wait on a thread of its own, as the Qt host does.
    int waits = 0;
    // Stands in for a host that waits on another thread. It must run the wait it is given to its
    // end and pass on what that throws, as LoadPicture's caller expects the error on its own
    // thread.
    const PictureWaiter elsewhere = [&](const std::function<void()>& wait) {
        ++waits;
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                wait();
            } catch (...) {
                // An exception that leaves a thread's function ends the program, so it is kept
                // here and thrown again after the join.
                failure = std::current_exception();
            }
        });
        // Joining first also makes it sound to read failure, which the worker wrote.
        worker.join();
        if (failure) std::rethrow_exception(failure);
    };
    EXPECT_TRUE(PixelsMatch(LoadPicture(good, elsewhere), Translucent(), 0));
    try {
        LoadPicture(bad, elsewhere);
        FAIL() << "a damaged file loaded";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::InvalidPicture);
    }
    // One wait for each load, the failed one included.
    EXPECT_EQ(waits, 2);
    // An empty name and a missing file need no wait.
    EXPECT_TRUE(LoadPicture("", elsewhere).isEmpty());
    EXPECT_EQ(ErrorOf(dir.file("missing.png")), ErrorNumber::FileNotFound);
    EXPECT_EQ(waits, 2);
}

TEST(PictureToday, PartlyTransparentPixelsAreBlendedOverTheCanvas) {
    // Over a canvas of (0x20, 0x40, 0x60): alpha 128 of (255, 0, 100), alpha
    // 0, alpha 255, and alpha 1 of white.
    const std::vector<uint32_t> pixels = {Argb(128, 255, 0, 100), Argb(0, 255, 255, 255), Argb(255, 1, 2, 3),
                                          Argb(1, 255, 255, 255)};
    const uint32_t canvasRgb = 0x204060;
    // Adding 127 before dividing by 255 rounds to the nearest value. Red of the first pixel: (255
    // * 128 + 32 * 127 + 127) / 255 = 144; white with alpha 1 lifts 32 only to 33.
    const auto blend = [](int s, int d, int a) { return uint32_t((s * a + d * (255 - a) + 127) / 255); };
    const uint32_t expected[] = {
        blend(255, 0x20, 128) << 16 | blend(0, 0x40, 128) << 8 | blend(100, 0x60, 128),
        canvasRgb,
        0x010203,
        blend(255, 0x20, 1) << 16 | blend(255, 0x40, 1) << 8 | blend(255, 0x60, 1),
    };
    for (bool blended : {true, false}) {
        Canvas canvas(6, 3);
        canvas.BackColor = RGB(0x20, 0x40, 0x60);
        // Cls comes after BackColor is set and before the picture is painted: it fills the canvas
        // with the colour that the blending is then measured against.
        canvas.Cls();
        canvas.PaintPicture(Picture(4, 1, pixels, blended), 1, 1);
        for (int i = 0; i < 4; ++i) {
            // The picture lies at column 1 of row 1 on a canvas six wide, so its pixels are at the
            // indexes 7 to 10.
            const uint32_t got = canvas.bits()[1 * 6 + 1 + i];
            // The old formats draw every pixel that is not fully clear as it is.
            const uint32_t want = blended ? expected[i] : (pixels[i] >> 24 ? pixels[i] & 0xFFFFFF : canvasRgb);
            // The last pixel shows the difference best: white with alpha 1 gives 0x214161 when
            // blended, but plain 0xFFFFFF when drawn the old way.
            EXPECT_EQ(got, want) << "pixel " << i << (blended ? " blended" : " as of old");
        }
        EXPECT_EQ(canvas.bits()[0], canvasRgb);
    }
}

namespace {

// The peak resident size above the size before the load, in kB, measured
// in a process of its own (its peak mark reset first); -1 when it cannot be.
long PeakAboveKb(const std::string& path, const std::string& warmUp) {
    return MeasureInChild<long>([&] {
        long peak = -1;
        LoadPicture(warmUp);  // the readers' plugins are in memory before the count
        // The kernel's peak mark only rises, so without the reset the warm-up or earlier work
        // could hide what this load needs.
        if (ResetPeak()) {
            const long before = StatusKb("VmRSS");
            const Picture p = LoadPicture(path);
            // The peak covers the whole load, including buffers freed before it returned. An empty
            // picture gives -1, so a load that did nothing cannot pass as a thrifty one.
            peak = p.isEmpty() ? -1 : StatusKb("VmHWM") - before;
        }
        return peak;
    }, -1L);
}

}  // namespace

// Qt's image and the picture's copy used to be held at once: twice the
// picture. Now the designer's process holds the picture and little more.
TEST(PictureToday, TheLoadHoldsLittleMoreThanThePicture) {
    TempFolder dir;
    QImage image(4096, 4096, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    const std::string warm = dir.write("small.jpg", Encode(Translucent().convertToFormat(QImage::Format_RGB32), "jpeg"));
    const std::string warmPng = dir.write("small.png", Encode(Translucent(), "png"));
    // This is 65536 kB, or 64 MB, at four bytes a pixel.
    const long pictureKb = 4096L * 4096 * 4 / 1024;
    const struct {
        const char* name;
        std::string bytes;
        // Each format warms up with a small file of its own kind, so that the right reader is in
        // memory. The reference is to the strings declared above, which outlive the table.
        const std::string& warm;
    } cases[] = {
        {"big.jpg", Encode(image, "jpeg", 90), warm},
        {"big.png", Encode(image.convertToFormat(QImage::Format_ARGB32), "png"), warmPng},
    };
    for (const auto& c : cases) {
        const long peak = PeakAboveKb(dir.write(c.name, c.bytes), c.warm);
        // A failed measurement is -1 and would satisfy the upper limit below, so it has to be
        // caught first.
        ASSERT_GT(peak, 0) << c.name << ": could not measure";
        // The limit is 80 MB for a picture of 64 MB. A second full copy would need 128 MB and
        // fail.
        EXPECT_LE(peak, pictureKb * 5 / 4) << c.name << ": " << peak / 1024 << " MB for a picture of "
                                           << pictureKb / 1024 << " MB";
        std::printf("%s: %ld MB above the resident size for a picture of %ld MB\n", c.name, peak / 1024,
                    pictureKb / 1024);
    }
}

// Where the parent may read the child's memory, finished 32-bit pixels are
// copied from there; the pipe gives the same picture.
TEST(PictureToday, PixelsHandedOverAndSentAreTheSame) {
    TempFolder dir;
    QImage big(300, 200, QImage::Format_ARGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) big.setPixel(x, y, qRgba(x & 0xFF, y, (x * y) & 0xFF, (x + y) & 0xFF));
    const std::vector<std::string> files = {
        dir.write("photo.jpg", Encode(big.convertToFormat(QImage::Format_RGB32), "jpeg", 90)),
        dir.write("alpha.webp", Encode(big, "webp", 100)),
        dir.write("alpha.tif", Encode(big, "tiff")),
        dir.write("drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='200'>"
                                 "<circle cx='150' cy='100' r='90' fill='teal' fill-opacity='0.6'/></svg>"),
        dir.write("palette.bmp", Encode(Indexed(Translucent()), "bmp")),
    };
    EXPECT_TRUE(pictures::ChildMemoryReadable()) << "this system forbids it: only the pipe is tested";
    for (const std::string& file : files) {
        // The last argument chooses the way the pixels travel: false sends them through the pipe,
        // true lets the parent copy them from the child's memory.
        const Picture sent = pictures::LoadPictureFile(file, {}, false);
        const Picture handed = pictures::LoadPictureFile(file, {}, true);
        EXPECT_EQ(sent.width(), handed.width()) << file;
        EXPECT_EQ(sent.pixels(), handed.pixels()) << file;
        // Two empty pictures would pass both comparisons above, so a real result is asked for as
        // well.
        EXPECT_FALSE(sent.isEmpty()) << file;
    }
}

// The parent copies from a child that waits for it, and from no other.
TEST(PictureToday, AHandOverNeedsTheChildAlive) {
    if (!pictures::ChildMemoryReadable()) GTEST_SKIP() << "this system forbids reading a child's memory";
    // Being static, the block can be used in the child's work without being captured. It is filled
    // before either child starts and holds 4 MB.
    static std::vector<uint32_t> block(1 << 20);
    // The factor is odd, so no two of the values are equal and a copy taken from a shifted address
    // cannot match.
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint32_t(i * 2654435761u);
    for (bool waits : {true, false}) {
        pictures::ChildProcess child(
            [waits](pictures::ChildWriter& out) {
                // The address travels as a fixed 64-bit number, so both ends agree on how many
                // bytes to write and receive.
                const uint64_t address = uint64_t(uintptr_t(block.data()));
                if (!out.write(&address, sizeof address)) return false;
                // _exit leaves at once, without running the test program's exit handlers a second
                // time in the child.
                if (!waits) _exit(3);  // gone before the parent copies
                // The block can be read only while the child lives, so the child stays here until
                // the parent has finished copying.
                return out.awaitParent();
            },
            {});
        uint64_t address = 0;
        ASSERT_TRUE(child.receive(&address, sizeof address));
        // Receiving the address only proves that it was sent. The pause gives the child time to be
        // gone before the copy is tried.
        if (!waits) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::vector<uint32_t> copy(block.size());
        // Success is expected exactly when the child waits; for a child that has ended, copyFrom
        // must report failure rather than hand back unfilled memory as pixels.
        EXPECT_EQ(child.copyFrom(address, copy.data(), copy.size() * 4), waits);
        if (waits) {
            EXPECT_EQ(copy, block);
        }
        // Called in both rounds, so it must also cope with a child that has already ended.
        child.release();
    }
}
