#pragma once
// Keeps the unexported work in its recovery file: written a short while after
// the work last changed (never on every move of a long stroke), at the latest
// some seconds after the first change not yet written, and removed once the
// work is exported, discarded or the program ends normally. Writing and
// removing run in the host's background, in order, so that a large shape's
// file never holds up the window; the UI thread only compares the work with
// what it saw last and copies it when it changed.
#include <memory>
#include <string>

#include "recovery/RecoveryWork.h"

namespace framlet {

class FileSystem;
class Host;

class RecoveryKeeper {
public:
    // Milliseconds: between two looks at the work; the quiet after a change
    // before it is written; the longest a change waits while more keep coming.
    static constexpr int kLookInterval = 500;
    static constexpr int kQuietTime = 2000;
    static constexpr int kLongestWait = 10000;

    // fileSystem null: the running system's.
    RecoveryKeeper(Host& host, std::string file, FileSystem* fileSystem = nullptr);
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    const std::string& file() const { return file_; }

    // One look at the work as it stands, every kLookInterval ms.
    void look(const RecoveryView& work);
    // The work as it stands is in a file or on the clipboard (exported, or
    // just reopened from there): no recovery file until it changes.
    void saved(const RecoveryView& work);
    // The file holds work already (moved here from a program that is gone);
    // the next looks bring it up to date.
    void adopted();
    // For a program about to die: the work as it stands is written (or its
    // file removed) at once, on this thread, after what is queued.
    void writeNow(const RecoveryView& work);
    // The program ends normally: the file goes, and nothing is written after.
    void discard();

    // Why the last write failed, once after each failure that follows a
    // success (or the start); empty otherwise.
    std::string takeFailure();
    // Whether the file exists, or will once the queued jobs have run.
    bool keepsFile() const { return fileThere_; }

private:
    struct Outcome;
    void see(const RecoveryView& work);
    void queueWrite();
    void queueRemove();

    Host& host_;
    std::string file_;
    FileSystem* fileSystem_;
    std::shared_ptr<Outcome> outcome_;  // shared with the jobs, which may outlive us
    std::shared_ptr<const RecoveryWork> seen_;     // the work at the last look
    std::shared_ptr<const RecoveryWork> saved_;    // exported as it was then
    std::shared_ptr<const RecoveryWork> written_;  // what the file holds (or will)
    bool needed_ = false;  // seen_ is work that is not saved
    bool fileThere_ = false;
    bool ended_ = false;
    int quiet_ = 0;    // ms since seen_ changed
    int waiting_ = 0;  // ms since the first change not yet written
};

}  // namespace framlet
