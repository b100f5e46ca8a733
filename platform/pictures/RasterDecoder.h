#pragma once
// Raster pictures (bitmap, JPEG, GIF, PNG, WebP, TIFF) decoded by Qt's image
// readers, in the picture's child process.
#include <string>

#include "platform/pictures/ChildProcess.h"
#include "platform/pictures/PictureFormat.h"

namespace framlet::pictures {

// Writes the picture header and the pixels (see PictureStream.h). A picture
// beyond 2^28 pixels, or one whose memory cannot be had, gets a TooLarge
// header and true. False when the file is damaged: its structure does not
// hold, the reader fails, or the reader reports image data it could not
// decode while reading (Qt's JPEG reader only warns about a cut-off or
// garbled scan); other warnings do not count. The file's bytes are let go
// once read, so at most the reader's image and a band of pixels are held.
bool DecodeRaster(std::string bytes, PictureFormat format, ChildWriter& out);

// In the parent, before the child is forked: loads the reader of the format
// and ends Qt's idle pool threads.
void PrepareRasterDecoding(PictureFormat format);

}  // namespace framlet::pictures
