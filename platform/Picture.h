#pragma once
// A decoded picture: pixels at the picture's natural size.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Error.h"

namespace framlet {

namespace ErrorNumber {
constexpr int OutOfMemory = 7;  // LoadPicture: a picture too large to hold
}  // namespace ErrorNumber

// A valid picture whose decoded pixels would not fit: more than 2^28 pixels
// (1 GiB) for a raster (bitmap, JPEG, GIF, PNG, WebP, TIFF), more than 16384
// a side or 2^26 pixels for a drawing (metafile, SVG), or memory that could
// not be had. Carries the size the file claims.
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
    // blended: alpha between 0 and 255 is blended over what lies beneath;
    // otherwise every pixel that is not fully transparent draws opaque.
    Picture(int width, int height, std::vector<uint32_t> pixels, bool blended = false);

    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    bool blended() const { return blended_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
    bool blended_ = false;
};

// Runs the part of a load that only waits for the decoder and returns once
// it has; a host passes its serveWhile, so that its windows are served
// meanwhile. The part may throw, and the throw goes on to the caller.
using PictureWaiter = std::function<void(const std::function<void()>& wait)>;

// Reads BMP, DIB, JPEG, GIF, WMF and EMF files, and PNG, WebP, TIFF and SVG
// (these blended). The format is told from the file's first bytes, never
// from its name. An empty path gives an empty picture; a file that is no
// picture (or is truncated or corrupt) raises RuntimeError InvalidPicture
// (481); a picture too large to hold raises PictureTooLarge (OutOfMemory, 7);
// a missing file raises FileNotFound (53).
// Every picture is decoded or drawn in a child process with a bounded
// address space and a deadline (3 seconds for a drawing, a minute for a
// raster); running out of either is InvalidPicture, so no file keeps the
// caller waiting longer. The child hands back the finished pixels straight
// into the picture's memory, which is taken only once they are ready: the
// caller holds no more than the picture. The waiting runs through waiter
// when one is given (forking stays on the calling thread).
Picture LoadPicture(const std::string& path, const PictureWaiter& waiter = {});

// Whether the file is one for LoadPicture: its first bytes are those of a
// format it reads, or, when it cannot be read, its name ends in one of their
// extensions (so that the load says why it cannot be read).
bool IsPictureFile(const std::string& path);

}  // namespace framlet
