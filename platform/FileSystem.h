#pragma once
// The few file operations that text-file output needs, behind an interface
// so that a test can make any one of them fail (tests run as root, where
// permissions make nothing fail). Every call returns 0 or an errno value.
#include <cstddef>
#include <cstdint>
#include <string>

namespace framlet {

struct FileStatus {
    bool regular = false;
    bool directory = false;
    uint32_t mode = 0;  // permission bits, 07777
    uint32_t owner = 0;
    uint32_t group = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The target of a symbolic link; EINVAL when path is no link.
    virtual int readLink(const std::string& path, std::string& target) = 0;
    // Follows links; ENOENT when nothing is there.
    virtual int status(const std::string& path, FileStatus& status) = 0;
    // Whether the calling user may write the existing file.
    virtual int checkWritable(const std::string& path) = 0;
    // A new file, failing with EEXIST when the name is taken.
    virtual int createExclusive(const std::string& path, uint32_t mode, int& fd) = 0;
    // An existing file that is no regular file (a device, a pipe), for writing.
    virtual int openExisting(const std::string& path, int& fd) = 0;
    // Writes some of the bytes; written tells how many.
    virtual int write(int fd, const char* data, size_t size, size_t& written) = 0;
    virtual int sync(int fd) = 0;
    virtual int setMode(int fd, uint32_t mode) = 0;
    virtual int setOwner(int fd, uint32_t owner, uint32_t group) = 0;
    virtual int close(int fd) = 0;
    // Replaces to atomically.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int remove(const std::string& path) = 0;
    // Makes a rename inside the folder durable.
    virtual int syncFolder(const std::string& folder) = 0;
};

}  // namespace framlet
