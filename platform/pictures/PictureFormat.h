#pragma once
// Which picture format a file holds, told from its first bytes; the file's
// name plays no part (a .dib is a bitmap file under another name).
#include <string_view>

namespace framlet::pictures {

enum class PictureFormat { Unknown, Bitmap, Jpeg, Gif, Wmf, Emf };

PictureFormat SniffPictureFormat(std::string_view bytes);

}  // namespace framlet::pictures
