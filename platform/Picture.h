#pragma once
// A decoded picture: pixels at the picture's natural size.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Error.h"

namespace framlet {

namespace ErrorNumber {
constexpr int OutOfMemory = 7;  // LoadPicture: a picture too large to hold
}  // namespace ErrorNumber

// A valid picture whose decoded pixels would not fit: more than 2^28 pixels
// (1 GiB) for a bitmap, JPEG or GIF, more than 16384 a side or 2^26 pixels
// for a metafile, or memory that could not be had. Carries the size the
// file claims.
class PictureTooLarge : public RuntimeError {
public:
    PictureTooLarge(long long width, long long height, const std::string& path);
    long long width() const { return width_; }
    long long height() const { return height_; }

private:
    long long width_;
    long long height_;
};

class Picture {
public:
    Picture() = default;
    // pixels are 0xAARRGGBB, row-major, top row first; alpha 0 is transparent.
    Picture(int width, int height, std::vector<uint32_t> pixels);

    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// Reads BMP, DIB, JPEG, GIF, WMF and EMF files. An empty path gives an empty
// picture; a file that is no picture (or is truncated or corrupt) raises
// RuntimeError InvalidPicture (481); a picture too large to hold raises
// PictureTooLarge (OutOfMemory, 7); a missing file raises FileNotFound (53).
// A metafile is converted and drawn in a child process that has 3 seconds
// and a bounded address space; running out of either is InvalidPicture, so
// no file keeps the caller waiting longer.
Picture LoadPicture(const std::string& path);

}  // namespace framlet
