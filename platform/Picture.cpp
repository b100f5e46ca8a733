#include "platform/Picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

[[noreturn]] void Invalid(const std::string& path) {
    throw RuntimeError(ErrorNumber::InvalidPicture, "Invalid picture: " + path);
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

}  // namespace

Picture::Picture(int width, int height, std::vector<uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width < 0 || height < 0 || pixels_.size() != size_t(width) * size_t(height))
        throw std::invalid_argument("Picture: pixel count does not match its size");
}

Picture LoadPicture(const std::string& path) {
    if (path.empty()) return Picture();
    const std::string bytes = ReadPictureFile(path);
    switch (const PictureFormat format = SniffPictureFormat(bytes)) {
    case PictureFormat::Bitmap:
    case PictureFormat::Jpeg:
    case PictureFormat::Gif:
        try {
            return DecodeRaster(bytes, format);
        } catch (const RuntimeError&) {
            Invalid(path);
        }
    case PictureFormat::Wmf:
    case PictureFormat::Emf: {
        const bool wmf = format == PictureFormat::Wmf;
        const auto layout = wmf ? ReadWmfLayout(bytes) : ReadEmfLayout(bytes);
        if (!layout) Invalid(path);
        const auto svg = RunInChild([&](std::string& out) {
            return wmf ? WmfToSvg(bytes, *layout, out) : EmfToSvg(bytes, out);
        });
        if (!svg) Invalid(path);
        try {
            return RasterizeSvg(*svg, *layout, wmf ? SvgUnits::Pixels : SvgUnits::DeviceOffset);
        } catch (const RuntimeError&) {
            Invalid(path);
        }
    }
    case PictureFormat::Unknown:
        break;
    }
    Invalid(path);
}

}  // namespace framlet
