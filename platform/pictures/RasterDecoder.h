#pragma once
// Bitmap, JPEG and GIF pictures decoded by Qt's image readers.
#include <string>

#include "platform/Picture.h"
#include "platform/pictures/PictureFormat.h"

namespace framlet::pictures {

// Throws RuntimeError InvalidPicture when the file is damaged: its structure
// does not hold, the reader fails, or the reader reports image data it could
// not decode while reading (Qt's JPEG reader only warns about a cut-off or
// garbled scan). Other warnings do not count. Throws PictureTooLarge (with
// no path) when the decoded picture would exceed 2^28 pixels or its memory
// cannot be had. The file's bytes are let go once read, so at most the
// reader's image and the picture are held at once.
Picture DecodeRaster(std::string bytes, PictureFormat format);

}  // namespace framlet::pictures
