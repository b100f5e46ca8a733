// Tracing a picture without a window: the outline of its shape in every
// output format, read back by the program's own readers, and failures that
// leave no file behind.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "output/shared/ShapeFile.h"
#include "output/trace/TraceJob.h"
#include "output/vb/ClipboardCodeReader.h"
#include "output/vb/FormFileReader.h"
#include "platform/Error.h"
#include "platform/Region.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace framlet {
namespace {

using testing::Encode;
using testing::ReadFile;
using testing::TempFolder;

// qRgb gives an opaque colour, which is also how pixel() reports an RGB32 image, so the two
// compare directly.
constexpr QRgb kMagenta = qRgb(255, 0, 255);

// A 24 x 16 picture on magenta: a ring (a block with a hole) and an island
// inside the hole, plus a separate 1-pixel dot at the edge.
QImage RingPicture() {
    // The block covers x 2 to 13 and y 2 to 11, 120 pixels. The hole takes away 24, the island
    // gives back 4 and the dot adds 1, so the shape has 101 pixels. The area expected in the key
    // colour test rests on these sizes.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(kMagenta);
    for (int y = 2; y < 12; ++y)
        for (int x = 2; x < 14; ++x) {
            const bool hole = x >= 5 && x < 11 && y >= 5 && y < 9;
            const bool island = x >= 7 && x < 9 && y >= 6 && y < 8;
            if (!hole || island) image.setPixel(x, y, qRgb(20, 200, 40));
        }
    // This is the last pixel of the last row, so its outline has to reach x = 24 and y = 16, the
    // picture's far edges.
    image.setPixel(23, 15, qRgb(0, 0, 0));
    return image;
}

// Any colour but exact magenta counts as shape. The coordinates must lie in the image; the caller
// checks that first.
bool ShapePixel(const QImage& image, int x, int y) { return image.pixel(x, y) != kMagenta; }

// The region the written outline gives, compared with the picture's shape.
void ExpectOutlineIsTheShape(const std::vector<POINTAPI>& points, const QImage& image) {
    ASSERT_GE(points.size(), 3u);
    const Region region = Region::Polygon(points.data(), static_cast<int>(points.size()));
    // The loops go one pixel past the picture on each side, 26 x 18 probes for the ring picture,
    // so an outline that spills over the edge is caught too.
    for (int y = -1; y <= image.height(); ++y)
        for (int x = -1; x <= image.width(); ++x) {
            // The range checks come before ShapePixel, and && stops at the first false one, so
            // pixel() is not asked for a position outside the image.
            const bool inside = x >= 0 && y >= 0 && x < image.width() && y < image.height() && ShapePixel(image, x, y);
            ASSERT_EQ(region.contains(x, y), inside) << "pixel " << x << "," << y;
        }
}

TEST(TraceJobTest, TheFormFileAndTheStatementsHoldTheExactShape) {
    TempFolder folder;
    const QImage image = RingPicture();
    const std::string picture = folder.write("ring.bmp", Encode(image, "bmp"));
    for (TraceRequest::Format format : {TraceRequest::Format::FormFile, TraceRequest::Format::Statements}) {
        TraceRequest request;
        request.picture = picture;
        request.format = format;
        // With an output file set, the bytes go there and out has to stay empty, as checked below.
        // Both formats write to the same name, so the second run also replaces an existing file.
        request.output = folder.file("out.txt");
        std::string out;
        const TraceFailure failure = RunTrace(request, out);
        ASSERT_EQ(failure.kind, TraceFailure::Kind::None) << failure.detail;
        EXPECT_EQ(out, "");
        const std::string bytes = ReadFile(*request.output);
        // Each format goes back through its own reader, so the points compared below are those a
        // reopened file would give, not the tracer's own.
        const ReopenedShape shape =
            format == TraceRequest::Format::FormFile ? readFormFile(bytes) : readClipboardCode(bytes);
        EXPECT_FALSE(shape.ellipse);
        EXPECT_EQ(shape.picturePath, picture);
        ExpectOutlineIsTheShape(shape.points, image);
    }
}

TEST(TraceJobTest, TheStandardOutputGetsTheFileBytes) {
    TempFolder folder;
    const std::string picture = folder.write("ring.bmp", Encode(RingPicture(), "bmp"));
    for (auto format : {TraceRequest::Format::FormFile, TraceRequest::Format::Statements, TraceRequest::Format::Svg,
                        TraceRequest::Format::Css, TraceRequest::Format::QtCpp, TraceRequest::Format::Win32C}) {
        TraceRequest request;
        request.picture = picture;
        request.format = format;
        request.tolerance = 2;
        std::string printed;
        ASSERT_EQ(RunTrace(request, printed).kind, TraceFailure::Kind::None);
        // Only the output changes between the two runs, so a difference can come only from where
        // the bytes go. The second run gets its own string, which leaves printed as it was for the
        // comparison.
        request.output = folder.file("out");
        std::string none;
        ASSERT_EQ(RunTrace(request, none).kind, TraceFailure::Kind::None);
        EXPECT_FALSE(printed.empty());
        EXPECT_EQ(printed, ReadFile(*request.output)) << static_cast<int>(format);
    }
}

TEST(TraceJobTest, AKeyColourOrAnAlphaThresholdChoosesThePixels) {
    TempFolder folder;
    // Opaque: the top-left pixel's colour is the key; another key takes
    // the magenta for the shape instead.
    const QImage image = RingPicture();
    const std::string picture = folder.write("ring.bmp", Encode(image, "bmp"));
    TraceRequest request;
    request.picture = picture;
    request.output = folder.file("key.frm");
    // Blue comes first here: 0x28, 0xC8, 0x14 are blue 40, green 200 and red 20, the qRgb(20, 200,
    // 40) of RingPicture.
    request.keyColour = 0x28C814;  // the ring's colour, 0x00BBGGRR
    std::string out;
    ASSERT_EQ(RunTrace(request, out).kind, TraceFailure::Kind::None);
    const ReopenedShape shape = readFormFile(ReadFile(*request.output));
    const Region region = Region::Polygon(shape.points.data(), static_cast<int>(shape.points.size()));
    EXPECT_TRUE(region.contains(0, 0));
    EXPECT_FALSE(region.contains(2, 2));
    EXPECT_TRUE(region.contains(6, 6));  // the hole is magenta
    // The whole picture is 384 pixels; less the block's 120, plus the hole's 24, less the island's
    // 4 gives 284. The black dot is not the key colour, so it counts as shape and nothing is taken
    // off for it.
    EXPECT_EQ(region.area(), 24 * 16 - 12 * 10 + 6 * 4 - 4);

    // An opaque picture traced by alpha is one rectangle.
    request.keyColour.reset();
    // The key colour is cleared first, so alpha alone picks the pixels. RGB32 pixels all have
    // alpha 255, which still meets this threshold, so the full 24 x 16 is shape.
    request.alpha = 255;
    ASSERT_EQ(RunTrace(request, out).kind, TraceFailure::Kind::None);
    const ReopenedShape whole = readFormFile(ReadFile(*request.output));
    const Region all = Region::Polygon(whole.points.data(), static_cast<int>(whole.points.size()));
    EXPECT_EQ(all, Region::Rect(0, 0, 24, 16));
}

TEST(TraceJobTest, FailuresSayWhyAndWriteNothing) {
    TempFolder folder;
    QImage blank(8, 8, QImage::Format_RGB32);
    // Each pixel equals the top-left one, which is the key, so no shape is left to trace.
    blank.fill(kMagenta);
    struct Case {
        std::string picture;
        std::string output;
        TraceFailure::Kind kind;
        int errorNumber;
    };
    const std::string good = folder.write("ring.bmp", Encode(RingPicture(), "bmp"));
    // The whole list is built before the first pass, so the text and blank files exist by then.
    // The first three cases fail on the picture; the last two use a good one and fail only when
    // writing, once for a folder that doesn't exist and once for a path that is itself a folder.
    for (const Case& c : {
             Case{folder.file("missing.png"), folder.file("a.frm"), TraceFailure::Kind::Picture, ErrorNumber::FileNotFound},
             Case{folder.write("text.png", "not a picture at all"), folder.file("b.frm"), TraceFailure::Kind::Picture,
                  ErrorNumber::InvalidPicture},
             Case{folder.write("blank.bmp", Encode(blank, "bmp")), folder.file("c.frm"), TraceFailure::Kind::NoShape, 0},
             Case{good, folder.file("no/such/folder/d.frm"), TraceFailure::Kind::Write, ErrorNumber::PathNotFound},
             Case{good, folder.path(), TraceFailure::Kind::Write, ErrorNumber::PathFileAccess},
         }) {
        TraceRequest request;
        request.picture = c.picture;
        request.output = c.output;
        // A starting text shows that a failed run leaves out alone; with an empty string, clearing
        // it would go unnoticed.
        std::string out = "kept";
        const TraceFailure failure = RunTrace(request, out);
        EXPECT_EQ(failure.kind, c.kind) << c.picture;
        EXPECT_EQ(failure.errorNumber, c.errorNumber) << c.picture << " " << failure.detail;
        EXPECT_EQ(out, "kept");
        // The last case's output is the folder itself, which does exist, so it is left out of this
        // check.
        if (c.output != folder.path()) {
            EXPECT_FALSE(std::filesystem::exists(c.output)) << c.output;
        }
    }
    // Only the pictures and no temporary file are left.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++entries;
    }
    // The three are ring.bmp, text.png and blank.bmp. A folder named "no", made on the way to
    // d.frm, would be a fourth entry and fail the test.
    EXPECT_EQ(entries, 3);
}

}  // namespace
}  // namespace framlet
