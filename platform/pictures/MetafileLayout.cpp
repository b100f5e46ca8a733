#include "platform/pictures/MetafileLayout.h"

#include <cmath>
#include <cstdint>

#include "platform/pictures/ByteReader.h"

namespace framlet::pictures {

namespace {

// Drawn with Qt's painter, whose coordinates stay exact well inside this.
constexpr int64_t kMaxSide = 16384;
constexpr int64_t kMaxPixels = int64_t(1) << 26;

// A size that means anything; whether it can be drawn is MetafileFits'.
bool SizeIsSane(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= INT32_MAX && h <= INT32_MAX; }

// A block of `count` units of `unit` bytes at `offset` inside a record of
// `size` bytes, after the record's first `fixed` bytes.
bool BlockInRecord(uint64_t offset, uint64_t count, uint64_t unit, uint64_t fixed, uint64_t size) {
    if (count == 0) return true;
    return offset >= fixed && offset <= size && count <= (size - offset) / unit;
}

// The record kinds whose inner counts the converters trust: each must fit
// in its record. Sizes in 16-bit words, the 3-word record header included.
bool WmfRecordFits(const ByteReader& r, uint64_t at, uint64_t words, uint16_t function) {
    const uint64_t p = at + 6;  // parameters
    auto fits = [&](uint64_t needWords) { return needWords <= words; };
    switch (function) {
    case 0x0324:  // POLYGON
    case 0x0325:  // POLYLINE
        return r.i16(p) >= 0 && fits(3 + 1 + 2 * uint64_t(r.i16(p)));
    case 0x0538: {  // POLYPOLYGON
        const int16_t polygons = r.i16(p);
        if (polygons < 0 || !fits(3 + 1 + uint64_t(polygons))) return false;
        uint64_t points = 0;
        for (int i = 0; i < polygons; ++i) {
            const int16_t n = r.i16(p + 2 + 2 * uint64_t(i));
            if (n < 0) return false;
            points += uint64_t(n);
        }
        return fits(3 + 1 + uint64_t(polygons) + 2 * points);
    }
    case 0x0521:  // TEXTOUT
        return r.i16(p) >= 0 && fits(3 + 1 + (uint64_t(r.i16(p)) + 1) / 2 + 2);
    case 0x0A32: {  // EXTTEXTOUT
        const int16_t count = r.i16(p + 4);
        const bool rect = (r.u16(p + 6) & 0x0006) != 0;
        return fits(4) && count >= 0 && fits(3 + 4 + (rect ? 4 : 0) + (uint64_t(count) + 1) / 2);
    }
    case 0x00F7:  // CREATEPALETTE
        return fits(3 + 2) && fits(3 + 2 + 2 * uint64_t(r.u16(p + 2)));
    default:
        return true;
    }
}

bool EmfRecordFits(const ByteReader& r, uint64_t at, uint64_t size, uint32_t type) {
    auto fits = [&](uint64_t need) { return need <= size; };
    switch (type) {
    case 2: case 3: case 4: case 5: case 6:  // POLYBEZIER .. POLYLINETO, 32-bit points
        return fits(28) && fits(28 + 8 * uint64_t(r.u32(at + 24)));
    case 85: case 86: case 87: case 88: case 89:  // the same with 16-bit points
        return fits(28) && fits(28 + 4 * uint64_t(r.u32(at + 24)));
    case 7: case 8: case 90: case 91: {  // POLYPOLYLINE, POLYPOLYGON (32 and 16 bits)
        if (!fits(32)) return false;
        const uint64_t polys = r.u32(at + 24), points = r.u32(at + 28);
        const uint64_t pointSize = type < 90 ? 8 : 4;
        if (!fits(32 + 4 * polys)) return false;
        uint64_t sum = 0;
        for (uint64_t i = 0; i < polys; ++i) sum += r.u32(at + 32 + 4 * i);
        return sum == points && fits(32 + 4 * polys + pointSize * points);
    }
    case 83: case 84: {  // EXTTEXTOUTA / W
        if (!fits(76)) return false;
        const uint64_t chars = r.u32(at + 44), text = r.u32(at + 48), dx = r.u32(at + 72);
        const uint64_t charSize = type == 84 ? 2 : 1;
        if (text > size || chars * charSize > size - text) return false;
        return dx == 0 || (dx <= size && chars * 4 <= size - dx);
    }
    default:
        return true;
    }
}

}  // namespace

bool MetafileFits(const MetafileLayout& layout) {
    return layout.width <= kMaxSide && layout.height <= kMaxSide && int64_t(layout.width) * layout.height <= kMaxPixels;
}

std::optional<MetafileLayout> ReadWmfLayout(std::string_view bytes) {
    const ByteReader r(bytes);
    // Placeable header: key, handle, box (left, top, right, bottom), units
    // per inch, reserved, checksum of the ten words before it.
    if (!r.has(0, 22 + 18) || r.u32(0) != 0x9AC6CDD7u) return std::nullopt;
    uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i) checksum ^= r.u16(2 * uint64_t(i));
    if (checksum != r.u16(20)) return std::nullopt;
    const int64_t boxWidth = std::abs(int64_t(r.i16(10)) - r.i16(6));
    const int64_t boxHeight = std::abs(int64_t(r.i16(12)) - r.i16(8));
    const int64_t unitsPerInch = r.u16(14);
    if (unitsPerInch == 0 || boxWidth == 0 || boxHeight == 0) return std::nullopt;
    MetafileLayout layout;
    const int64_t w = std::llround(double(boxWidth) * 96 / double(unitsPerInch));
    const int64_t h = std::llround(double(boxHeight) * 96 / double(unitsPerInch));
    if (!SizeIsSane(w, h)) return std::nullopt;
    layout.width = int(w);
    layout.height = int(h);
    layout.boxWidthPoints = double(boxWidth) * 72 / double(unitsPerInch);
    layout.boxHeightPoints = double(boxHeight) * 72 / double(unitsPerInch);

    // Metafile header: type (memory or disk), header size 9 words, version,
    // total size in words, object count, largest record in words.
    const uint64_t h0 = 22;
    const uint16_t type = r.u16(h0), headerWords = r.u16(h0 + 2), version = r.u16(h0 + 4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300)) return std::nullopt;
    const uint64_t totalWords = r.u32(h0 + 6);
    const uint64_t maxRecordWords = r.u32(h0 + 12);
    if (totalWords < 9 + 3 || h0 + 2 * totalWords > bytes.size()) return std::nullopt;
    const uint64_t end = h0 + 2 * totalWords;

    // Records up to the end-of-file record, each inside the file and no
    // larger than the header's largest record.
    for (uint64_t at = h0 + 18;;) {
        if (at + 6 > end) return std::nullopt;
        const uint64_t words = r.u32(at);
        const uint16_t function = r.u16(at + 4);
        if (words < 3 || words > maxRecordWords || at + 2 * words > end) return std::nullopt;
        if (function == 0) return words == 3 ? std::optional(layout) : std::nullopt;
        if (!WmfRecordFits(r, at, words, function)) return std::nullopt;
        at += 2 * words;
    }
}

std::optional<MetafileLayout> ReadEmfLayout(std::string_view bytes) {
    const ByteReader r(bytes);
    // EMR_HEADER: type 1, size, bounds (device pixels, inclusive), frame
    // (0.01 mm, inclusive), signature, version, total bytes, record count,
    // handles, reserved, description, palette, reference device in pixels
    // and in millimetres.
    if (!r.has(0, 88) || r.u32(0) != 1 || r.u32(40) != 0x464D4520u) return std::nullopt;
    const uint64_t headerSize = r.u32(4);
    const uint64_t total = r.u32(48);
    if (headerSize < 88 || headerSize % 4 != 0 || headerSize > total || total % 4 != 0 || total > bytes.size())
        return std::nullopt;
    // The description (UTF-16 characters) and, in a longer header, the pixel
    // format block lie inside the header record: the converter reads them
    // where the header says, without looking.
    if (!BlockInRecord(r.u32(64), r.u32(60), 2, 88, headerSize)) return std::nullopt;
    if (headerSize >= 100 && !BlockInRecord(r.u32(92), r.u32(88), 1, 100, headerSize)) return std::nullopt;

    const int64_t boundsL = r.i32(8), boundsT = r.i32(12), boundsR = r.i32(16), boundsB = r.i32(20);
    const int64_t frameL = r.i32(24), frameT = r.i32(28), frameR = r.i32(32), frameB = r.i32(36);
    const int64_t devW = r.i32(72), devH = r.i32(76), mmW = r.i32(80), mmH = r.i32(84);

    MetafileLayout layout;
    const bool frameUsable = frameR > frameL && frameB > frameT && devW > 0 && devH > 0 && mmW > 0 && mmH > 0;
    int64_t w, h;
    if (frameUsable) {
        // The frame is what the picture's size means; its corner and extent in
        // reference-device pixels tell how the drawing maps onto it.
        w = std::llround(double(frameR - frameL) * 96 / 2540);
        h = std::llround(double(frameB - frameT) * 96 / 2540);
        const double pxPerHundredthMmX = double(devW) / double(mmW) / 100;
        const double pxPerHundredthMmY = double(devH) / double(mmH) / 100;
        if (!SizeIsSane(w, h)) return std::nullopt;
        layout.scaleX = double(w) / (double(frameR - frameL) * pxPerHundredthMmX);
        layout.scaleY = double(h) / (double(frameB - frameT) * pxPerHundredthMmY);
        layout.offsetX = double(boundsL) - double(frameL) * pxPerHundredthMmX;
        layout.offsetY = double(boundsT) - double(frameT) * pxPerHundredthMmY;
    } else {
        w = boundsR - boundsL + 1;
        h = boundsB - boundsT + 1;
    }
    if (!SizeIsSane(w, h)) return std::nullopt;
    layout.width = int(w);
    layout.height = int(h);

    // Records, from the header on, up to EMR_EOF (14) as the last record.
    for (uint64_t at = 0;;) {
        if (at + 8 > total) return std::nullopt;
        const uint32_t type = r.u32(at);
        const uint64_t size = r.u32(at + 4);
        if (size < 8 || size % 4 != 0 || at + size > total) return std::nullopt;
        if (at == 0 ? type != 1 : type == 1) return std::nullopt;
        if (!EmfRecordFits(r, at, size, type)) return std::nullopt;
        at += size;
        if (type == 14) return at == total ? std::optional(layout) : std::nullopt;
    }
}

}  // namespace framlet::pictures
