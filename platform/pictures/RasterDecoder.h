#pragma once
// Bitmap, JPEG and GIF pictures decoded by Qt's image readers.
#include <string_view>

#include "platform/Picture.h"
#include "platform/pictures/PictureFormat.h"

namespace framlet::pictures {

// Throws RuntimeError InvalidPicture when the file is damaged: its structure
// does not hold, the reader fails, or the reader reports corrupt data while
// reading (Qt's JPEG reader, for one, only warns about a cut-off scan).
Picture DecodeRaster(std::string_view bytes, PictureFormat format);

}  // namespace framlet::pictures
