#pragma once
// The real file system with one step made to fail, for the output tests (they
// run as root, where permissions make nothing fail), and a guard for /dev/full.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/PosixFileSystem.h"

namespace framlet::testing {

class FailingFileSystem : public PosixFileSystem {
public:
    enum class Step { None, Write, Sync, Close, Rename, Create, CheckWritable };
    Step failAt = Step::None;
    int error = EIO;
    size_t bytesBeforeFailure = 0;  // for Write: this many go through first
    size_t written = 0;

    int write(int fd, const char* data, size_t size, size_t& done) override {
        if (failAt == Step::Write) {
            if (written >= bytesBeforeFailure) {
                done = 0;
                return error;
            }
            size = std::min(size, bytesBeforeFailure - written);
        }
        const int rc = PosixFileSystem::write(fd, data, size, done);
        written += done;
        return rc;
    }
    int sync(int fd) override { return failAt == Step::Sync ? error : PosixFileSystem::sync(fd); }
    int close(int fd) override {
        const int rc = PosixFileSystem::close(fd);
        return failAt == Step::Close ? error : rc;
    }
    int rename(const std::string& from, const std::string& to) override {
        return failAt == Step::Rename ? error : PosixFileSystem::rename(from, to);
    }
    int createExclusive(const std::string& path, uint32_t mode, int& fd) override {
        if (failAt == Step::Create) return error;
        return PosixFileSystem::createExclusive(path, mode, fd);
    }
    int checkWritable(const std::string& path) override {
        return failAt == Step::CheckWritable ? error : PosixFileSystem::checkWritable(path);
    }
};

// Should a fault ever replace /dev/full with a file, put the device back
// (tests run as root) so that one failure does not spoil the machine.
struct DevFullGuard {
    ~DevFullGuard() {
        struct stat st{};
        if (stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) return;
        unlink("/dev/full");
        mknod("/dev/full", S_IFCHR | 0666, makedev(1, 7));
    }
};

}  // namespace framlet::testing
