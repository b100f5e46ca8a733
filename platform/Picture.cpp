#include "platform/Picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/Error.h"
#include "platform/pictures/ChildProcess.h"
#include "platform/pictures/MetafileLayout.h"
#include "platform/pictures/MetafileToSvg.h"
#include "platform/pictures/PictureFormat.h"
#include "platform/pictures/RasterDecoder.h"
#include "platform/pictures/SvgRasterizer.h"

namespace framlet {

namespace {

using namespace pictures;

// Beyond this a file is taken for something other than a picture.
constexpr off_t kMaxPictureFileBytes = off_t(256) << 20;

// Address space a metafile's child may take beyond the parent's and its
// picture's (twice: once more for a layer the drawing may ask for): the
// converter's records, the SVG text and Qt's document of it.
constexpr size_t kChildWorkBytes = size_t(768) << 20;

[[noreturn]] void Invalid(const std::string& path) {
    throw RuntimeError(ErrorNumber::InvalidPicture, "Invalid picture: " + path);
}

std::string TooLargeText(long long width, long long height, const std::string& path) {
    std::string text = "Picture too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return path.empty() ? text : text + ": " + path;
}

[[noreturn]] void OpenFailed(const std::string& path, int error) {
    const std::string reason = std::strerror(error);
    switch (error) {
    case ENOENT: {
        // Say whether the folder or only the file is missing.
        const size_t slash = path.find_last_of('/');
        struct stat folder{};
        if (slash != std::string::npos && slash > 0 && ::stat(path.substr(0, slash).c_str(), &folder) != 0)
            throw RuntimeError(ErrorNumber::PathNotFound, "Path not found: " + path + " (" + reason + ")");
        throw RuntimeError(ErrorNumber::FileNotFound, "File not found: " + path + " (" + reason + ")");
    }
    case ENOTDIR:
        throw RuntimeError(ErrorNumber::PathNotFound, "Path not found: " + path + " (" + reason + ")");
    case EACCES:
    case EPERM:
        throw RuntimeError(ErrorNumber::PermissionDenied, "Permission denied: " + path + " (" + reason + ")");
    case ELOOP:
    case ENAMETOOLONG:
        throw RuntimeError(ErrorNumber::FileNotFound, "File not found: " + path + " (" + reason + ")");
    default:
        throw RuntimeError(ErrorNumber::DeviceIO, "Device I/O error: " + path + " (" + reason + ")");
    }
}

std::string ReadPictureFile(const std::string& path) {
    // Non-blocking, so that a pipe or a device named by mistake cannot hang
    // the open; only regular files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) OpenFailed(path, errno);
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureFileBytes) {
        ::close(fd);
        Invalid(path);
    }
    std::string bytes;
    bytes.resize(size_t(st.st_size));
    size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            OpenFailed(path, error);
        }
        if (n == 0) break;  // shrank while being read
        have += size_t(n);
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}

// The conversion and the drawing both run in the child, which writes the
// finished pixels straight into the picture's memory; the parent draws
// nothing and waits at most the child's time.
Picture DrawMetafile(const std::string& bytes, const MetafileLayout& layout, bool wmf, const std::string& path) {
    if (!MetafileFits(layout)) throw PictureTooLarge(layout.width, layout.height, path);
    const bool withText = PrepareSvgDrawing();
    const size_t count = size_t(layout.width) * size_t(layout.height);
    ChildLimits limits;
    limits.extraMemoryBytes = kChildWorkBytes + 2 * count * sizeof(uint32_t);
    std::vector<uint32_t> pixels;
    bool drawn = false;
    try {
        drawn = RunInChild(
            [&](ChildWriter& out) {
                std::string svg;
                if (!(wmf ? WmfToSvg(bytes, layout, svg) : EmfToSvg(bytes, svg))) return false;
                return RasterizeSvg(std::move(svg), layout, wmf ? SvgUnits::Pixels : SvgUnits::DeviceOffset, withText,
                                    out);
            },
            count * sizeof(uint32_t),
            [&] {
                pixels.resize(count);
                return reinterpret_cast<char*>(pixels.data());
            },
            limits);
    } catch (const std::bad_alloc&) {
        throw PictureTooLarge(layout.width, layout.height, path);
    }
    if (!drawn) Invalid(path);
    return Picture(layout.width, layout.height, std::move(pixels));
}

}  // namespace

PictureTooLarge::PictureTooLarge(long long width, long long height, const std::string& path)
    : RuntimeError(ErrorNumber::OutOfMemory, TooLargeText(width, height, path)), width_(width), height_(height) {}

Picture::Picture(int width, int height, std::vector<uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width < 0 || height < 0 || pixels_.size() != size_t(width) * size_t(height))
        throw std::invalid_argument("Picture: pixel count does not match its size");
}

Picture LoadPicture(const std::string& path) {
    if (path.empty()) return Picture();
    std::string bytes = ReadPictureFile(path);
    switch (const PictureFormat format = SniffPictureFormat(bytes)) {
    case PictureFormat::Bitmap:
    case PictureFormat::Jpeg:
    case PictureFormat::Gif:
        try {
            return DecodeRaster(std::move(bytes), format);
        } catch (const PictureTooLarge& e) {
            throw PictureTooLarge(e.width(), e.height(), path);
        } catch (const RuntimeError&) {
            Invalid(path);
        }
    case PictureFormat::Wmf:
    case PictureFormat::Emf: {
        const bool wmf = format == PictureFormat::Wmf;
        const auto layout = wmf ? ReadWmfLayout(bytes) : ReadEmfLayout(bytes);
        if (!layout) Invalid(path);
        return DrawMetafile(bytes, *layout, wmf, path);
    }
    case PictureFormat::Unknown:
        break;
    }
    Invalid(path);
}

}  // namespace framlet
