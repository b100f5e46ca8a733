#pragma once
// What a picture's child process sends: a header, then (when drawn) the
// pixels as 0xAARRGGBB words, rows top first. The header comes once the
// pixels are ready, so that the parent makes room only for a picture that
// decoded.
#include <cstddef>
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
    // Where the finished pixels lie in the child's memory when it hands
    // them over (the parent copies them from there); 0 when they follow.
    uint64_t address = 0;
};

inline bool WriteHeader(ChildWriter& out, PictureHeader::Status status, int64_t width, int64_t height) {
    const PictureHeader header{status, 0, width, height, 0};
    return out.write(&header, sizeof header);
}

// A finished picture of width x height words: handed over where the parent
// can read the child's memory (one copy, no pipe), else sent after the header.
inline bool WriteFinishedPixels(ChildWriter& out, const void* pixels, int64_t width, int64_t height) {
    if (out.handsOver()) {
        const PictureHeader header{PictureHeader::Drawn, 0, width, height, uint64_t(uintptr_t(pixels))};
        return out.write(&header, sizeof header) && out.awaitParent();
    }
    return WriteHeader(out, PictureHeader::Drawn, width, height) &&
           out.write(pixels, size_t(width) * size_t(height) * sizeof(uint32_t));
}

}  // namespace framlet::pictures
