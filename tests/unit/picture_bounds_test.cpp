// Pictures are bounded in time and memory: small hostile files that once
// froze the designer for seconds or took gigabytes now load or fail within
// the metafile child's 3 seconds; large valid pictures load and hold at most
// one copy beyond the picture; a picture too large to hold says so.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Picture.h"
#include "platform/pictures/MetafileLayout.h"
#include "support/PictureFiles.h"

using namespace framlet;
using namespace framlet::testing;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
// A hang guard, far above the child's 3 seconds: the point is that a load
// returns, not how fast.
constexpr auto kBound = 10s;

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

std::vector<int16_t> WordsOf(const std::string& bytes) {
    std::vector<int16_t> words;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) words.push_back(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return words;
}

// EMF: a red brush and `copies` POLYGONs through the points.
std::string EmfPolygons(const std::vector<std::pair<int32_t, int32_t>>& points, int copies = 1) {
    EmfBuilder emf;
    emf.record(39, {1, 0, 0x0000FF, 0});  // CREATEBRUSHINDIRECT red as handle 1
    emf.record(37, {1});                  // SELECTOBJECT
    std::vector<int32_t> polygon = {0, 0, 200, 100, int32_t(points.size())};
    for (const auto& [x, y] : points) {
        polygon.push_back(x);
        polygon.push_back(y);
    }
    for (int i = 0; i < copies; ++i) emf.record(3, polygon);
    return emf.build(200, 100);
}

// WMF with a STRETCHDIB whose run-length bitmap claims side x side pixels
// and holds only its end mark: libwmf decodes and re-encodes all of it
// (for 16000, 20 s and 2 GB when unbounded) in 134 bytes.
std::string WmfWithHugeBitmap(int16_t side) {
    std::string dib;
    for (uint32_t v : {40u, uint32_t(side), uint32_t(side)}) Put32(dib, v);
    Put16(dib, 1);
    Put16(dib, 8);
    for (uint32_t v : {1u, 2u, 0u, 0u, 2u, 0u}) Put32(dib, v);  // RLE8, 2 bytes of data, 2 colours
    Put32(dib, 0xFF0000);
    Put32(dib, 0x00FF00);
    dib += std::string("\x00\x01", 2);  // end of bitmap
    // Raster operation SRCCOPY, colours from the table, source and
    // destination boxes (height, width, y, x).
    std::vector<int16_t> words = {0x0020, 0x00CC, 0, side, side, 0, 0, 100, 100, 0, 0};
    for (int16_t w : WordsOf(dib)) words.push_back(w);
    WmfBuilder wmf;
    wmf.record(0x020C, {100, 100});
    wmf.record(0x0F43, words);
    return wmf.build(0, 0, 100, 100, 96);
}

// A valid WMF of a million ellipses (14 MB): 70 s and 1.4 GB when unbounded.
std::string WmfOfAMillionEllipses() {
    WmfBuilder wmf;
    wmf.record(0x020C, {100, 200});
    for (int i = 0; i < 1000000; ++i) {
        const int16_t x = int16_t(i % 190), y = int16_t(i / 190 % 90);
        wmf.record(0x0418, {int16_t(y + 10), int16_t(x + 10), y, x});
    }
    return wmf.build(0, 0, 200, 100, 96);
}

// 102 bytes that claim 16384 x 4096 pixels (256 MB): a red rectangle with
// a clear margin of 100 pixels.
std::string WmfClaimingAQuarterGigabyte() {
    WmfBuilder wmf;
    wmf.record(0x020B, {0, 0});
    wmf.record(0x020C, {4096, 16384});
    wmf.record(0x02FC, {0, 0x00FF, 0x0000, 0});  // CREATEBRUSHINDIRECT red
    wmf.record(0x012D, {0});
    wmf.record(0x041B, {3996, 16284, 100, 100});  // RECTANGLE bottom, right, top, left
    return wmf.build(0, 0, 16384, 4096, 96);
}

enum class Outcome { Loads, Invalid, LoadsOrInvalid };

struct Timed {
    int error = 0;  // 0 when it loaded
    Picture picture;
    std::chrono::duration<double> took{};
};

Timed TimedLoad(const std::string& path) {
    Timed t;
    const auto start = std::chrono::steady_clock::now();
    try {
        t.picture = LoadPicture(path);
    } catch (const RuntimeError& e) {
        t.error = e.number();
    }
    t.took = std::chrono::steady_clock::now() - start;
    return t;
}

// AddressSanitizer's shadow memory and quarantine make resident memory say
// little about what the program holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Peak resident memory since the last reset, from the kernel's own mark.
bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}
size_t StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream in(line.substr(field.size() + 1));
            size_t kilobytes = 0;
            in >> kilobytes;
            return kilobytes * 1024;
        }
    return 0;
}

// 8000 x 6000 colour JPEG: red left half, blue right half. Made a band at a
// time into one image; only the encoded file outlives this.
std::string LargeJpeg() {
    QImage image(8000, 6000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] = x < 4000 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
    }
    return Encode(image, "jpeg", 80);
}

// 8000 x 8000, one bit a pixel: a chequer of 96-pixel squares, red and blue.
bool MonoSquareIsBlue(int x, int y) { return (x / 96 + y / 96) % 2 == 1; }
std::string LargeMonoBitmap() {
    QImage image(8000, 8000, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int byte = 0; byte < image.width() / 8; ++byte) row[byte] = MonoSquareIsBlue(byte * 8, y) ? 0xFF : 0x00;
    }
    return Encode(image, "bmp");
}

}  // namespace

TEST(PictureBounds, HostileMetafilesEndWithinTheChildsTime) {
    struct Case {
        const char* what;
        std::string bytes;
        Outcome outcome;
        int width = 0, height = 0;
    };
    // Qt's antialiased fill walks a polygon's whole edge, up to its limit of
    // 2^23: 2 to 6 s for a vertex at y = 8,000,000 when the designer drew it
    // itself. One such polygon loads or fails by the machine's speed.
    const std::vector<std::pair<int32_t, int32_t>> tall = {{10, 10}, {190, 10}, {100, 8000000}};
    const std::vector<Case> cases = {
        {"EMF polygon with a vertex at y = 8,000,000", EmfPolygons(tall), Outcome::LoadsOrInvalid, 200, 100},
        {"EMF of twenty such polygons", EmfPolygons(tall, 20), Outcome::Invalid},
        // libwmf gives up on the bitmap when it runs out of memory and draws
        // the rest, or runs out of time first.
        {"WMF whose bitmap claims 16000 x 16000 pixels", WmfWithHugeBitmap(16000), Outcome::LoadsOrInvalid, 100, 100},
        {"WMF of a million ellipses", WmfOfAMillionEllipses(), Outcome::Invalid},
        {"WMF of 102 bytes claiming 16384 x 4096 pixels", WmfClaimingAQuarterGigabyte(), Outcome::Loads, 16384, 4096},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        const Timed t = TimedLoad(dir.write("hostile", c.bytes));
        EXPECT_LT(t.took, kBound) << c.what;
        switch (c.outcome) {
        case Outcome::Loads:
            EXPECT_EQ(t.error, 0) << c.what;
            break;
        case Outcome::Invalid:
            EXPECT_EQ(t.error, ErrorNumber::InvalidPicture) << c.what;
            break;
        case Outcome::LoadsOrInvalid:
            EXPECT_TRUE(t.error == 0 || t.error == ErrorNumber::InvalidPicture) << c.what << ": " << t.error;
            break;
        }
        if (t.error == 0) {
            EXPECT_EQ(t.picture.width(), c.width) << c.what;
            EXPECT_EQ(t.picture.height(), c.height) << c.what;
        }
    }
}

TEST(PictureBounds, AMetafileAtTheSizeLimitIsDrawnWhole) {
    TempFolder dir;
    const std::string bytes = WmfClaimingAQuarterGigabyte();
    EXPECT_EQ(bytes.size(), 102u);
    const Picture p = LoadPicture(dir.write("quarter.wmf", bytes));
    ASSERT_EQ(p.width(), 16384);
    ASSERT_EQ(p.height(), 4096);
    for (const auto& [x, y] : {std::pair{50, 50}, {16340, 2000}, {8000, 4050}, {16383, 4095}})
        EXPECT_EQ(p.pixel(x, y) >> 24, 0u) << "margin at " << x << "," << y;
    for (const auto& [x, y] : {std::pair{200, 200}, {16200, 3900}, {8192, 2048}})
        EXPECT_EQ(p.pixel(x, y), kRed) << "inside at " << x << "," << y;
}

TEST(PictureBounds, LargeValidBitmapsAndPhotosLoad) {
    // Qt's readers refused both beyond their 128 MB default and the warning
    // they logged counted as an invalid picture.
    TempFolder dir;
    const std::string jpeg = dir.write("photo.jpg", LargeJpeg());
    const std::string bitmap = dir.write("mono.bmp", LargeMonoBitmap());
    {
        const Timed t = TimedLoad(jpeg);
        EXPECT_LT(t.took, kBound);
        ASSERT_EQ(t.error, 0);
        ASSERT_EQ(t.picture.width(), 8000);
        ASSERT_EQ(t.picture.height(), 6000);
        for (const auto& [x, y] : {std::pair{10, 10}, {3900, 5990}, {2000, 3000}})
            EXPECT_TRUE(Near(t.picture.pixel(x, y), kRed, 40)) << x << "," << y << ": " << std::hex << t.picture.pixel(x, y);
        for (const auto& [x, y] : {std::pair{4100, 10}, {7990, 5990}, {6000, 3000}})
            EXPECT_TRUE(Near(t.picture.pixel(x, y), kBlue, 40)) << x << "," << y << ": " << std::hex << t.picture.pixel(x, y);
    }
    {
        const Timed t = TimedLoad(bitmap);
        EXPECT_LT(t.took, kBound);
        ASSERT_EQ(t.error, 0);
        ASSERT_EQ(t.picture.width(), 8000);
        ASSERT_EQ(t.picture.height(), 8000);
        int wrong = 0;
        for (int y = 0; y < 8000; y += 37)
            for (int x = 0; x < 8000; x += 41) wrong += t.picture.pixel(x, y) != (MonoSquareIsBlue(x, y) ? kBlue : kRed);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PictureBounds, ALoadHoldsAtMostOneCopyBeyondThePicture) {
    // The designer's peak memory, the child's not counted: a metafile's
    // pixels arrive straight in the picture (once drawn three times over:
    // 784 MB for this 256 MB picture); a photo is converted from the
    // reader's image into the picture band by band.
    if (kAddressSanitizer) GTEST_SKIP() << "resident memory is the sanitizer's";
    TempFolder dir;
    const std::string wmf = dir.write("quarter.wmf", WmfClaimingAQuarterGigabyte());
    const std::string jpeg = dir.write("photo.jpg", LargeJpeg());
    LoadPicture(FRAMLET_FIXTURES "/picture.wmf");  // what the first metafile sets up once
    const struct {
        std::string path;
        double copies;
    } loads[] = {{wmf, 1}, {jpeg, 2}};
    for (const auto& load : loads) {
        if (!ResetPeakMemory()) GTEST_SKIP() << "the kernel's peak memory cannot be reset here";
        const size_t before = StatusBytes("VmRSS");
        const Picture p = LoadPicture(load.path);
        const size_t peak = StatusBytes("VmHWM");
        const size_t picture = p.pixels().size() * 4;
        ASSERT_GT(picture, 0u);
        const double allowed = (load.copies + 0.25) * double(picture);
        EXPECT_LT(double(peak - before), allowed)
            << load.path << ": peak grew by " << (peak - before) / 1048576 << " MB for a picture of "
            << picture / 1048576 << " MB";
    }
}

TEST(PictureBounds, PicturesTooLargeToHoldSaySoWithTheirSize) {
    const std::string hugeJpeg = JpegClaiming(30000, 20000);
    ASSERT_FALSE(hugeJpeg.empty());
    std::string hugeBitmap = EncodeRle8Bitmap();  // 20000 x 20000, the run-length stream as it was
    for (size_t at : {18u, 22u}) {
        hugeBitmap[at] = char(20000 & 0xFF);
        hugeBitmap[at + 1] = char(20000 >> 8);
    }
    std::string hugeGif = EncodeGif(TestImage());  // logical screen of 65535 x 65535
    for (size_t at : {6u, 7u, 8u, 9u}) hugeGif[at] = char(0xFF);
    WmfBuilder wideWmf;
    wideWmf.record(0x020C, {10, 20000});
    const struct {
        const char* what;
        std::string bytes;
        long long width, height;
    } cases[] = {
        {"JPEG frame of 30000 x 20000", hugeJpeg, 30000, 20000},
        {"run-length bitmap of 20000 x 20000", hugeBitmap, 20000, 20000},
        {"GIF screen of 65535 x 65535", hugeGif, 65535, 65535},
        {"WMF box 20000 pixels wide", wideWmf.build(0, 0, 20000, 10, 96), 20000, 10},
        {"EMF frame of 9000 x 9000 pixels", EmfBuilder().build(9000, 9000), 9000, 9000},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        const std::string path = dir.write("large", c.bytes);
        const auto start = std::chrono::steady_clock::now();
        try {
            LoadPicture(path);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const PictureTooLarge& e) {
            EXPECT_EQ(e.number(), ErrorNumber::OutOfMemory) << c.what;
            EXPECT_EQ(e.width(), c.width) << c.what;
            EXPECT_EQ(e.height(), c.height) << c.what;
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        } catch (const RuntimeError& e) {
            ADD_FAILURE() << c.what << ": error " << e.number() << " " << e.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, kBound) << c.what;
    }
}

TEST(PictureBounds, EmfDescriptionMustLieInsideItsHeader) {
    // libemf2svg reads the description where the header says, past its
    // buffer if need be; the header check refuses such a file first.
    EmfBuilder emf;
    emf.record(39, {1, 0, 0x0000FF, 0});
    emf.record(37, {1});
    emf.record(43, {10, 10, 190, 90});  // RECTANGLE
    emf.description = std::u16string(u"Framlet\0picture\0\0", 17);
    const std::string good = emf.build(200, 100);
    auto with = [&](size_t at, uint32_t v) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
        return bytes;
    };
    const uint32_t headerSize = 108 + 36;
    const struct {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"description inside the header", good, true},
        {"description ending at the header's end", with(60, (headerSize - 108) / 2), true},
        {"one character past the header", with(60, (headerSize - 108) / 2 + 1), false},
        {"a billion characters", with(60, 1000000000), false},
        {"offset far past the file", with(64, 0x7FFFFFF0), false},
        {"offset inside the fixed header", with(64, 40), false},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        EXPECT_EQ(pictures::ReadEmfLayout(c.bytes).has_value(), c.valid) << c.what;
        EXPECT_EQ(ErrorOf(dir.write("described.emf", c.bytes)), c.valid ? 0 : ErrorNumber::InvalidPicture) << c.what;
    }
}
