#pragma once
// Structural checks of raster picture files, made before a decoder
// sees them. Qt's readers fill in what a cut-off file lacks instead of
// failing; these checks walk the file's own lengths and markers so that a
// truncated or damaged file is known as such.
#include <string_view>

namespace framlet::pictures {

// The size in pixels that a file's header claims, set by the checks below
// when they get as far as reading it.
struct ClaimedSize {
    long long width = 0;
    long long height = 0;
};

// Headers consistent, palette and every pixel row (or the whole run-length
// stream up to its end mark) inside the file.
bool IsWholeBitmap(std::string_view bytes, ClaimedSize* size = nullptr);
// Every segment inside the file, a frame header before the first scan, and
// the end-of-image marker reached. The size is the first frame's.
bool IsWholeJpeg(std::string_view bytes, ClaimedSize* size = nullptr);
// Every block inside the file, at least one image, and the trailer reached.
// The size is the logical screen's, which the picture fills.
bool IsWholeGif(std::string_view bytes, ClaimedSize* size = nullptr);
// Every chunk inside the file, the header first, image data, and the end
// chunk reached.
bool IsWholePng(std::string_view bytes, ClaimedSize* size = nullptr);
// The RIFF container and each of its chunks inside the file, and an image
// (still or animated) among them. The size is the canvas's when stated,
// else the image's.
bool IsWholeWebp(std::string_view bytes, ClaimedSize* size = nullptr);
// The first directory inside the file, a size, and every strip or tile it
// names inside the file.
bool IsWholeTiff(std::string_view bytes, ClaimedSize* size = nullptr);

}  // namespace framlet::pictures
