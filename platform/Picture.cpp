#include "platform/Picture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/Error.h"
#include "platform/pictures/ChildProcess.h"
#include "platform/pictures/PictureDecoding.h"
#include "platform/pictures/PictureFormat.h"
#include "platform/pictures/PictureStream.h"

namespace framlet {

namespace {

using namespace pictures;

// Beyond this a file is taken for something other than a picture.
constexpr off_t kMaxPictureFileBytes = off_t(256) << 20;

// The largest picture held: 1 GiB of pixels.
constexpr int64_t kMaxPixels = int64_t(1) << 28;

// A drawing (metafile, SVG) is converted and drawn within seconds; its
// child's memory is lowered to what its size needs once it is known.
constexpr std::chrono::milliseconds kDrawingTime{3000};
constexpr size_t kDrawingChildBytes = (size_t(768) << 20) + size_t(kMaxPictureFileBytes) * 2;
// A raster of 2^28 pixels takes a 16384 x 16384 progressive JPEG's seconds
// on a slow machine; its reader's image (up to 8 bytes a pixel for 16-bit
// channels) and a decoder's own buffers fit in the address space.
constexpr std::chrono::milliseconds kRasterTime{60000};
constexpr size_t kRasterChildBytes = (size_t(4) << 30) + size_t(kMaxPictureFileBytes);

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

// The picture's file, open for the child to read.
class PictureFile {
public:
    explicit PictureFile(const std::string& path) {
        // Non-blocking, so that a pipe or a device named by mistake cannot
        // hang the open; only regular files are read.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd_ < 0) OpenFailed(path, errno);
        struct stat st{};
        // A throw from here on leaves no destructor to close the file.
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureFileBytes) {
            close();
            Invalid(path);
        }
        size_ = size_t(st.st_size);
        head_.resize(std::min(size_, kSniffBytes));
        size_t have = 0;
        while (have < head_.size()) {
            const ssize_t n = ::pread(fd_, head_.data() + have, head_.size() - have, off_t(have));
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0) {
                const int error = errno;
                close();
                OpenFailed(path, error);
            }
            if (n == 0) break;
            have += size_t(n);
        }
        head_.resize(have);
    }
    ~PictureFile() { close(); }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd() const { return fd_; }
    size_t size() const { return size_; }
    const std::string& head() const { return head_; }

private:
    int fd_ = -1;
    size_t size_ = 0;
    std::string head_;  // the first bytes, which tell the format
};

ChildLimits LimitsFor(PictureFormat format) {
    ChildLimits limits;
    if (IsRasterFormat(format)) {
        limits.time = kRasterTime;
        limits.extraMemoryBytes = kRasterChildBytes;
    } else {
        limits.time = kDrawingTime;
        limits.extraMemoryBytes = kDrawingChildBytes;  // lowered once the child knows the size
    }
    return limits;
}

// Sizes a child may state; anything else is a child gone wrong.
bool Holdable(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX && width * height <= kMaxPixels;
}

// The parent's side of the stream: the header, then the pixels straight
// into the picture's memory, taken only now.
Picture Receive(ChildProcess& child, PictureFormat format, const std::string& path) {
    PictureHeader header;
    if (!child.receive(&header, sizeof header)) Invalid(path);
    if (header.status == PictureHeader::TooLarge && header.width > 0 && header.height > 0)
        throw PictureTooLarge(header.width, header.height, path);
    if (header.status != PictureHeader::Drawn || !Holdable(header.width, header.height)) Invalid(path);
    const int width = int(header.width), height = int(header.height);
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint32_t> pixels;
    try {
        pixels.reserve(count);
    } catch (const std::bad_alloc&) {
        throw PictureTooLarge(width, height, path);
    }
    // Huge pages where the system gives them on request: a gigabyte of
    // picture then takes five hundred faults, not a quarter of a million.
    const uintptr_t page = uintptr_t(2) << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(pixels.data()) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(pixels.data() + count)) & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    // A band at a time, each zeroed just before the child's pixels overwrite
    // it, while it is still in the cache.
    const size_t band = size_t(1) << 18;
    for (size_t have = 0; have < count;) {
        const size_t n = std::min(band, count - have);
        pixels.resize(have + n);
        const bool got = header.address != 0
                             ? child.copyFrom(header.address + have * sizeof(uint32_t), pixels.data() + have,
                                              n * sizeof(uint32_t))
                             : child.receive(pixels.data() + have, n * sizeof(uint32_t));
        if (!got) Invalid(path);
        have += n;
    }
    // A child that handed its pixels over waits to be ended, which says
    // nothing more; one that sent them ends with its trailer.
    if (header.address != 0) child.release();
    else if (!child.finish()) Invalid(path);
    return Picture(width, height, std::move(pixels), BlendsAlpha(format));
}

}  // namespace

PictureTooLarge::PictureTooLarge(long long width, long long height, const std::string& path)
    : RuntimeError(ErrorNumber::OutOfMemory, TooLargeText(width, height, path)), width_(width), height_(height) {}

Picture::Picture(int width, int height, std::vector<uint32_t> pixels, bool blended)
    : width_(width), height_(height), pixels_(std::move(pixels)), blended_(blended) {
    if (width < 0 || height < 0 || pixels_.size() != size_t(width) * size_t(height))
        throw std::invalid_argument("Picture: pixel count does not match its size");
}

Picture LoadPicture(const std::string& path, const PictureWaiter& waiter) {
    return pictures::LoadPictureFile(path, waiter, ChildMemoryReadable());
}

Picture pictures::LoadPictureFile(const std::string& path, const PictureWaiter& waiter, bool handOver) {
    if (path.empty()) return Picture();
    PictureFile file(path);
    const PictureFormat format = SniffPictureFormat(file.head());
    if (format == PictureFormat::Unknown) Invalid(path);
    const bool withText = PrepareDecoding(format);
    const int fd = file.fd();
    const size_t size = file.size();
    ChildProcess child(
        [fd, size, format, withText, handOver](ChildWriter& out) {
            return DecodePictureFile(fd, size, format, withText, handOver, out);
        },
        LimitsFor(format));
    file.close();  // the child has its own
    if (!child.started()) Invalid(path);
    Picture picture;
    const auto receive = [&] { picture = Receive(child, format, path); };
    if (waiter) waiter(receive);
    else receive();
    return picture;
}

bool IsPictureFile(const std::string& path) {
    try {
        const PictureFile file(path);
        return SniffPictureFormat(file.head()) != PictureFormat::Unknown;
    } catch (const RuntimeError& e) {
        if (e.number() == ErrorNumber::InvalidPicture) return false;  // no regular file, or too large
    }
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* known : {"bmp", "dib", "jpg", "jpeg", "gif", "wmf", "emf", "png", "webp", "tif", "tiff", "svg"})
        if (extension == known) return true;
    return false;
}

}  // namespace framlet
