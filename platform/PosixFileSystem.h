/*
 * Gives TextFile its default route to the disk: callers read a return of 0 as success and anything
 * else as an errno value, while results come back through the reference parameters.
 */
#pragma once
// The file operations of the running system.
#include "platform/FileSystem.h"

namespace framlet {

class PosixFileSystem : public FileSystem {
public:
    // The one instance that output uses unless told otherwise.
    static PosixFileSystem& Instance();

    // EINVAL (not a link) and ENOENT (nothing there) end TextFile's link walk; other errors abort
    // the save.
    int readLink(const std::string& path, std::string& target) override;
    int status(const std::string& path, FileStatus& status) override;
    int checkWritable(const std::string& path) override;
    int createExclusive(const std::string& path, uint32_t mode, int& fd) override;
    int openExisting(const std::string& path, int& fd) override;
    // Callers loop until written adds up to size, and turn zero progress into EIO.
    int write(int fd, const char* data, size_t size, size_t& written) override;
    int sync(int fd) override;
    int setMode(int fd, uint32_t mode) override;
    int setOwner(int fd, uint32_t owner, uint32_t group) override;
    int close(int fd) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    // Runs after the rename, so TextFile ignores its result.
    int syncFolder(const std::string& folder) override;
};

}  // namespace framlet
