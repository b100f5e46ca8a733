#pragma once
// Which picture format a file holds, told from its first bytes; the file's
// name plays no part (a .dib is a bitmap file under another name).
#include <cstddef>
#include <string_view>

namespace framlet::pictures {

enum class PictureFormat { Unknown, Bitmap, Jpeg, Gif, Wmf, Emf, Png, WebP, Tiff, Svg };

// How many of the first bytes SniffPictureFormat needs: an SVG may open with
// an XML declaration, comments and a document type before its root.
constexpr size_t kSniffBytes = 4096;

PictureFormat SniffPictureFormat(std::string_view bytes);

// Decoded by Qt's image readers (the rest are drawn from vector records).
bool IsRasterFormat(PictureFormat format);
// Formats whose pixels may be partly transparent and are blended so over
// what lies beneath, as an image viewer shows them. The forms runtime's own
// formats draw every pixel that is not fully transparent as opaque.
bool BlendsAlpha(PictureFormat format);

}  // namespace framlet::pictures
