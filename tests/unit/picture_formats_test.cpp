// Every picture format loads at its natural size with the right pixels,
// whatever the file is called; empty and missing paths.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Error.h"
#include "platform/Picture.h"
#include "support/ImageCompare.h"
#include "support/PictureFiles.h"

using namespace framlet;
using namespace framlet::testing;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF;

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// Every pixel equal to the source image (lossless formats).
void ExpectSameAsTestImage(const Picture& p, const std::string& what) {
    const QImage expected = TestImage();
    ASSERT_EQ(p.width(), expected.width()) << what;
    ASSERT_EQ(p.height(), expected.height()) << what;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.pixel(x, y) != (expected.pixel(x, y) | 0xFF000000u)) {
                writePpm(KeptFolder() + "/picture_" + what + "_actual.ppm", p);
                expected.save(QString::fromStdString(KeptFolder() + "/picture_" + what + "_expected.png"));
                FAIL() << what << ": pixel (" << x << "," << y << ") is " << std::hex << p.pixel(x, y)
                       << "; pictures in " << KeptFolder() << "/picture_" << what << "_*";
            }
}

}  // namespace

TEST(PictureFormats, BitmapsLoadPixelForPixelUnderAnyName) {
    TempFolder dir;
    const std::string bmp = Encode(TestImage(), "bmp");
    ExpectSameAsTestImage(LoadPicture(dir.write("a.bmp", bmp)), "bmp");
    // A DIB is a bitmap file under another name; the content decides.
    ExpectSameAsTestImage(LoadPicture(dir.write("a.dib", bmp)), "dib");
    ExpectSameAsTestImage(LoadPicture(dir.write("a.jpg", bmp)), "bmp_named_jpg");
    ExpectSameAsTestImage(LoadPicture(dir.write("noextension", bmp)), "bmp_without_extension");
    const QImage indexed = TestImage().convertToFormat(QImage::Format_Indexed8);
    ExpectSameAsTestImage(LoadPicture(dir.write("indexed.bmp", Encode(indexed, "bmp"))), "bmp_8bit");
}

TEST(PictureFormats, RunLengthBitmapDecodesBottomUp) {
    TempFolder dir;
    const Picture p = LoadPicture(dir.write("rle.bmp", EncodeRle8Bitmap()));
    ASSERT_EQ(p.width(), 6);
    ASSERT_EQ(p.height(), 2);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(p.pixel(x, 0), kGreen) << x;
        EXPECT_EQ(p.pixel(x, 1), x < 3 ? kRed : kBlue) << x;
    }
}

TEST(PictureFormats, JpegLoadsWithItsColoursNearlyKept) {
    TempFolder dir;
    const Picture p = LoadPicture(dir.write("a.jpeg", Encode(TestImage(), "jpeg", 95)));
    ASSERT_EQ(p.width(), 40);
    ASSERT_EQ(p.height(), 30);
    EXPECT_TRUE(Near(p.pixel(2, 20), kRed, 40)) << std::hex << p.pixel(2, 20);
    EXPECT_TRUE(Near(p.pixel(36, 20), kBlue, 40)) << std::hex << p.pixel(36, 20);
    EXPECT_TRUE(Near(p.pixel(8, 7), kGreen, 40)) << std::hex << p.pixel(8, 7);
    EXPECT_EQ(p.pixel(8, 7) >> 24, 0xFFu);
    // The name plays no part.
    EXPECT_EQ(LoadPicture(dir.write("a.gif", Encode(TestImage(), "jpeg", 95))).pixels(), p.pixels());
}

TEST(PictureFormats, JpegWhoseReaderOnlyWarnsLoads) {
    // Any warning of the reader once made a picture invalid; a JFIF version
    // the reader does not know draws one ("unknown JFIF revision number").
    const std::string jpeg = Encode(TestImage(), "jpeg", 95);
    ASSERT_EQ(jpeg.substr(6, 5), std::string("JFIF\0", 5));
    std::string revised = jpeg;
    revised[11] = 3;  // major version
    TempFolder dir;
    const Picture p = LoadPicture(dir.write("revised.jpg", revised));
    ASSERT_EQ(p.width(), 40);
    ASSERT_EQ(p.height(), 30);
    EXPECT_EQ(p.pixels(), LoadPicture(dir.write("plain.jpg", jpeg)).pixels());
}

TEST(PictureFormats, GifLoadsExactlyAndKeepsItsTransparentColour) {
    TempFolder dir;
    ExpectSameAsTestImage(LoadPicture(dir.write("a.gif", EncodeGif(TestImage()))), "gif");
    // Palette entry 0 is the first colour met: red.
    const Picture clear = LoadPicture(dir.write("clear.gif", EncodeGif(TestImage(), 0)));
    ASSERT_EQ(clear.width(), 40);
    EXPECT_EQ(clear.pixel(0, 0) >> 24, 0u) << "red became transparent";
    EXPECT_EQ(clear.pixel(36, 20), kBlue);
}

TEST(PictureFormats, WmfFixtureRendersAtItsPlaceableSize) {
    const Picture p = LoadPicture(FRAMLET_FIXTURES "/picture.wmf");
    ASSERT_EQ(p.width(), 200);
    ASSERT_EQ(p.height(), 100);
    struct Sample { int x, y; uint32_t colour; } samples[] = {
        {4, 4, kWhite}, {195, 95, kWhite}, {5, 50, kWhite}, {100, 5, kWhite},      // background
        {15, 15, kRed}, {185, 85, kRed}, {40, 50, kRed}, {160, 50, kRed}, {100, 15, kRed},  // rectangle
        {100, 50, kBlue}, {60, 50, kBlue}, {140, 50, kBlue}, {100, 25, kBlue}, {100, 75, kBlue},  // ellipse
        {55, 25, kRed}, {145, 75, kRed},  // box corners outside the ellipse
    };
    for (const Sample& s : samples)
        EXPECT_TRUE(Near(p.pixel(s.x, s.y), s.colour, 8)) << s.x << "," << s.y << ": " << std::hex << p.pixel(s.x, s.y);
    if (HasFailure()) writePpm(KeptFolder() + "/picture_wmf_actual.ppm", p);
}

TEST(PictureFormats, EmfFixtureRendersAtItsFrameSize) {
    const Picture p = LoadPicture(FRAMLET_FIXTURES "/picture.emf");
    ASSERT_EQ(p.width(), 200);
    ASSERT_EQ(p.height(), 100);
    struct Sample { int x, y; uint32_t colour; } samples[] = {
        {15, 15, kRed}, {185, 85, kRed}, {40, 50, kRed}, {160, 50, kRed}, {100, 15, kRed},
        {100, 50, kBlue}, {60, 50, kBlue}, {140, 50, kBlue}, {100, 25, kBlue}, {100, 75, kBlue},
        {55, 25, kRed}, {145, 75, kRed},
    };
    for (const Sample& s : samples)
        EXPECT_TRUE(Near(p.pixel(s.x, s.y), s.colour, 8)) << s.x << "," << s.y << ": " << std::hex << p.pixel(s.x, s.y);
    // This metafile paints no background: what it leaves is clear.
    EXPECT_EQ(p.pixel(4, 4) >> 24, 0u);
    EXPECT_EQ(p.pixel(195, 95) >> 24, 0u);
    if (HasFailure()) writePpm(KeptFolder() + "/picture_emf_actual.ppm", p);
}

TEST(PictureFormats, EmfFrameDecidesSizeAndPlacement) {
    // The frame (0.01 mm) is mapped onto the picture as Windows plays it;
    // the bounds only say where the drawing's pixels are.
    struct Case {
        const char* what;
        int32_t boundsLeft, frameLeft, frameRight, frameBottom, millimetresWide, millimetresHigh;
        int width, height;
        std::vector<std::pair<std::pair<int, int>, uint32_t>> samples;
    } cases[] = {
        // The drawing keeps its reference-device size in the top-left quarter.
        {"frame twice as large", 0, 0, 10584, 5292, 270, 203, 400, 200,
         {{{100, 50}, kBlue}, {{20, 50}, kRed}, {{300, 150}, 0}, {{100, 150}, 0}}},
        // A reference device of twice the pixels per millimetre: the same
        // frame holds twice the pixels, so the drawing shrinks to half.
        {"denser reference device", 0, 0, 5292, 2646, 135, 101, 200, 100,
         {{{50, 25}, kBlue}, {{8, 25}, kRed}, {{90, 25}, kRed}, {{150, 50}, 0}, {{50, 70}, 0}}},
        // 1000 hundredths of a millimetre are 37.9 reference pixels (1024 px
        // over 270 mm): the drawing moves left by that much.
        {"frame starting 10 mm in", 0, 1000, 6292, 2646, 270, 203, 200, 100,
         {{{62, 50}, kBlue}, {{130, 50}, kRed}, {{160, 50}, 0}}},
        {"bounds starting later", 30, 0, 5292, 2646, 270, 203, 200, 100,
         {{{100, 50}, kBlue}, {{20, 50}, kRed}, {{4, 4}, 0}}},
    };
    const std::string fixture = ReadFile(FRAMLET_FIXTURES "/picture.emf");
    TempFolder dir;
    for (const Case& c : cases) {
        std::string bytes = fixture;
        auto put = [&](size_t at, int32_t v) { for (int i = 0; i < 4; ++i) bytes[at + i] = char((uint32_t(v) >> (8 * i)) & 0xFF); };
        put(8, c.boundsLeft);
        put(24, c.frameLeft);
        put(32, c.frameRight);
        put(36, c.frameBottom);
        put(80, c.millimetresWide);
        put(84, c.millimetresHigh);
        const Picture p = LoadPicture(dir.write("frame.emf", bytes));
        ASSERT_EQ(p.width(), c.width) << c.what;
        ASSERT_EQ(p.height(), c.height) << c.what;
        for (const auto& [at, colour] : c.samples) {
            const uint32_t actual = p.pixel(at.first, at.second);
            if (colour == 0) EXPECT_EQ(actual >> 24, 0u) << c.what << " at " << at.first << "," << at.second;
            else EXPECT_TRUE(Near(actual, colour, 8)) << c.what << " at " << at.first << "," << at.second << ": " << std::hex << actual;
        }
    }
}

TEST(PictureFormats, MetafileWithTextRendersWithoutADisplay) {
    // Text needs fonts; this unit runs with no application object and no X.
    WmfBuilder wmf;
    wmf.record(0x020B, {0, 0});      // SETWINDOWORG
    wmf.record(0x020C, {60, 120});   // SETWINDOWEXT y, x
    wmf.textOut(10, 20, "Framlet");
    TempFolder dir;
    const Picture p = LoadPicture(dir.write("text.wmf", wmf.build(0, 0, 120, 60, 96)));
    ASSERT_EQ(p.width(), 120);
    ASSERT_EQ(p.height(), 60);
    int inked = 0;
    for (uint32_t c : p.pixels()) inked += (c >> 24) > 0x80 && (c & 0xFFFFFF) < 0x808080;
    EXPECT_GT(inked, 20) << "the text left no dark pixels";
}

TEST(PictureFormats, PlaceableUnitsPerInchSetTheSize) {
    // 1440 units per inch (twips): a box of 2880 x 1440 is 2 x 1 inches.
    WmfBuilder wmf;
    wmf.record(0x020C, {1440, 2880});
    TempFolder dir;
    const Picture p = LoadPicture(dir.write("twips.wmf", wmf.build(0, 0, 2880, 1440, 1440)));
    EXPECT_EQ(p.width(), 192);
    EXPECT_EQ(p.height(), 96);
}

TEST(PictureFormats, EmptyPathGivesAnEmptyPicture) {
    const Picture p = LoadPicture("");
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(p.width(), 0);
    EXPECT_EQ(p.height(), 0);
}

TEST(PictureFormats, MissingFileAndMissingFolder) {
    TempFolder dir;
    EXPECT_EQ(ErrorOf(dir.file("absent.bmp")), ErrorNumber::FileNotFound);
    EXPECT_EQ(ErrorOf(dir.file("no-such-folder/absent.bmp")), ErrorNumber::PathNotFound);
    try {
        LoadPicture(dir.file("absent.bmp"));
    } catch (const RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("absent.bmp"), std::string::npos) << e.what();
    }
}
