#pragma once
// What a picture's child process sends: a header, then (when drawn) the
// pixels as 0xAARRGGBB words, rows top first. The header comes once the
// pixels are ready, so that the parent makes room only for a picture that
// decoded.
#include <cstdint>

#include "platform/pictures/ChildProcess.h"

namespace framlet::pictures {

struct PictureHeader {
    enum Status : uint32_t { Drawn = 1, TooLarge = 2 };
    uint32_t status = 0;
    uint32_t reserved = 0;
    // The size drawn, or the size claimed that is too large to hold.
    int64_t width = 0;
    int64_t height = 0;
};

inline bool WriteHeader(ChildWriter& out, PictureHeader::Status status, int64_t width, int64_t height) {
    const PictureHeader header{status, 0, width, height};
    return out.write(&header, sizeof header);
}

}  // namespace framlet::pictures
