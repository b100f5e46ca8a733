// Writes the fuzz seed corpus: small valid pictures of every format read, each
// a few hundred bytes to a few KB, so that mutations start from files that
// reach deep into every decoder; the metafile fixtures of the picture tests
// are copied in beside them. Run it again after changing a seed:
//   cmake --build build --target make_fuzz_corpus
//   build/tests/fuzz/make_fuzz_corpus tests/fuzz/corpus
#include <QImage>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/PictureFiles.h"
#include "support/PngBuilder.h"

using namespace std::string_literals;

using namespace framlet::testing;

namespace {

QImage Smaller() { return TestImage().scaled(24, 18); }

// A placeable metafile with pens, brushes, a polygon, a polyline, an
// ellipse and text.
std::string ShapesWmf() {
    WmfBuilder wmf;
    wmf.record(0x020B, {0, 0});                     // SETWINDOWORG y, x
    wmf.record(0x020C, {60, 120});                  // SETWINDOWEXT y, x
    wmf.record(0x02FC, {0, 0x00FF, 0x0000, 0});     // CREATEBRUSHINDIRECT red
    wmf.record(0x012D, {0});                        // SELECTOBJECT
    wmf.record(0x02FA, {0, 3, 0, 0x0000, 0x00FF});  // CREATEPENINDIRECT blue, 3 wide
    wmf.record(0x012D, {1});
    wmf.record(0x0324, {4, 10, 10, 100, 15, 90, 50, 20, 45});  // POLYGON
    wmf.record(0x0325, {3, 5, 55, 60, 5, 115, 55});            // POLYLINE
    wmf.record(0x0418, {50, 110, 30, 70});                      // ELLIPSE bottom, right, top, left
    wmf.textOut(20, 20, "Framlet");
    return wmf.build(0, 0, 120, 60, 96);
}

// An enhanced metafile assembled from records.
class EmfBuilder {
public:
    void record(uint32_t type, const std::string& payload) {
        std::string r;
        Put32(r, type);
        Put32(r, uint32_t(8 + payload.size()));
        records_.push_back(r + payload);
    }
    static std::string Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        std::string s;
        for (int32_t v : {left, top, right, bottom}) Put32(s, uint32_t(v));
        return s;
    }
    // width x height pixels on a 1024 x 768 device of 270 x 203 mm; the
    // description, when given, follows the header's extensions.
    std::string build(int32_t width, int32_t height, const std::u16string& description = {}) const {
        std::string body;
        for (const std::string& r : records_) body += r;
        std::string eof;
        Put32(eof, 14);
        Put32(eof, 20);
        Put32(eof, 0);   // palette entries
        Put32(eof, 16);  // their offset
        Put32(eof, 20);  // this record's size, again
        body += eof;

        std::string text;
        for (char16_t c : description) Put16(text, c);
        while (text.size() % 4) text += '\0';
        const uint32_t headerSize = description.empty() ? 88 : 108 + uint32_t(text.size());
        std::string h;
        Put32(h, 1);
        Put32(h, headerSize);
        h += Rect(0, 0, width - 1, height - 1);
        // The frame in 0.01 mm, as the reference device measures the pixels.
        h += Rect(0, 0, width * 27000 / 1024, height * 20300 / 768);
        Put32(h, 0x464D4520);  // " EMF"
        Put32(h, 0x10000);
        Put32(h, uint32_t(headerSize + body.size()));
        Put32(h, uint32_t(records_.size() + 2));
        Put16(h, handles_);
        Put16(h, 0);
        Put32(h, uint32_t(description.size()));
        Put32(h, description.empty() ? 0 : 108);
        Put32(h, 0);  // palette entries
        Put32(h, 1024);
        Put32(h, 768);
        Put32(h, 270);
        Put32(h, 203);
        if (!description.empty()) {
            Put32(h, 0);  // pixel format: none
            Put32(h, 0);
            Put32(h, 0);  // no OpenGL
            Put32(h, 270000);
            Put32(h, 203000);
            h += text;
        }
        return h + body;
    }
    uint16_t handles_ = 1;

private:
    std::vector<std::string> records_;
};

std::string Payload(std::initializer_list<uint32_t> values) {
    std::string s;
    for (uint32_t v : values) Put32(s, v);
    return s;
}

std::string ShapesEmf() {
    EmfBuilder emf;
    emf.handles_ = 3;
    emf.record(39, Payload({1, 0, 0x0000FF, 0}));  // CREATEBRUSHINDIRECT red as handle 1
    emf.record(37, Payload({1}));                  // SELECTOBJECT
    emf.record(38, Payload({2, 0, 3, 0, 0xFF0000}));  // CREATEPEN blue, 3 wide, as handle 2
    emf.record(37, Payload({2}));
    std::string polygon = EmfBuilder::Rect(5, 5, 110, 55);
    Put32(polygon, 4);
    for (int16_t v : {10, 10, 100, 15, 90, 50, 20, 45}) Put16(polygon, uint16_t(v));
    emf.record(86, polygon);  // POLYGON16
    std::string polyline = EmfBuilder::Rect(5, 5, 115, 55);
    Put32(polyline, 3);
    for (int16_t v : {5, 55, 60, 5, 115, 55}) Put16(polyline, uint16_t(v));
    emf.record(87, polyline);                                   // POLYLINE16
    emf.record(42, EmfBuilder::Rect(70, 30, 110, 50));          // ELLIPSE

    // EXTTEXTOUTW "Framlet" at (20, 20), with its advances.
    const std::u16string text = u"Framlet";
    std::string t = EmfBuilder::Rect(20, 20, 80, 36);
    Put32(t, 1);            // graphics mode: compatible
    Put32(t, 0);            // x and y scale (float 0)
    Put32(t, 0);
    Put32(t, 20);           // reference point
    Put32(t, 20);
    Put32(t, uint32_t(text.size()));
    Put32(t, 76);           // the string's offset in the record
    Put32(t, 0);            // options
    t += EmfBuilder::Rect(0, 0, -1, -1);
    Put32(t, 76 + uint32_t(text.size()) * 2 + 2);  // advances' offset
    for (char16_t c : text) Put16(t, c);
    Put16(t, 0);  // pads the string to four bytes
    for (size_t i = 0; i < text.size(); ++i) Put32(t, 8);
    emf.record(84, t);
    return emf.build(120, 60, u"Framlet\0seed\0"s);
}

bool WriteSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    std::printf("%-20s %6zu bytes\n", name.c_str(), bytes.size());
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const QImage image = Smaller();
    bool ok = true;
    ok &= WriteSeed(folder, "rgb24.bmp", Encode(image.convertToFormat(QImage::Format_RGB888), "BMP"));
    // 32 pixels a row: Qt writes a 1-bit row's padding bits as they are in
    // memory, so a narrower row would make the file differ from run to run.
    ok &= WriteSeed(folder, "mono.bmp", Encode(TestImage().scaled(32, 18).convertToFormat(QImage::Format_Mono), "BMP"));
    ok &= WriteSeed(folder, "indexed8.dib", Encode(image.convertToFormat(QImage::Format_Indexed8), "BMP"));
    ok &= WriteSeed(folder, "rle8.dib", EncodeRle8Bitmap());
    ok &= WriteSeed(folder, "baseline.jpg", EncodeJpeg(image, 60, false, false));
    ok &= WriteSeed(folder, "progressive.jpg", EncodeJpeg(image, 60, true, true));
    ok &= WriteSeed(folder, "grey.jpg", EncodeJpeg(image.convertToFormat(QImage::Format_Grayscale8), 60, false, true));
    ok &= WriteSeed(folder, "plain.gif", EncodeGif(image));
    ok &= WriteSeed(folder, "transparent.gif", EncodeGif(image, 0));
    QImage translucent = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, (translucent.pixel(x, y) & 0xFFFFFF) | uint32_t(x * 10) << 24);
    ok &= WriteSeed(folder, "alpha.png", Encode(translucent, "png"));
    ok &= WriteSeed(folder, "palette.png", Encode(image.convertToFormat(QImage::Format_Indexed8), "png"));
    ok &= WriteSeed(folder, "grey16.png", Encode(image.convertToFormat(QImage::Format_Grayscale16), "png"));
    {
        std::string key, row;
        for (int v : {1, 2, 3}) PutBe16(key, uint32_t(v));
        for (int x = 0; x < 8; ++x) row += {char(x), char(x + 1), char(x + 2)};
        ok &= WriteSeed(folder, "colour-key.png", BuildPng(8, 2, 8, 2, {row, row}, key));
    }
    ok &= WriteSeed(folder, "lossless.webp", Encode(translucent, "webp", 100));
    ok &= WriteSeed(folder, "lossy.webp", Encode(image, "webp", 50));
    ok &= WriteSeed(folder, "alpha.tif", Encode(translucent, "tiff"));
    ok &= WriteSeed(folder, "shapes.svg",
                    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"18\" "
                    "viewBox=\"0 0 48 36\">\n<rect x=\"2\" y=\"2\" width=\"20\" height=\"14\" fill=\"#c02020\"/>\n"
                    "<circle cx=\"34\" cy=\"20\" r=\"10\" fill=\"blue\" fill-opacity=\"0.5\"/>\n"
                    "<path d=\"M4 30 L44 30 L24 20 Z\" stroke=\"green\" stroke-width=\"2\" fill=\"none\"/>\n</svg>\n");
    ok &= WriteSeed(folder, "shapes.wmf", ShapesWmf());
    ok &= WriteSeed(folder, "shapes.emf", ShapesEmf());
    for (const char* fixture : {"picture.wmf", "picture.emf"}) {
        std::ifstream in(std::string(FRAMLET_FIXTURES) + "/" + fixture, std::ios::binary);
        ok &= in && WriteSeed(folder, fixture, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return ok ? 0 : 1;
}
