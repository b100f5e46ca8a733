#pragma once
// Text-file output as the forms runtime does it: lines in the ANSI code page
// of the target system, each followed by CR LF.
//
// Writing is safe: the text goes to a temporary file beside the target,
// which replaces the target only once every byte is written and on disk.
// A failure leaves the old file as it was and no temporary file behind; a
// save killed midway leaves its hidden temporary file, which the next save
// to the same target removes (the temporary file of a save still running,
// in any process, is locked and left alone). A
// symbolic link is followed and its target replaced (the link stays); an
// existing file keeps its permissions (and owner, where allowed). A target
// that exists but is no regular file (a device, a pipe) is written directly.
//
// Failures raise FileError: PathNotFound (76) for a missing folder,
// PermissionDenied (70), DiskFull (61), PathFileAccess (75) for a folder,
// DeviceIO (57) otherwise; its description names the path as given and the
// system's reason.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"

namespace framlet {

class TextFile {
public:
    // Opens the target for writing (nothing is replaced yet).
    explicit TextFile(const std::string& path, int codePage = kDefaultCodePage, FileSystem* fileSystem = nullptr);
    // Without commit() the target stays untouched and the temporary file goes.
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // The line in the code page, then CR LF.
    void writeLine(std::string_view utf8);
    // Text as it is, line ends included by the caller.
    void writeText(std::string_view utf8);
    // Puts the file in place. After a failure here or in a write, the
    // object is spent: the old file is intact and further calls throw.
    void commit();

    // The whole file in one call.
    static void WriteLines(const std::string& path, const std::vector<std::string>& lines,
                           int codePage = kDefaultCodePage, FileSystem* fileSystem = nullptr);
    static void WriteText(const std::string& path, std::string_view utf8, int codePage = kDefaultCodePage,
                          FileSystem* fileSystem = nullptr);

    // The file actually written: the path with symbolic links followed.
    const std::string& target() const { return target_; }

private:
    class BackgroundWriter;

    void open();
    // Locks the temporary file just created; false when it was taken for a
    // leftover by another save meanwhile.
    bool claim(const std::string& temporary);
    void unlock();
    void flush();
    [[noreturn]] void fail(int error);  // discards, then throws for path_
    void discard();

    FileSystem& fs_;
    CodePage codePage_;
    std::string path_;
    std::string target_;
    std::string temporary_;  // empty when writing the target directly
    std::string buffer_;
    int fd_ = -1;
    int lock_ = -1;  // holds the temporary file's lock
    bool spent_ = false;
    std::unique_ptr<BackgroundWriter> writer_;  // only for a large temporary file
};

}  // namespace framlet
