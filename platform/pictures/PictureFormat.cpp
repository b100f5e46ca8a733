#include "platform/pictures/PictureFormat.h"

#include "platform/pictures/ByteReader.h"

namespace framlet::pictures {

PictureFormat SniffPictureFormat(std::string_view bytes) {
    const ByteReader r(bytes);
    if (bytes.starts_with("BM")) return PictureFormat::Bitmap;
    if (bytes.starts_with("\xFF\xD8\xFF")) return PictureFormat::Jpeg;
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return PictureFormat::Gif;
    // Only placeable metafiles carry their size; a bare one is no picture here.
    if (r.u32(0) == 0x9AC6CDD7u) return PictureFormat::Wmf;
    if (r.u32(0) == 1 && r.u32(40) == 0x464D4520u) return PictureFormat::Emf;  // EMR_HEADER, " EMF"
    return PictureFormat::Unknown;
}

}  // namespace framlet::pictures
