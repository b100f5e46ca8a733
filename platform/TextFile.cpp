#include "platform/TextFile.h"

#include <cerrno>
#include <random>

#include "platform/PosixFileSystem.h"

namespace framlet {

namespace {

// Written in pieces of this size: large enough that system calls cost
// nothing next to the bytes, small enough to stay in cache.
constexpr size_t kChunk = size_t(1) << 20;
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TextFile::TextFile(const std::string& path, int codePage, FileSystem* fileSystem)
    : fs_(fileSystem ? *fileSystem : PosixFileSystem::Instance()), codePage_(codePage), path_(path) {
    buffer_.reserve(kChunk + 4096);
    open();
}

TextFile::~TextFile() {
    if (!spent_) discard();
}

void TextFile::open() {
    if (path_.empty()) {
        spent_ = true;
        throw FileError(path_, EINVAL);  // Bad file name
    }
    // Follow symbolic links to the file they name: that file is replaced,
    // the links stay. A relative link is relative to its own folder.
    target_ = path_;
    for (int hops = 0;; ++hops) {
        std::string link;
        const int error = fs_.readLink(target_, link);
        if (error == EINVAL || error == ENOENT) break;  // no link (or nothing there yet)
        if (error != 0) fail(error);
        if (hops == kMaxLinks) fail(ELOOP);
        target_ = link.starts_with('/') ? link : FolderOf(target_) + "/" + link;
    }

    FileStatus existing;
    const int statError = fs_.status(target_, existing);
    if (statError != 0 && statError != ENOENT) fail(statError);
    const bool exists = statError == 0;
    if (exists && existing.directory) fail(EISDIR);
    if (exists && !existing.regular) {
        // Devices and pipes cannot be replaced; they are written as they are.
        const int error = fs_.openExisting(target_, fd_);
        if (error != 0) fail(error);
        return;
    }
    if (exists) {
        const int error = fs_.checkWritable(target_);
        if (error != 0) fail(error);
    }

    // The temporary file is created with the final permissions (the umask
    // applies to a new file as it would for a plain create).
    const uint32_t mode = exists ? existing.mode : 0666;
    std::random_device seed;
    std::mt19937 rng(seed());
    const std::string stem = FolderOf(target_) + "/." + NameOf(target_) + ".";
    for (int attempt = 0;; ++attempt) {
        std::string candidate = stem;
        for (int i = 0; i < 6; ++i) candidate += "abcdefghijklmnopqrstuvwxyz0123456789"[rng() % 36];
        candidate += ".tmp";
        const int error = fs_.createExclusive(candidate, exists ? (mode & 0777) : mode, fd_);
        if (error == 0) {
            temporary_ = candidate;
            break;
        }
        if (error != EEXIST || attempt == 100) fail(error);
    }
    if (exists) {
        // Keeping the owner needs the right to give files away; without it
        // the new file is the writer's, like any file it creates.
        fs_.setOwner(fd_, existing.owner, existing.group);
        const int error = fs_.setMode(fd_, existing.mode);
        if (error != 0) fail(error);
    }
}

void TextFile::writeLine(std::string_view utf8) {
    if (spent_) throw FileError(path_, EBADF);
    codePage_.encode(utf8, buffer_);
    buffer_ += "\r\n";
    if (buffer_.size() >= kChunk) flush();
}

void TextFile::writeText(std::string_view utf8) {
    if (spent_) throw FileError(path_, EBADF);
    while (!utf8.empty()) {
        // Cut at a line end (else at a character start) so a character is
        // never split between two conversions.
        size_t piece = std::min(utf8.size(), kChunk);
        if (piece < utf8.size()) {
            const size_t lineEnd = utf8.rfind('\n', piece);
            if (lineEnd != std::string_view::npos && lineEnd > 0) piece = lineEnd + 1;
            else
                while (piece > 0 && (static_cast<unsigned char>(utf8[piece]) & 0xC0) == 0x80) --piece;
            if (piece == 0) piece = std::min(utf8.size(), kChunk);
        }
        codePage_.encode(utf8.substr(0, piece), buffer_);
        utf8.remove_prefix(piece);
        if (buffer_.size() >= kChunk) flush();
    }
}

void TextFile::flush() {
    size_t done = 0;
    while (done < buffer_.size()) {
        size_t written = 0;
        const int error = fs_.write(fd_, buffer_.data() + done, buffer_.size() - done, written);
        if (error != 0) fail(error);
        if (written == 0) fail(EIO);  // no progress: never spin
        done += written;
    }
    buffer_.clear();
}

void TextFile::commit() {
    if (spent_) throw FileError(path_, EBADF);
    flush();
    int error = fs_.sync(fd_);
    // Devices and pipes may not support syncing; their bytes are written.
    if (error != 0 && !(temporary_.empty() && (error == EINVAL || error == ENOTSUP || error == EROFS)))
        fail(error);
    const int fd = fd_;
    fd_ = -1;
    error = fs_.close(fd);
    if (error != 0) fail(error);
    if (!temporary_.empty()) {
        error = fs_.rename(temporary_, target_);
        if (error != 0) fail(error);
        temporary_.clear();
        fs_.syncFolder(FolderOf(target_));  // durability only; the file is in place
    }
    spent_ = true;
}

void TextFile::discard() {
    if (fd_ >= 0) fs_.close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) fs_.remove(temporary_);
    temporary_.clear();
    spent_ = true;
}

void TextFile::fail(int error) {
    discard();
    throw FileError(path_, error);
}

void TextFile::WriteLines(const std::string& path, const std::vector<std::string>& lines, int codePage,
                          FileSystem* fileSystem) {
    TextFile file(path, codePage, fileSystem);
    for (const std::string& line : lines) file.writeLine(line);
    file.commit();
}

void TextFile::WriteText(const std::string& path, std::string_view utf8, int codePage, FileSystem* fileSystem) {
    TextFile file(path, codePage, fileSystem);
    file.writeText(utf8);
    file.commit();
}

}  // namespace framlet
