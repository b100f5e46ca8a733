#pragma once
// Where unexported work waits for the next start: one folder of the user's
// state, one recovery file a running program. Each program holds a lock
// file beside its recovery file for as long as it runs (the system drops the
// lock when the process dies, however it dies), so a recovery file whose lock
// is free belongs to a program that is gone.
//
//   <folder>/work-<pid>-<letters>.recovery   the work
//   <folder>/work-<pid>-<letters>.lock       held while the program runs
#include <ctime>
#include <string>
#include <vector>

namespace framlet {

class RecoveryFolder {
public:
    // $XDG_STATE_HOME/framlet when that is an absolute path, else
    // $HOME/.local/state/framlet; empty when neither is known. Null stands
    // for unset.
    static std::string locate(const char* xdgStateHome, const char* home);

    // Makes the folder (private to the user) where needed and takes this
    // program's place in it. Throws FileError when it cannot.
    explicit RecoveryFolder(std::string folder);
    // Lets the place go: the lock file goes, a recovery file stays.
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    const std::string& folder() const { return folder_; }
    // Where this program keeps its work.
    const std::string& ownFile() const { return ownFile_; }

    // The recovery file of a program that is gone, claimed: while this
    // object holds it, no other program offers it.
    class Orphan {
    public:
        Orphan(std::string folder, std::string stem, int lockFd, std::time_t modified);
        ~Orphan();
        Orphan(Orphan&& other) noexcept;
        Orphan& operator=(Orphan&& other) noexcept;

        std::string file() const;
        std::time_t modified() const { return modified_; }
        // Each ends the claim, and the orphan's lock file goes.
        // Deletes the recovery file.
        void remove();
        // Renames it to *.damaged (with a number where that is taken) and
        // returns the new name; empty when it could not be renamed, when it
        // is deleted instead.
        std::string setAside();
        // Moves it over `target`, this program's own file. False when it
        // could not be moved; the claim then stays.
        bool adoptAs(const std::string& target);

    private:
        void release(bool removeLock);
        std::string folder_;
        std::string stem_;
        int lockFd_;
        std::time_t modified_;
    };

    // The recovery files of programs that are gone, newest first, each
    // claimed. Lock files and temporary files that such programs left
    // without work are removed on the way.
    std::vector<Orphan> claimOrphans();

private:
    std::string folder_;
    std::string stem_;
    std::string ownFile_;
    int lockFd_ = -1;
};

}  // namespace framlet
