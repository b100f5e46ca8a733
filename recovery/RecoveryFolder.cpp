/*
 * Keeps the recovery files of several running programs in one folder, each beside a lock file with
 * the same stem. The constructor makes a new stem and holds its lock for the object's life; the
 * system drops a lock when its program ends, even by a kill. claimOrphans() therefore takes the
 * stems whose lock it can get and returns each as an Orphan that owns the lock. An Orphan is then
 * removed, set aside or adopted; if it is merely destroyed, its files stay for a later claim.
 */
#include "recovery/RecoveryFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string_view>
#include <utility>

#include "platform/FileError.h"

namespace framlet {

namespace {

constexpr std::string_view kWork = ".recovery";
constexpr std::string_view kLock = ".lock";
constexpr std::string_view kStemStart = "work-";

// Tells whether the path still names the file that is open, by device and inode.
bool SameFile(int fd, const std::string& path) {
    struct stat opened{}, named{};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// mkdir -p, each new folder for the user alone.
void MakeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // An existing part is accepted here whatever it is; the check after the loop finds a plain
        // file at the end of the path.
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) throw FileError(part, errno);
        if (slash == std::string::npos) break;
    }
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0) throw FileError(folder, errno);
    if (!S_ISDIR(st.st_mode)) throw FileError(folder, ENOTDIR);
}

// The names are gathered before anything is done with them, since callers delete files of the
// folder as they go. A folder that cannot be opened counts as empty.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// The lock of a stem, taken without waiting; -1 while its program runs (or
// the lock file went meanwhile: whoever removed it dealt with the stem).
int ClaimLock(const std::string& lockPath) {
    // Creating a missing lock file lets a recovery file that lost its lock be claimed too.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) return -1;
    // Another program may remove the lock file between the open and the lock. The lock would then
    // sit on a file without a name, while someone else could create and lock a new one, so the
    // path is compared afterwards.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !SameFile(fd, lockPath)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Temporary files that a killed write of the stem's recovery file left.
void RemoveTemporaries(const std::string& folder, const std::string& stem) {
    // For the stem work-12-ab12cd this matches names such as .work-12-ab12cd.recovery.x.tmp. Both
    // callers hold the stem's lock at this point.
    const std::string start = "." + stem + std::string(kWork) + ".";
    for (const std::string& name : Entries(folder))
        if (name.starts_with(start) && name.ends_with(".tmp")) ::unlink((folder + "/" + name).c_str());
}

std::string RandomLetters() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 rng(seed());
    std::string s;
    // The subtraction leaves out the string's closing zero, so 36 characters are drawn from.
    for (int i = 0; i < 6; ++i) s += kLetters[rng() % (sizeof kLetters - 1)];
    return s;
}

}  // namespace

// Relative paths are passed over. With neither variable usable the result is empty, which the
// constructor refuses with ENOENT.
std::string RecoveryFolder::locate(const char* xdgStateHome, const char* home) {
    if (xdgStateHome && xdgStateHome[0] == '/') return std::string(xdgStateHome) + "/framlet";
    if (home && home[0] == '/') return std::string(home) + "/.local/state/framlet";
    return {};
}

RecoveryFolder::RecoveryFolder(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) throw FileError(folder_, ENOENT);
    MakeFolders(folder_);
    // The process id alone could be a dead program's whose work waits here.
    for (int attempt = 0;; ++attempt) {
        stem_ = std::string(kStemStart) + std::to_string(::getpid()) + "-" + RandomLetters();
        const std::string lockPath = folder_ + "/" + stem_ + std::string(kLock);
        // O_EXCL makes a stem that is already taken fail with EEXIST, and the loop then draws new
        // letters; other errors throw at once.
        lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
        if (lockFd_ >= 0) break;
        if (errno != EEXIST || attempt == 100) throw FileError(lockPath, errno);
    }
    // A file system without locks: the program runs on, its file unmarked.
    ::flock(lockFd_, LOCK_EX | LOCK_NB);
    // Only the name is settled here; the file itself is not created.
    ownFile_ = folder_ + "/" + stem_ + std::string(kWork);
}

// A recovery file that is still there stays behind, and a later claimOrphans() offers it.
RecoveryFolder::~RecoveryFolder() {
    ::unlink((folder_ + "/" + stem_ + std::string(kLock)).c_str());
    ::close(lockFd_);
}

std::vector<RecoveryFolder::Orphan> RecoveryFolder::claimOrphans() {
    std::vector<Orphan> found;
    for (const std::string& name : Entries(folder_)) {
        const bool work = name.ends_with(kWork);
        // Files set aside as .damaged match neither ending, so they are not offered again.
        if (!name.starts_with(kStemStart) || !(work || name.ends_with(kLock))) continue;
        const std::string stem = name.substr(0, name.size() - (work ? kWork.size() : kLock.size()));
        if (stem == stem_) continue;
        const std::string workPath = folder_ + "/" + stem + std::string(kWork);
        const std::string lockPath = folder_ + "/" + stem + std::string(kLock);
        struct stat st{};
        // A link or a folder under the work file's name does not count as work.
        const bool hasWork = ::lstat(workPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        // A stem with both files is listed twice: it is taken at its work file.
        if (!work && hasWork) continue;
        const int fd = ClaimLock(lockPath);
        if (fd < 0) continue;
        // Looked at again under the lock: the owner may have deleted its file and ended since the
        // first look. This also refreshes the time that the orphans are sorted by.
        if (!hasWork || ::lstat(workPath.c_str(), &st) != 0) {
            // A program that ended, or was killed, without work to keep.
            RemoveTemporaries(folder_, stem);
            ::unlink(lockPath.c_str());
            ::close(fd);
            continue;
        }
        // From here the Orphan owns the descriptor and with it the lock.
        found.emplace_back(folder_, stem, fd, st.st_mtime);
    }
    // Newest work first; equal times keep the order of the folder listing.
    std::stable_sort(found.begin(), found.end(),
                     [](const Orphan& a, const Orphan& b) { return a.modified() > b.modified(); });
    return found;
}

RecoveryFolder::Orphan::Orphan(std::string folder, std::string stem, int lockFd, std::time_t modified)
    : folder_(std::move(folder)), stem_(std::move(stem)), lockFd_(lockFd), modified_(modified) {}

// The source is left with -1, so its destructor does not close the lock that has moved on.
RecoveryFolder::Orphan::Orphan(Orphan&& other) noexcept
    : folder_(std::move(other.folder_)),
      stem_(std::move(other.stem_)),
      lockFd_(std::exchange(other.lockFd_, -1)),
      modified_(other.modified_) {}

RecoveryFolder::Orphan& RecoveryFolder::Orphan::operator=(Orphan&& other) noexcept {
    if (this != &other) {
        // Lets go of the stem held so far, but leaves its files in place.
        release(false);
        folder_ = std::move(other.folder_);
        stem_ = std::move(other.stem_);
        lockFd_ = std::exchange(other.lockFd_, -1);
        modified_ = other.modified_;
    }
    return *this;
}

RecoveryFolder::Orphan::~Orphan() { release(false); }

std::string RecoveryFolder::Orphan::file() const { return folder_ + "/" + stem_ + std::string(kWork); }

void RecoveryFolder::Orphan::release(bool removeLock) {
    if (lockFd_ < 0) return;
    if (removeLock) {
        // The files go while the lock is still held; after the close another program could already
        // have claimed the stem.
        RemoveTemporaries(folder_, stem_);
        ::unlink((folder_ + "/" + stem_ + std::string(kLock)).c_str());
    }
    ::close(lockFd_);
    lockFd_ = -1;
}

// The work goes before the lock file. A kill in between leaves a lone lock, which claimOrphans()
// clears away.
void RecoveryFolder::Orphan::remove() {
    if (lockFd_ < 0) return;
    ::unlink(file().c_str());
    release(true);
}

std::string RecoveryFolder::Orphan::setAside() {
    if (lockFd_ < 0) return {};
    const std::string base = folder_ + "/" + stem_ + ".damaged";
    std::string target = base;
    struct stat st{};
    // Finds a free name: with .damaged and .damaged.1 present it settles on .damaged.2.
    for (int n = 1; ::lstat(target.c_str(), &st) == 0 && n < 1000; ++n) target = base + "." + std::to_string(n);
    if (::rename(file().c_str(), target.c_str()) != 0) {
        // Work that cannot be renamed is deleted, and the empty result tells the caller that
        // nothing was kept.
        target.clear();
        ::unlink(file().c_str());
    }
    release(true);
    return target;
}

// The rename replaces an existing target in one step, but cannot cross file systems. On failure
// the lock and the work are kept, so the caller can try another target.
bool RecoveryFolder::Orphan::adoptAs(const std::string& target) {
    if (lockFd_ < 0 || ::rename(file().c_str(), target.c_str()) != 0) return false;
    release(true);
    return true;
}

}  // namespace framlet
