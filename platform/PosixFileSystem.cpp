#include "platform/PosixFileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

namespace framlet {

namespace {

int Result(int rc) { return rc == 0 ? 0 : errno; }

}  // namespace

PosixFileSystem& PosixFileSystem::Instance() {
    static PosixFileSystem instance;
    return instance;
}

int PosixFileSystem::readLink(const std::string& path, std::string& target) {
    std::vector<char> buffer(256);
    while (true) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return errno;
        if (size_t(n) < buffer.size()) {
            target.assign(buffer.data(), size_t(n));
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int PosixFileSystem::status(const std::string& path, FileStatus& status) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return errno;
    status.regular = S_ISREG(st.st_mode);
    status.directory = S_ISDIR(st.st_mode);
    status.mode = st.st_mode & 07777;
    status.owner = st.st_uid;
    status.group = st.st_gid;
    return 0;
}

int PosixFileSystem::checkWritable(const std::string& path) {
    return Result(::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS));
}

int PosixFileSystem::createExclusive(const std::string& path, uint32_t mode, int& fd) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_t(mode));
    return fd < 0 ? errno : 0;
}

int PosixFileSystem::openExisting(const std::string& path, int& fd) {
    // Non-blocking open: a pipe nobody reads fails at once (ENXIO) instead
    // of hanging; the writes that follow block as usual.
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        return error;
    }
    return 0;
}

int PosixFileSystem::write(int fd, const char* data, size_t size, size_t& written) {
    // A pipe whose reader went away must give EPIPE, not end the program
    // with SIGPIPE: block the signal for this call and drop it if it came.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t n;
    do {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    const int error = n < 0 ? errno : 0;
    if (error == EPIPE) {
        const timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    written = n < 0 ? 0 : size_t(n);
    // Start writing the new pages to disk now, so that the sync at the end
    // waits for little (no effect on pipes and devices).
    if (n > 0) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return error;
}

// The data and what is needed to read it back (the size); a rename made
// afterwards then never shows a file with missing contents.
int PosixFileSystem::sync(int fd) { return Result(::fdatasync(fd)); }

int PosixFileSystem::setMode(int fd, uint32_t mode) { return Result(::fchmod(fd, mode_t(mode))); }

int PosixFileSystem::setOwner(int fd, uint32_t owner, uint32_t group) { return Result(::fchown(fd, owner, group)); }

int PosixFileSystem::close(int fd) {
    // Linux releases the descriptor even when close reports an error; never retry.
    return Result(::close(fd));
}

int PosixFileSystem::rename(const std::string& from, const std::string& to) {
    return Result(::rename(from.c_str(), to.c_str()));
}

int PosixFileSystem::remove(const std::string& path) { return Result(::unlink(path.c_str())); }

int PosixFileSystem::syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = Result(::fsync(fd));
    ::close(fd);
    return error;
}

}  // namespace framlet
