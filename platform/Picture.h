#pragma once
// A decoded picture: pixels at the picture's natural size.
#include <cstdint>
#include <string>
#include <vector>

namespace framlet {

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
// RuntimeError InvalidPicture (481); a missing file raises FileNotFound (53).
Picture LoadPicture(const std::string& path);

}  // namespace framlet
