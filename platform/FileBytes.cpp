/*
 * Reads a regular file whole: the type and size are checked with fstat on the open descriptor, not
 * on the path, so the checks and the read concern the same file. The buffer takes the size found
 * there, and a failed system call or check leaves as a FileError.
 */
#include "platform/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileError.h"

namespace framlet {

namespace {

// Owns one descriptor and closes it on return and on throw alike. Copying is barred because two
// owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string ReadFileBytes(const std::string& path, size_t maxBytes) {
    // Non-blocking, so that a pipe or a device named by mistake cannot hang the open.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) throw FileError(path, errno);
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0) throw FileError(path, errno);
    if (S_ISDIR(st.st_mode)) throw FileError(path, EISDIR);
    if (!S_ISREG(st.st_mode)) throw FileError(path, EINVAL);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) throw FileError(path, EFBIG);
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t have = 0;
    // read may return fewer bytes than asked, so each pass continues at have.
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) throw FileError(path, errno);
        if (n == 0) break;  // shrank while being read
        have += static_cast<size_t>(n);
    }
    bytes.resize(have);
    return bytes;
}

}  // namespace framlet
