#pragma once
// Picture files for the picture tests, made on the spot: bitmaps and JPEGs by
// Qt's writers, GIFs and run-length bitmaps by small encoders here (Qt writes
// neither), metafiles by record builders. Plus a temporary folder and the
// error a load gives.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Picture.h"
#include "tests/support/TempFolder.h"

namespace framlet::testing {

// The error number LoadPicture raises for the file, 0 when it loads.
inline int ErrorOf(const std::string& path) {
    try {
        LoadPicture(path);
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// 40 x 30: red left half, blue right half, a green 8 x 6 block at (4, 4) and
// a white column at x = 30.
inline QImage TestImage() {
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            QRgb c = x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
            if (x >= 4 && x < 12 && y >= 4 && y < 10) c = qRgb(0, 255, 0);
            if (x == 30) c = qRgb(255, 255, 255);
            image.setPixel(x, y, c);
        }
    return image;
}

inline std::string Encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    writer.write(image);
    return bytes.toStdString();
}

inline void Put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// The test image as a JPEG whose frame claims another size: a whole file to
// the structure checks, too large to hold when the size is.
inline std::string JpegClaiming(uint16_t width, uint16_t height) {
    std::string jpeg = Encode(TestImage(), "jpeg", 90);
    const size_t sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos) return {};
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// GIF89a of the image's colours (at most 256), uncompressed LZW: a clear code
// before the code table would need a wider code, so codes stay 9 bits.
// transparentIndex >= 0 adds a graphic control block making that entry clear.
inline std::string EncodeGif(const QImage& image, int transparentIndex = -1) {
    std::vector<QRgb> palette;
    std::vector<uint8_t> indices;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            size_t i = 0;
            while (i < palette.size() && palette[i] != c) ++i;
            if (i == palette.size()) palette.push_back(c);
            indices.push_back(uint8_t(i));
        }
    palette.resize(256, qRgb(0, 0, 0));
    std::string g = "GIF89a";
    Put16(g, uint32_t(image.width()));
    Put16(g, uint32_t(image.height()));
    g += char(0xF7);  // global table of 256 entries
    g += char(0);
    g += char(0);
    for (QRgb c : palette) {
        g += char(qRed(c));
        g += char(qGreen(c));
        g += char(qBlue(c));
    }
    if (transparentIndex >= 0) {
        g += "\x21\xF9\x04";
        g += char(0x01);
        Put16(g, 0);
        g += char(transparentIndex);
        g += char(0);
    }
    g += char(0x2C);
    Put16(g, 0);
    Put16(g, 0);
    Put16(g, uint32_t(image.width()));
    Put16(g, uint32_t(image.height()));
    g += char(0);
    g += char(8);  // LZW minimum code size
    std::string packed;
    uint32_t acc = 0;
    int bits = 0;
    auto put = [&](uint32_t code) {
        acc |= code << bits;
        bits += 9;
        while (bits >= 8) {
            packed += char(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % 250 == 0) put(256);
        put(indices[i]);
    }
    put(257);
    if (bits > 0) packed += char(acc & 0xFF);
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - at);
        g += char(n);
        g.append(packed, at, n);
    }
    g += char(0);
    g += char(0x3B);
    return g;
}

// An 8-bit run-length bitmap: its palette four bytes an entry (stored B, G,
// R, 0) and its run-length stream as the format stores it, bottom-up.
inline std::string Rle8Bitmap(uint32_t width, uint32_t height, const std::string& palette, const std::string& rle) {
    std::string b = "BM";
    const uint32_t offset = 14 + 40 + uint32_t(palette.size());
    Put32(b, offset + uint32_t(rle.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, width);
    Put32(b, height);
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 1);  // RLE8
    Put32(b, uint32_t(rle.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, uint32_t(palette.size() / 4));  // colours used
    Put32(b, 0);
    return b + palette + rle;
}

// 6 x 2: bottom row three red then three blue, top row six green.
inline std::string EncodeRle8Bitmap() {
    const std::string rle = {3, 1, 3, 2, 0, 0, 6, 3, 0, 0, 0, 1};
    std::string palette;
    for (uint32_t rgb : {0x000000u, 0xFF0000u, 0x0000FFu, 0x00FF00u}) Put32(palette, rgb);
    return Rle8Bitmap(6, 2, palette, rle);
}

// A run-length bitmap of side x side in well under a kilobyte: a run on the
// bottom row, then the end mark; the rest is palette entry 0, green.
inline std::string HugeRleBitmap(uint32_t side) {
    std::string stream;
    for (int i = 0; i < 8; ++i) stream += std::string("\xFF\x01", 2);  // 255 pixels of entry 1
    stream += std::string("\x00\x01", 2);                               // end of bitmap
    const std::string palette = std::string("\x00\xA0\x00\x00", 4) + std::string("\xFF\x00\xFF\x00", 4);
    return Rle8Bitmap(side, side, palette, stream);
}

inline std::string EncodeJpeg(const QImage& image, int quality, bool progressive, bool optimized = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.setOptimizedWrite(optimized);
    writer.write(image);
    return bytes.toStdString();
}

// The same size as a progressive JPEG of a few megabytes: soft colour bands.
inline std::string HugeProgressiveJpeg(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) row[x] = qRgb(0, 160 + (y >> 10), (x >> 8) & 0x3F);
    }
    return EncodeJpeg(image, 75, true);
}

// A placeable metafile assembled from records, as the committed fixture's
// script does.
class WmfBuilder {
public:
    void record(uint16_t function, const std::vector<int16_t>& words) {
        std::string r;
        Put32(r, uint32_t(3 + words.size()));
        Put16(r, function);
        // Records that create a GDI object; the header must count them.
        if (function == 0x02FC || function == 0x02FA || function == 0x02FB || function == 0x00F7 || function == 0x0142 ||
            function == 0x01F9 || function == 0x06FF)
            ++objects_;
        for (int16_t w : words) Put16(r, uint16_t(w));
        records_.push_back(r);
    }
    void textOut(int16_t x, int16_t y, const std::string& text) {
        std::vector<int16_t> words{int16_t(text.size())};
        std::string padded = text;
        if (padded.size() % 2) padded += '\0';
        for (size_t i = 0; i < padded.size(); i += 2) words.push_back(int16_t(uint8_t(padded[i]) | uint8_t(padded[i + 1]) << 8));
        words.push_back(y);
        words.push_back(x);
        record(0x0521, words);
    }
    std::string build(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch) const {
        std::string body;
        uint32_t maxRecord = 3;
        for (const std::string& r : records_) {
            body += r;
            maxRecord = std::max<uint32_t>(maxRecord, uint32_t(r.size() / 2));
        }
        body += std::string("\x03\x00\x00\x00\x00\x00", 6);  // EOF
        std::string header;
        Put16(header, 1);
        Put16(header, 9);
        Put16(header, 0x0300);
        Put32(header, uint32_t((18 + body.size()) / 2));
        Put16(header, objects_);
        Put32(header, maxRecord);
        Put16(header, 0);
        std::string placeable;
        Put32(placeable, 0x9AC6CDD7u);
        Put16(placeable, 0);
        Put16(placeable, uint16_t(left));
        Put16(placeable, uint16_t(top));
        Put16(placeable, uint16_t(right));
        Put16(placeable, uint16_t(bottom));
        Put16(placeable, inch);
        Put32(placeable, 0);
        uint16_t sum = 0;
        for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(uint8_t(placeable[i]) | uint8_t(placeable[i + 1]) << 8);
        Put16(placeable, sum);
        return placeable + header + body;
    }

private:
    std::vector<std::string> records_;
    uint16_t objects_ = 0;
};

// An enhanced metafile assembled from records, on the reference device of
// the committed fixture (1024 x 768 pixels, 270 x 203 mm), its frame the
// given size in pixels at 96 per inch. With a description, the header grows
// to 108 bytes and carries it after them.
class EmfBuilder {
public:
    void record(uint32_t type, const std::vector<int32_t>& values) {
        std::string r;
        Put32(r, type);
        Put32(r, uint32_t(8 + 4 * values.size()));
        for (int32_t v : values) Put32(r, uint32_t(v));
        records_.push_back(r);
    }
    std::u16string description;

    std::string build(int width, int height) const {
        std::string body;
        for (const std::string& r : records_) body += r;
        body += Eof();
        std::string text;
        for (char16_t c : description) Put16(text, c);
        if (!text.empty()) text.append((4 - text.size() % 4) % 4, '\0');
        const uint32_t headerSize = text.empty() ? 88 : 108 + uint32_t(text.size());
        std::string h;
        Put32(h, 1);
        Put32(h, headerSize);
        for (int v : {0, 0, width - 1, height - 1}) Put32(h, uint32_t(v));  // bounds
        for (int v : {0, 0, width * 2540 / 96, height * 2540 / 96}) Put32(h, uint32_t(v));  // frame, 0.01 mm
        Put32(h, 0x464D4520u);
        Put32(h, 0x10000);
        Put32(h, uint32_t(headerSize + body.size()));
        Put32(h, uint32_t(records_.size() + 2));
        Put16(h, 8);  // handles
        Put16(h, 0);
        Put32(h, uint32_t(description.size()));
        Put32(h, description.empty() ? 0 : 108);
        Put32(h, 0);  // palette entries
        for (uint32_t v : {1024u, 768u, 270u, 203u}) Put32(h, v);
        if (headerSize > 88) {
            for (uint32_t v : {0u, 0u, 0u, 270000u, 203000u}) Put32(h, v);  // no pixel format, no OpenGL, micrometres
            h += text;
        }
        return h + body;
    }

private:
    static std::string Eof() {
        std::string r;
        for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(r, v);
        return r;
    }
    std::vector<std::string> records_;
};

}  // namespace framlet::testing
