#pragma once
// Little-endian fields of a file in memory. Reads past the end give 0 and
// mark the reader as overrun, so a check can read first and judge once.
#include <cstdint>
#include <string_view>

namespace framlet::pictures {

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    size_t size() const { return bytes_.size(); }
    bool has(uint64_t offset, uint64_t count) const { return offset <= bytes_.size() && count <= bytes_.size() - offset; }
    bool overrun() const { return overrun_; }

    uint8_t u8(uint64_t at) const { return has(at, 1) ? uint8_t(bytes_[at]) : miss(); }
    uint16_t u16(uint64_t at) const { return has(at, 2) ? uint16_t(u8(at) | u8(at + 1) << 8) : miss(); }
    uint32_t u32(uint64_t at) const { return has(at, 4) ? uint32_t(u16(at) | uint32_t(u16(at + 2)) << 16) : miss(); }
    int16_t i16(uint64_t at) const { return int16_t(u16(at)); }
    int32_t i32(uint64_t at) const { return int32_t(u32(at)); }
    // Big-endian, for JPEG.
    uint16_t be16(uint64_t at) const { return has(at, 2) ? uint16_t(u8(at) << 8 | u8(at + 1)) : miss(); }
    // Big-endian, for PNG and Motorola-order TIFF.
    uint32_t be32(uint64_t at) const { return has(at, 4) ? uint32_t(be16(at)) << 16 | be16(at + 2) : miss(); }

private:
    uint8_t miss() const {
        overrun_ = true;
        return 0;
    }
    std::string_view bytes_;
    mutable bool overrun_ = false;
};

}  // namespace framlet::pictures
