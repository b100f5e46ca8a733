#include "platform/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/PosixFileSystem.h"

namespace framlet {

namespace {

// Written in pieces of this size: large enough that system calls cost
// nothing next to the bytes, small enough to stay in cache.
constexpr size_t kChunk = size_t(1) << 20;
// Pieces handed to the background writer and not yet written; beyond this
// the caller waits for the disk.
constexpr size_t kMaxQueued = 8;
// Every time this much more is written, the file is synced in the
// background, so the disk works while the rest is being produced and the
// sync before the rename waits only for the last of it.
constexpr size_t kSyncStep = size_t(8) << 20;
constexpr int kMaxLinks = 40;
// A replaced file this large is let go in the background: the system frees
// its blocks (and may discard them on the disk) when the last reference to
// it goes, which for a large file takes as long as writing much of the new.
constexpr int64_t kReleaseInBackground = int64_t(8) << 20;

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

// A reference to the file about to be replaced, when it is large: it keeps
// the rename from freeing the file's blocks; -1 otherwise. Nothing is read or
// written through it, so it needs no file-system service.
int HoldReplaced(const std::string& path) {
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || int64_t(st.st_blocks) * 512 < kReleaseInBackground) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Drops the reference, freeing the replaced file, beside the caller.
void ReleaseInBackground(int fd) {
    if (fd < 0) return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

// A temporary file is named "." + the target's name + "." + six of these
// + ".tmp", beside the target.
constexpr char kTemporaryLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTemporaryLetterCount = 6;
constexpr std::string_view kTemporaryEnd = ".tmp";

bool IsTemporaryOf(std::string_view entry, std::string_view stem) {
    if (entry.size() != stem.size() + kTemporaryLetterCount + kTemporaryEnd.size() || !entry.starts_with(stem) ||
        !entry.ends_with(kTemporaryEnd))
        return false;
    const std::string_view letters = entry.substr(stem.size(), kTemporaryLetterCount);
    return letters.find_first_not_of(kTemporaryLetters) == std::string_view::npos;
}

bool SameFile(int fd, const std::string& path) {
    struct stat opened{}, named{};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// A save holds an exclusive lock on its temporary file from its creation
// until it is renamed or removed; the system drops the lock when the
// process dies. So a temporary file nobody holds is one a killed save left,
// and the next save to the same target removes it.
void RemoveLeftovers(FileSystem& fs, const std::string& folder, std::string_view stem) {
    std::vector<std::string> found;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (IsTemporaryOf(entry->d_name, stem)) found.push_back(folder + "/" + entry->d_name);
        ::closedir(dir);
    }
    for (const std::string& path : found) {
        // Any access mode will do for the lock; the temporary file has the
        // target's permissions, which may allow only one of them.
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::open(path.c_str(), O_RDONLY | kFlags);
        if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | kFlags);
        if (fd < 0) continue;
        struct stat st{};
        // Unlocked, and still the file listed: no save can take it now.
        const bool leftover = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                              SameFile(fd, path);
        if (leftover) fs.remove(path);
        // The blocks of a large leftover are freed when this last reference goes.
        if (leftover && int64_t(st.st_blocks) * 512 >= kReleaseInBackground)
            ReleaseInBackground(fd);
        else
            ::close(fd);
    }
}

}  // namespace

// A large temporary file is written and synced by two threads of its own, so
// that the caller goes on converting while the system copies and the disk
// stores: one writes the pieces in order, the other syncs every kSyncStep
// bytes. The first error stops both and is handed back to the caller.
class TextFile::BackgroundWriter {
public:
    // Throws std::system_error when no thread can be had.
    BackgroundWriter(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {
        writer_ = std::thread([this] { writeLoop(); });
        try {
            syncer_ = std::thread([this] { syncLoop(); });
        } catch (...) {
            finish();
            throw;
        }
    }
    ~BackgroundWriter() { finish(); }

    // Takes the bytes of piece and leaves it empty, ready to be filled
    // again. Returns the first error so far, or 0.
    int hand(std::string& piece) {
        std::unique_lock lock(mutex_);
        spaceFreed_.wait(lock, [this] { return queue_.size() < kMaxQueued || error_ != 0; });
        if (error_ != 0) return error_;
        queue_.push_back(std::move(piece));
        piece = takeSpare();
        pieceQueued_.notify_one();
        return 0;
    }
    // Waits until every piece is written, and lets a sync under way run
    // on, beside the caller's last one. Returns the first error, or 0.
    int finishWriting() {
        {
            std::lock_guard lock(mutex_);
            finishing_ = true;
        }
        pieceQueued_.notify_one();
        if (writer_.joinable()) writer_.join();
        {
            std::lock_guard lock(mutex_);
            writerDone_ = true;
        }
        syncDue_.notify_one();
        std::lock_guard lock(mutex_);
        return error_;
    }
    // Also waits for the sync; returns the first error, or 0.
    int finish() {
        finishWriting();
        if (syncer_.joinable()) syncer_.join();
        return error_;
    }

private:
    std::string takeSpare() {
        std::string piece;
        if (!spares_.empty()) {
            piece = std::move(spares_.back());
            spares_.pop_back();
        }
        piece.clear();
        piece.reserve(kChunk + 4096);
        return piece;
    }

    void writeLoop() {
        std::unique_lock lock(mutex_);
        while (true) {
            pieceQueued_.wait(lock, [this] { return !queue_.empty() || finishing_ || error_ != 0; });
            if (error_ != 0 || queue_.empty()) return;
            std::string piece = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            const int error = writeAll(piece);
            lock.lock();
            if (error != 0) {
                fail(error);
                return;
            }
            written_ += piece.size();
            spares_.push_back(std::move(piece));
            spaceFreed_.notify_one();
            if (written_ - synced_ >= kSyncStep) syncDue_.notify_one();
        }
    }

    int writeAll(const std::string& piece) {
        for (size_t done = 0; done < piece.size();) {
            size_t written = 0;
            const int error = fs_.write(fd_, piece.data() + done, piece.size() - done, written);
            if (error != 0) return error;
            if (written == 0) return EIO;  // no progress: never spin
            done += written;
        }
        return 0;
    }

    void syncLoop() {
        std::unique_lock lock(mutex_);
        while (true) {
            syncDue_.wait(lock, [this] { return writerDone_ || error_ != 0 || written_ - synced_ >= kSyncStep; });
            if (writerDone_ || error_ != 0) return;
            const size_t upTo = written_;
            lock.unlock();
            const int error = fs_.sync(fd_);
            lock.lock();
            if (error != 0) {
                fail(error);
                return;
            }
            synced_ = upTo;
        }
    }

    // Called with the lock held.
    void fail(int error) {
        if (error_ == 0) error_ = error;
        spaceFreed_.notify_all();
        pieceQueued_.notify_all();
        syncDue_.notify_all();
    }

    FileSystem& fs_;
    const int fd_;
    std::mutex mutex_;
    std::condition_variable pieceQueued_;
    std::condition_variable spaceFreed_;
    std::condition_variable syncDue_;
    std::deque<std::string> queue_;
    std::vector<std::string> spares_;
    size_t written_ = 0;
    size_t synced_ = 0;
    bool finishing_ = false;
    bool writerDone_ = false;
    int error_ = 0;
    std::thread writer_;
    std::thread syncer_;
};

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

    // Before our own temporary file exists, so that its room is free too.
    const std::string folder = FolderOf(target_);
    std::string stem = ".";  // built in steps: GCC 12 warns falsely on "." + s + "."
    stem += NameOf(target_);
    stem += '.';
    RemoveLeftovers(fs_, folder, stem);

    // The temporary file is created with the final permissions (the umask
    // applies to a new file as it would for a plain create).
    const uint32_t mode = exists ? existing.mode : 0666;
    std::random_device seed;
    std::mt19937 rng(seed());
    for (int attempt = 0;; ++attempt) {
        std::string candidate = folder + "/" + stem;
        for (size_t i = 0; i < kTemporaryLetterCount; ++i)
            candidate += kTemporaryLetters[rng() % (sizeof kTemporaryLetters - 1)];
        candidate += kTemporaryEnd;
        int error = fs_.createExclusive(candidate, exists ? (mode & 0777) : mode, fd_);
        if (error == 0) {
            if (claim(candidate)) {
                temporary_ = candidate;
                break;
            }
            // Another save took it for a leftover in the instant before our
            // lock, and removes it; start over under a new name.
            fs_.close(fd_);
            fd_ = -1;
            error = EEXIST;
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

bool TextFile::claim(const std::string& temporary) {
    // A descriptor of its own keeps the lock after fd_ is closed, until the
    // rename is done.
    lock_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lock_ < 0) return true;  // no lock to be had: written unmarked
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(lock_);
        lock_ = -1;
        return !held;  // a file system without locks: written unmarked
    }
    if (SameFile(lock_, temporary)) return true;
    ::close(lock_);
    lock_ = -1;
    return false;
}

void TextFile::unlock() {
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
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
    if (buffer_.empty()) return;
    // Devices and pipes are written as the caller goes; so is a file that
    // fits in one piece.
    if (!writer_ && !temporary_.empty() && buffer_.size() >= kChunk) {
        try {
            writer_ = std::make_unique<BackgroundWriter>(fs_, fd_);
        } catch (const std::system_error&) {
            // No thread to be had: written here instead.
        }
    }
    if (writer_) {
        const int error = writer_->hand(buffer_);
        if (error != 0) fail(error);
        return;
    }
    for (size_t done = 0; done < buffer_.size();) {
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
    if (writer_) {
        const int error = writer_->finishWriting();
        if (error != 0) fail(error);
    }
    // Always, even after the background syncs: it reports what they may
    // have missed, and puts the last bytes on disk.
    int error = fs_.sync(fd_);
    // Devices and pipes may not support syncing; their bytes are written.
    if (error != 0 && !(temporary_.empty() && (error == EINVAL || error == ENOTSUP || error == EROFS)))
        fail(error);
    if (writer_) {
        error = writer_->finish();
        writer_.reset();
        if (error != 0) fail(error);
    }
    const int fd = fd_;
    fd_ = -1;
    error = fs_.close(fd);
    if (error != 0) fail(error);
    if (!temporary_.empty()) {
        const int replaced = HoldReplaced(target_);
        error = fs_.rename(temporary_, target_);
        if (error != 0) {
            if (replaced >= 0) ::close(replaced);  // still in place: nothing to free
            fail(error);
        }
        temporary_.clear();
        unlock();
        ReleaseInBackground(replaced);
        fs_.syncFolder(FolderOf(target_));  // durability only; the file is in place
    }
    spent_ = true;
}

void TextFile::discard() {
    writer_.reset();  // done with the descriptor before it is closed
    if (fd_ >= 0) fs_.close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) fs_.remove(temporary_);
    temporary_.clear();
    unlock();  // only once the file is gone, so no other save removes it first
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
