/*
 * Decides at each look whether the recovery file is to be written, left or removed, and queues
 * that job with the host. see keeps one copy of the work, shared by pointer among seen_, saved_,
 * written_ and the write job, so comparing pointers tells whether the file is up to date. The jobs
 * carry what they need and report only through Outcome, under its mutex.
 */
#include "recovery/RecoveryKeeper.h"

#include <mutex>

#include "platform/Error.h"
#include "platform/Host.h"
#include "platform/PosixFileSystem.h"
#include "platform/TextFile.h"
#include "recovery/RecoveryFormat.h"

namespace framlet {

namespace {

// The file is the program's own: UTF-8, whatever the system's code page.
constexpr int kRecoveryCodePage = 65001;

void Write(const std::string& file, const RecoveryWork& work, FileSystem* fileSystem) {
    TextFile out(file, kRecoveryCodePage, fileSystem);
    writeRecoveryText(work, [&out](std::string_view piece) { out.writeText(piece); });
    out.commit();
}

}  // namespace

// What the background jobs report back to the UI thread.
struct RecoveryKeeper::Outcome {
    std::mutex mutex;
    std::string failure;
    bool untold = false;     // failure waits to be told
    bool toldSince = false;  // a failure was told since the last success

    // Of failure, failure, success, failure, only the first and the last are told.
    void failed(const std::string& why) {
        std::lock_guard lock(mutex);
        if (toldSince) return;
        failure = why;
        untold = true;
        toldSince = true;
    }
    // Leaves untold alone, so a failure not yet fetched is still reported after a later success.
    void succeeded() {
        std::lock_guard lock(mutex);
        toldSince = false;
    }
};

RecoveryKeeper::RecoveryKeeper(Host& host, std::string file, FileSystem* fileSystem)
    : host_(host), file_(std::move(file)), fileSystem_(fileSystem), outcome_(std::make_shared<Outcome>()) {}

RecoveryKeeper::~RecoveryKeeper() = default;

void RecoveryKeeper::see(const RecoveryView& work) {
    if (seen_ && work.sameAs(*seen_)) return;
    seen_ = std::make_shared<const RecoveryWork>(work.copy());
    quiet_ = 0;
    // Compared by content, so work changed and then undone to its saved state needs no file.
    needed_ = !seen_->empty() && !(saved_ && *saved_ == *seen_);
}

void RecoveryKeeper::look(const RecoveryView& work) {
    if (ended_) return;
    const std::shared_ptr<const RecoveryWork> before = seen_;
    see(work);
    if (seen_ == before) quiet_ += kLookInterval;
    if (!needed_) {
        waiting_ = 0;
        if (fileThere_) queueRemove();
        return;
    }
    if (written_ == seen_) {
        waiting_ = 0;
        return;
    }
    // With regular looks, a change followed by quiet is written 2000 ms after it was seen; under
    // constant change, waiting_ reaches 10000 and forces a write.
    if (quiet_ >= kQuietTime || waiting_ >= kLongestWait) {
        queueWrite();
        waiting_ = 0;
        return;
    }
    waiting_ += kLookInterval;
}

void RecoveryKeeper::saved(const RecoveryView& work) {
    if (ended_) return;
    see(work);
    saved_ = seen_;
    needed_ = false;
    waiting_ = 0;
    if (fileThere_) queueRemove();
}

void RecoveryKeeper::adopted() {
    fileThere_ = true;
    // Matches no seen_, so the next look does not take the file for current.
    written_.reset();
}

void RecoveryKeeper::queueWrite() {
    written_ = seen_;
    fileThere_ = true;
    host_.runInBackground([file = file_, work = seen_, fileSystem = fileSystem_, outcome = outcome_] {
        try {
            Write(file, *work, fileSystem);
            outcome->succeeded();
        } catch (const RuntimeError& e) {
            outcome->failed(e.what());
        }
    });
}

void RecoveryKeeper::queueRemove() {
    // Forgotten so that the same work, if needed again, is written again.
    written_.reset();
    fileThere_ = false;
    host_.runInBackground([file = file_, fileSystem = fileSystem_] {
        FileSystem& fs = fileSystem ? *fileSystem : PosixFileSystem::Instance();
        fs.remove(file);
    });
}

void RecoveryKeeper::writeNow(const RecoveryView& work) {
    if (ended_) return;
    see(work);
    // Queued jobs must finish first, or an older write could land on top of this one.
    host_.finishBackground();
    if (!needed_) {
        if (fileThere_) {
            queueRemove();
            host_.finishBackground();
        }
        return;
    }
    if (written_ == seen_) return;
    try {
        Write(file_, *seen_, fileSystem_);
        written_ = seen_;
        fileThere_ = true;
    } catch (const RuntimeError& e) {
        outcome_->failed(e.what());
    }
}

void RecoveryKeeper::discard() {
    if (ended_) return;
    // From here on look, saved and writeNow return at once, so no write is queued behind the
    // removal.
    ended_ = true;
    queueRemove();
}

std::string RecoveryKeeper::takeFailure() {
    std::lock_guard lock(outcome_->mutex);
    if (!outcome_->untold) return {};
    outcome_->untold = false;
    return outcome_->failure;
}

}  // namespace framlet
