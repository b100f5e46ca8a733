#pragma once
// PNG files built chunk by chunk, for the variants Qt's writer never makes
// (a colour key in tRNS for grey and truecolour pictures).
#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace framlet::testing {

inline uint32_t PngCrc(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void PutBe32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xFF);
}
inline void PutBe16(std::string& s, uint32_t v) {
    s += char((v >> 8) & 0xFF);
    s += char(v & 0xFF);
}

inline std::string PngChunk(const std::string& type, const std::string& data) {
    std::string chunk;
    PutBe32(chunk, uint32_t(data.size()));
    const std::string body = type + data;
    chunk += body;
    PutBe32(chunk, PngCrc(body));
    return chunk;
}

// rows: the unfiltered bytes of each row (the filter byte is added here).
// interlacedBytesPerPixel > 0 (whole bytes a pixel only) writes the rows in
// the seven passes of Adam7.
inline std::string BuildPng(int width, int height, int bitDepth, int colourType, const std::vector<std::string>& rows,
                            const std::string& trns = {}, int interlacedBytesPerPixel = 0) {
    std::string header;
    PutBe32(header, uint32_t(width));
    PutBe32(header, uint32_t(height));
    header += char(bitDepth);
    header += char(colourType);
    header += std::string(2, '\0');  // deflate, adaptive filters
    header += char(interlacedBytesPerPixel > 0 ? 1 : 0);
    std::string raw;
    if (interlacedBytesPerPixel == 0) {
        for (const std::string& row : rows) raw += '\0' + row;
    } else {
        const int n = interlacedBytesPerPixel;
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& [x0, y0, dx, dy] : passes) {
            if (x0 >= width) continue;
            for (int y = y0; y < height; y += dy) {
                raw += '\0';
                for (int x = x0; x < width; x += dx) raw += rows[size_t(y)].substr(size_t(x * n), size_t(n));
            }
        }
    }
    // qCompress puts the length before a zlib stream.
    const QByteArray packed = qCompress(QByteArray(raw.data(), qsizetype(raw.size())));
    std::string png = "\x89PNG\r\n\x1A\n";
    png += PngChunk("IHDR", header);
    if (!trns.empty()) png += PngChunk("tRNS", trns);
    png += PngChunk("IDAT", std::string(packed.constData() + 4, size_t(packed.size() - 4)));
    png += PngChunk("IEND", "");
    return png;
}

}  // namespace framlet::testing
