// The structural checks of PNG, WebP and TIFF files (see RasterCheck.h).
#include <cstdint>

#include "platform/pictures/ByteReader.h"
#include "platform/pictures/RasterCheck.h"

namespace framlet::pictures {

namespace {

// Packs four characters lowest byte first, so the result compares directly with a little-endian
// u32 read: "VP8 " with its trailing space gives 0x20385056. The casts keep a negative char from
// spreading its sign bits.
constexpr uint32_t FourCc(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// A 24-bit little-endian field.
uint32_t U24(const ByteReader& r, uint64_t at) { return uint32_t(r.u16(at)) | uint32_t(r.u8(at + 2)) << 16; }

}  // namespace

// Walks from chunk to chunk and succeeds only at an IEND that follows an IDAT. Checksums are
// stepped over, not verified, and bytes after IEND are ignored. The size is stored as soon as IHDR
// is read, so it may be set even when the result is false.
bool IsWholePng(std::string_view bytes, ClaimedSize* size) {
    const ByteReader r(bytes);
    if (!bytes.starts_with("\x89PNG\r\n\x1A\n")) return false;
    uint64_t at = 8;
    bool header = false, data = false;
    // Twelve bytes is the smallest chunk: length, type and CRC around an empty body.
    while (r.has(at, 12)) {
        const uint64_t length = r.be32(at);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (length > 0x7FFFFFFFu || !r.has(at + 8, length + 4)) return false;
        const uint64_t body = at + 8;
        if (!header) {
            // IHDR: width, height, bit depth, colour type, compression, filter, interlace.
            if (type != "IHDR" || length != 13) return false;
            const int64_t width = r.be32(body), height = r.be32(body + 4);
            if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return false;
            if (size) *size = {width, height};
            header = true;
        } else if (type == "IDAT") {
            data = true;
        } else if (type == "IEND") {
            return data;
        }
        // IHDR starts at 8 with its body at 16, so its 13 bytes and the CRC put the next chunk at
        // 33.
        at = body + length + 4;  // past the CRC
    }
    return false;
}

bool IsWholeWebp(std::string_view bytes, ClaimedSize* size) {
    const ByteReader r(bytes);
    if (!bytes.starts_with("RIFF") || !bytes.substr(8).starts_with("WEBP")) return false;
    // The RIFF length leaves out its own 8-byte prefix. The end must leave room for the 12-byte
    // header and one chunk header, and bytes beyond it are ignored.
    const uint64_t riffEnd = 8 + uint64_t(r.u32(4));
    if (riffEnd < 12 + 8 || riffEnd > bytes.size()) return false;
    ClaimedSize canvas, image;
    bool hasCanvas = false, hasImage = false;
    uint64_t at = 12;
    while (at < riffEnd) {
        if (at + 8 > riffEnd) return false;
        const uint32_t id = r.u32(at);
        const uint64_t length = r.u32(at + 4);
        const uint64_t body = at + 8;
        // The test above ensures body <= riffEnd, so this subtraction cannot wrap.
        if (length > riffEnd - body) return false;
        if (id == FourCc("VP8X") && length >= 10) {
            // The canvas sides are stored less one in 24 bits: 639 means 640 pixels.
            canvas = {int64_t(U24(r, body + 4)) + 1, int64_t(U24(r, body + 7)) + 1};
            hasCanvas = true;
        } else if (id == FourCc("VP8 ") && length >= 10) {
            // Frame tag (3 bytes), start code 9d 01 2a, 14-bit width and height.
            if (r.u8(body + 3) != 0x9D || r.u8(body + 4) != 0x01 || r.u8(body + 5) != 0x2A) return false;
            // The mask drops the two scaling bits above each 14-bit side. The first image sets the
            // size.
            if (!hasImage) image = {r.u16(body + 6) & 0x3FFF, r.u16(body + 8) & 0x3FFF};
            hasImage = true;
        } else if (id == FourCc("VP8L") && length >= 5) {
            // Signature 0x2f, then width - 1 and height - 1 in 14 bits each.
            if (r.u8(body) != 0x2F) return false;
            const uint32_t bits = r.u32(body + 1);
            // For 640 x 480 the word holds 639 + (479 << 14) = 7848575, ignoring the alpha and
            // version bits above.
            if (!hasImage) image = {int64_t(bits & 0x3FFF) + 1, int64_t((bits >> 14) & 0x3FFF) + 1};
            hasImage = true;
        } else if (id == FourCc("ANMF")) {
            hasImage = true;  // a frame of an animation, on the stated canvas
        }
        // Chunks are padded to even length: a 5-byte body advances by 14 with its header. A
        // missing pad after the last chunk is accepted, since the loop then simply ends.
        at = body + length + (length & 1);
    }
    // Animation frames leave the image size at zero, so without a canvas they are refused here.
    if (!hasImage || (!hasCanvas && image.width * image.height == 0)) return false;
    const ClaimedSize claimed = hasCanvas ? canvas : image;
    if (claimed.width <= 0 || claimed.height <= 0) return false;
    if (size) *size = claimed;
    return !r.overrun();
}

bool IsWholeTiff(std::string_view bytes, ClaimedSize* size) {
    const ByteReader r(bytes);
    const bool little = bytes.starts_with(std::string_view("II*\0", 4));
    if (!little && !bytes.starts_with(std::string_view("MM\0*", 4))) return false;
    // Every later read goes through these two, so the rest of the walk is the same for both byte
    // orders.
    const auto u16 = [&](uint64_t at) -> uint32_t { return little ? r.u16(at) : r.be16(at); };
    const auto u32 = [&](uint64_t at) -> uint32_t { return little ? r.u32(at) : r.be32(at); };

    const uint64_t ifd = u32(4);
    const uint32_t entries = u16(ifd);
    // The directory must lie past the 8-byte file header, with its 12-byte entries and the 4-byte
    // link to the next directory inside the file.
    if (ifd < 8 || entries == 0 || !r.has(ifd + 2, uint64_t(entries) * 12 + 4)) return false;

    // A field's values: SHORT or LONG, inline when they fit in four bytes.
    struct Field {
        uint32_t type = 0;
        uint64_t count = 0;
        uint64_t at = 0;  // where the values are
    };
    const auto value = [&](const Field& f, uint64_t i) -> uint64_t {
        return f.type == 3 ? u16(f.at + 2 * i) : u32(f.at + 4 * i);
    };
    // A count of zero marks a field as absent. If a tag is repeated, its last usable entry wins.
    Field width, height, offsets, counts, tileOffsets, tileCounts;
    for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t e = ifd + 2 + 12 * uint64_t(i);
        Field f{u16(e + 2), u32(e + 4), e + 8};
        if (f.type != 3 && f.type != 4) continue;
        const uint64_t bytesNeeded = f.count * (f.type == 3 ? 2 : 4);
        // Two SHORTs fill the entry's four bytes and stay inline; three need six, so the entry
        // holds their offset instead.
        if (bytesNeeded > 4) f.at = u32(e + 8);
        // Checked for each SHORT or LONG field, so value() stays inside the file for any index
        // below count.
        if (!r.has(f.at, bytesNeeded)) return false;
        switch (u16(e)) {
        case 256: width = f; break;
        case 257: height = f; break;
        case 273: offsets = f; break;
        case 279: counts = f; break;
        case 324: tileOffsets = f; break;
        case 325: tileCounts = f; break;
        default: break;
        }
    }
    if (width.count != 1 || height.count != 1) return false;
    const int64_t w = int64_t(value(width, 0)), h = int64_t(value(height, 0));
    if (w <= 0 || h <= 0) return false;
    if (size) *size = {w, h};

    // Tile offsets take precedence when a file names both tiles and strips.
    const bool tiled = tileOffsets.count > 0;
    const Field& starts = tiled ? tileOffsets : offsets;
    const Field& lengths = tiled ? tileCounts : counts;
    // Offsets and lengths are paired by index, so both lists must exist and match in count.
    if (starts.count == 0 || starts.count != lengths.count) return false;
    for (uint64_t i = 0; i < starts.count; ++i)
        if (!r.has(value(starts, i), value(lengths, i))) return false;
    return !r.overrun();
}

}  // namespace framlet::pictures
