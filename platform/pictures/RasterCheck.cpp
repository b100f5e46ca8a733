/*
 * Tells whether a bitmap, JPEG or GIF is complete by following the lengths and markers in the
 * file, without decoding a pixel. Uncompressed bitmaps are settled by arithmetic on the header,
 * while run-length bitmaps, JPEG and GIF are walked with a 64-bit offset until their end mark. A
 * claimed size is stored as soon as it is read, so a check that later fails can still leave one
 * for the caller.
 */
#include "platform/pictures/RasterCheck.h"

#include <cstdint>

#include "platform/pictures/ByteReader.h"

namespace framlet::pictures {

namespace {

// Walks a run-length stream (RLE8 or RLE4) from offset to its end-of-bitmap mark.
bool RunLengthStreamEnds(const ByteReader& r, uint64_t at, int bitsPerPixel) {
    // Each turn moves on by at least two bytes, so the walk ends; a skip beyond the file fails
    // this test and counts as a cut-off stream.
    while (r.has(at, 2)) {
        const uint8_t count = r.u8(at), code = r.u8(at + 1);
        at += 2;
        if (count != 0) continue;  // a run of count pixels
        if (code == 0) continue;   // end of line
        if (code == 1) return true;
        if (code == 2) {  // delta: two more bytes
            at += 2;
            continue;
        }
        // Absolute mode: code pixels, padded to a 16-bit boundary.
        uint64_t bytes = bitsPerPixel == 8 ? code : (uint64_t(code) + 1) / 2;
        // Rounds up to an even count: five RLE4 pixels need (5 + 1) / 2 = 3 bytes and take 4.
        at += (bytes + 1) & ~uint64_t(1);
    }
    return false;
}

}  // namespace

bool IsWholeBitmap(std::string_view bytes, ClaimedSize* size) {
    const ByteReader r(bytes);
    // These 26 bytes cover the file header and the smallest info header; longer ones are checked
    // once infoSize is known.
    if (!r.has(0, 14 + 12) || r.u16(0) != 0x4D42) return false;
    const uint64_t dataOffset = r.u32(10);
    const uint32_t infoSize = r.u32(14);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return false;
    if (!r.has(14, infoSize)) return false;

    int64_t width, height;
    unsigned planes, bits, compression = 0, colorsUsed = 0;
    if (infoSize == 12) {  // OS/2 core header
        width = r.u16(18);
        height = r.u16(20);
        planes = r.u16(22);
        bits = r.u16(24);
    } else {
        width = r.i32(18);
        height = r.i32(22);
        planes = r.u16(26);
        bits = r.u16(28);
        compression = r.u32(30);
        colorsUsed = r.u32(46);
    }
    // A negative height means the top row comes first. Held in 64 bits, even -2147483648 can be
    // negated.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || planes != 1) return false;
    if (size) *size = {width, height};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;

    uint64_t tableEnd = 14 + uint64_t(infoSize);
    switch (compression) {
    case 0:  // uncompressed
        break;
    case 1:  // RLE8
        if (bits != 8 || topDown) return false;
        break;
    case 2:  // RLE4
        if (bits != 4 || topDown) return false;
        break;
    case 3:  // bit fields: three masks after a plain info header
        if (bits != 16 && bits != 32) return false;
        // Here the masks follow the header, so the table starts at 14 + 40 + 12 = 66; longer
        // headers hold them inside.
        if (infoSize == 40) tableEnd += 12;
        break;
    default:  // embedded JPEG or PNG and the rest are no Windows bitmaps
        return false;
    }
    if (bits <= 8) {
        const uint64_t maxColors = uint64_t(1) << bits;
        if (colorsUsed > maxColors) return false;
        // Zero colorsUsed means a full palette: 8 bits after a 40-byte header end at 54 + 256 * 4
        // = 1078. Core headers use three-byte entries.
        tableEnd += (colorsUsed ? colorsUsed : maxColors) * (infoSize == 12 ? 3 : 4);
    }
    if (!r.has(0, tableEnd) || dataOffset < 14 + uint64_t(infoSize) || dataOffset > bytes.size()) return false;

    if (compression == 1 || compression == 2) return RunLengthStreamEnds(r, dataOffset, int(bits));
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
    const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
    // Dividing avoids overflow in height * stride, and the subtraction cannot wrap because
    // dataOffset was checked against the file size.
    return uint64_t(height) <= (bytes.size() - dataOffset) / stride;
}

bool IsWholeJpeg(std::string_view bytes, ClaimedSize* size) {
    const ByteReader r(bytes);
    if (r.u8(0) != 0xFF || r.u8(1) != 0xD8) return false;
    uint64_t at = 2;
    bool frame = false, scan = false;
    while (true) {
        if (r.u8(at) != 0xFF) return false;
        while (r.u8(at) == 0xFF) ++at;  // fill bytes
        if (r.overrun()) return false;
        const uint8_t marker = r.u8(at++);
        if (marker == 0xD9) return frame && scan;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0x00 || marker == 0xD8) return false;
        // The length counts its own two bytes, so at stays on the length field until the whole
        // segment is skipped.
        const uint16_t length = r.be16(at);
        if (length < 2 || !r.has(at, length)) return false;
        // C4, C8 and CC lie in the frame range but are Huffman tables, a reserved code and
        // arithmetic coding conditions.
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            // Precision, height, width, component count; a height of 0 would
            // come later in a DNL segment, which no Windows decoder reads.
            if (length < 8 || r.be16(at + 3) == 0 || r.be16(at + 5) == 0 || r.u8(at + 7) == 0) return false;
            // Three bytes per component follow the first eight, so three components need at least
            // 17.
            if (length < 8 + 3 * uint64_t(r.u8(at + 7))) return false;
            if (size && !frame) *size = {r.be16(at + 5), r.be16(at + 3)};
            frame = true;
        }
        at += length;
        if (marker != 0xDA) continue;
        if (!frame) return false;
        scan = true;
        // Entropy-coded data runs to the next marker that is neither a
        // stuffed zero nor a restart.
        while (true) {
            // A scan that reaches the end of the file without a marker is cut off.
            if (!r.has(at, 2)) return false;
            if (r.u8(at) == 0xFF) {
                const uint8_t next = r.u8(at + 1);
                if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) break;
                // After FF FF only one byte is skipped, since the second FF may begin the real
                // marker. On break, at rests on the marker's FF, where the outer loop expects it,
                // so further scans can follow.
                at += next == 0xFF ? 1 : 2;
                continue;
            }
            ++at;
        }
    }
}

bool IsWholeGif(std::string_view bytes, ClaimedSize* size) {
    const ByteReader r(bytes);
    if (!bytes.starts_with("GIF87a") && !bytes.starts_with("GIF89a")) return false;
    if (!r.has(0, 13)) return false;
    if (r.u16(6) == 0 || r.u16(8) == 0) return false;  // logical screen size
    if (size) *size = {r.u16(6), r.u16(8)};
    uint64_t at = 13;
    const uint8_t screenFlags = r.u8(10);
    // The low three bits n stand for 2^(n+1) colours of three bytes: 7 gives 768 bytes. A table
    // running past the end is caught by the next has().
    if (screenFlags & 0x80) at += 3 * (uint64_t(2) << (screenFlags & 7));

    // Moves pos past a chain of length-prefixed blocks and its closing zero; false if the file
    // ends first.
    auto skipSubBlocks = [&](uint64_t& pos) {
        while (true) {
            if (!r.has(pos, 1)) return false;
            const uint8_t size = r.u8(pos++);
            if (size == 0) return true;
            pos += size;
        }
    };
    int images = 0;
    while (true) {
        if (!r.has(at, 1)) return false;
        const uint8_t introducer = r.u8(at++);
        if (introducer == 0x3B) return images > 0 && !r.overrun();
        // Extensions are not told apart, as each is a label followed by sub-blocks.
        if (introducer == 0x21) {
            if (!r.has(at, 1)) return false;
            ++at;  // label
            if (!skipSubBlocks(at)) return false;
            continue;
        }
        if (introducer != 0x2C) return false;
        if (!r.has(at, 9)) return false;
        if (r.u16(at + 4) == 0 || r.u16(at + 6) == 0) return false;
        const uint8_t flags = r.u8(at + 8);
        at += 9;
        if (flags & 0x80) at += 3 * (uint64_t(2) << (flags & 7));
        if (!r.has(at, 1)) return false;
        const uint8_t codeSize = r.u8(at++);
        // LZW codes in GIF grow to at most 12 bits and start one bit wider than this value, hence
        // 11.
        if (codeSize < 1 || codeSize > 11) return false;
        if (!skipSubBlocks(at)) return false;
        // Counted only once the image's data has ended, so the trailer is accepted only after a
        // complete image.
        ++images;
    }
}

}  // namespace framlet::pictures
