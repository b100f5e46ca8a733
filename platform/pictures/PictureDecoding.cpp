/*
 * Splits a picture load around the fork: the parent prepares what a format needs, then the child
 * reads the open file whole and sends it down the raster, metafile or SVG path. The bytes are
 * moved along, not copied, and the outcome leaves through the ChildWriter.
 */
#include "platform/pictures/PictureDecoding.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/pictures/MetafileLayout.h"
#include "platform/pictures/MetafileToSvg.h"
#include "platform/pictures/PictureStream.h"
#include "platform/pictures/RasterDecoder.h"
#include "platform/pictures/SvgRasterizer.h"

namespace framlet::pictures {

namespace {

bool ReadAll(int fd, size_t size, std::string& bytes) {
    bytes.resize(size);
    size_t have = 0;
    while (have < size) {
        // The explicit offset leaves the descriptor's own position, which a forked child shares
        // with its parent, unused and unmoved.
        const ssize_t n = ::pread(fd, bytes.data() + have, size - have, off_t(have));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return false;
        if (n == 0) break;  // shrank since it was opened
        have += size_t(n);
    }
    // A shrunken file still counts as read; the format checks judge the shorter bytes.
    bytes.resize(have);
    return true;
}

bool DrawMetafile(std::string bytes, bool wmf, bool withText, ChildWriter& out) {
    const auto layout = wmf ? ReadWmfLayout(bytes) : ReadEmfLayout(bytes);
    if (!layout) return false;
    if (!MetafileFits(*layout)) return WriteHeader(out, PictureHeader::TooLarge, layout->width, layout->height);
    LimitDrawingMemory(*layout);
    std::string svg;
    if (!(wmf ? WmfToSvg(bytes, *layout, svg) : EmfToSvg(bytes, svg))) return false;
    // Swapping with an empty string gives the file's memory back before rasterizing starts;
    // clear() may keep it.
    std::string().swap(bytes);
    return RasterizeSvg(std::move(svg), *layout, wmf ? SvgUnits::Pixels : SvgUnits::DeviceOffset, withText, out);
}

}  // namespace

bool PrepareDecoding(PictureFormat format) {
    if (!IsRasterFormat(format)) return PrepareSvgDrawing();
    PrepareRasterDecoding(format);
    // False here only means that no text drawing was set up.
    return false;
}

bool DecodePictureFile(int fd, size_t size, PictureFormat format, bool withText, bool handOver, ChildWriter& out) {
    out.setHandsOver(handOver);
    std::string bytes;
    if (!ReadAll(fd, size, bytes)) return false;
    ::close(fd);
    if (IsRasterFormat(format)) return DecodeRaster(std::move(bytes), format, out);
    switch (format) {
    case PictureFormat::Wmf:
    case PictureFormat::Emf:
        return DrawMetafile(std::move(bytes), format == PictureFormat::Wmf, withText, out);
    case PictureFormat::Svg:
        return DrawSvgPicture(std::move(bytes), withText, out);
    default:
        return false;
    }
}

}  // namespace framlet::pictures
