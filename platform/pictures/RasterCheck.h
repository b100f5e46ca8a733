#pragma once
// Structural checks of bitmap, JPEG and GIF files, made before a decoder
// sees them. Qt's readers fill in what a cut-off file lacks instead of
// failing; these checks walk the file's own lengths and markers so that a
// truncated or damaged file is known as such.
#include <string_view>

namespace framlet::pictures {

// Headers consistent, palette and every pixel row (or the whole run-length
// stream up to its end mark) inside the file.
bool IsWholeBitmap(std::string_view bytes);
// Every segment inside the file, a frame header before the first scan, and
// the end-of-image marker reached.
bool IsWholeJpeg(std::string_view bytes);
// Every block inside the file, at least one image, and the trailer reached.
bool IsWholeGif(std::string_view bytes);

}  // namespace framlet::pictures
