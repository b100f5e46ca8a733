// The recovery folder: each running program holds its own place, and only
// the files of programs that are gone are offered, to one program at a time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "recovery/RecoveryFolder.h"
#include "support/TempFolder.h"

namespace framlet {
namespace {

using testing::ReadFile;
using testing::TempFolder;
namespace fs = std::filesystem;

// The stream is a temporary, so the text is flushed and the file closed before the next statement
// runs. An existing file is truncated first, which is why a second call replaces rather than
// appends.
void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Directory order is unspecified, so the names are sorted to compare as a list. Hidden names, lock
// files and temporary files count too, which lets the tests prove that nothing else was left
// behind.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RecoveryFolderTest, TheStateFolderIsFoundAsTheDesktopSaysWhere) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // An empty or relative XDG value counts as unset and falls back to the home folder. Without an
    // absolute home either, as with "h", the result is the empty string.
    for (const Case& c : {Case{"/s", "/h", "/s/framlet"}, Case{nullptr, "/h", "/h/.local/state/framlet"},
                          Case{"", "/h", "/h/.local/state/framlet"},
                          Case{"relative/state", "/h", "/h/.local/state/framlet"}, Case{nullptr, nullptr, ""},
                          Case{nullptr, "h", ""}})
        EXPECT_EQ(RecoveryFolder::locate(c.xdg, c.home), c.folder) << (c.xdg ? c.xdg : "unset");
}

TEST(RecoveryFolderTest, EachProgramHasItsOwnPlaceWhileItRuns) {
    TempFolder temp;
    const std::string folder = temp.path() + "/state/framlet";
    std::string first;
    {
        RecoveryFolder a(folder);
        RecoveryFolder b(folder);
        EXPECT_EQ((fs::status(folder).permissions() & fs::perms::all), fs::perms::owner_all);
        EXPECT_NE(a.ownFile(), b.ownFile());
        // Both objects share one process id, so what follows the id in the name has to tell them
        // apart.
        EXPECT_TRUE(a.ownFile().starts_with(folder + "/work-" + std::to_string(getpid()) + "-"));
        EXPECT_EQ(Names(folder).size(), 2u);  // the two lock files
        first = a.ownFile();
        Put(a.ownFile(), "work");
    }
    // Gone normally: the lock files went, the work stays.
    EXPECT_EQ(Names(folder), std::vector<std::string>{fs::path(first).filename().string()});
}

TEST(RecoveryFolderTest, ALiveProgramsWorkIsNotOfferedAndAGoneOnesIs) {
    TempFolder temp;
    RecoveryFolder mine(temp.path());
    auto other = std::make_unique<RecoveryFolder>(temp.path());
    Put(other->ownFile(), "other");
    Put(mine.ownFile(), "mine");
    // Both places live in this one process, so the claim has to respect a holder in the same
    // process as well. Locks that belong to the process as a whole, such as fcntl record locks,
    // would not conflict here.
    EXPECT_TRUE(mine.claimOrphans().empty());
    const std::string file = other->ownFile();
    other.reset();
    auto orphans = mine.claimOrphans();
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].file(), file);
    // While claimed, no third program takes it.
    RecoveryFolder third(temp.path());
    EXPECT_TRUE(third.claimOrphans().empty());
    // Destroying an Orphan gives up its claim but leaves the file, so the third program can now
    // take it.
    orphans.clear();
    EXPECT_EQ(third.claimOrphans().size(), 1u);
}

TEST(RecoveryFolderTest, AKilledProgramsWorkIsOfferedNewestFirst) {
    TempFolder temp;
    std::vector<std::string> files;
    for (int i = 0; i < 2; ++i) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Dies without a word, its lock file left behind.
            RecoveryFolder place(temp.path());
            Put(place.ownFile(), "work " + std::to_string(i));
            const std::string& name = place.ownFile();
            [[maybe_unused]] ssize_t n = write(pipeFds[1], name.data(), name.size());
            // _exit skips the destructors, so unlike a normal end the lock file stays on disk and
            // only the dead process's hold on it is gone.
            _exit(0);
        }
        // With the parent's write end closed, a child that dies before writing gives the read end
        // of file (n is 0) instead of blocking it forever.
        close(pipeFds[1]);
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_GT(n, 0);
        files.emplace_back(buffer, static_cast<size_t>(n));
        // Distinct times, the second newer.
        fs::last_write_time(files.back(), fs::file_time_type::clock::now() + std::chrono::seconds(i * 10));
    }
    RecoveryFolder me(temp.path());
    auto orphans = me.claimOrphans();
    ASSERT_EQ(orphans.size(), 2u);
    EXPECT_EQ(orphans[0].file(), files[1]);
    EXPECT_EQ(orphans[1].file(), files[0]);
}

TEST(RecoveryFolderTest, AnOrphanIsRemovedSetAsideOrTakenOver) {
    TempFolder temp;
    RecoveryFolder me(temp.path());
    // The inner scope must end before the claim, because a living place is not offered. Expecting
    // exactly one orphan also checks that the previous one was fully dealt with.
    const auto orphanWith = [&](const std::string& text) {
        std::string file;
        {
            RecoveryFolder gone(temp.path());
            file = gone.ownFile();
            Put(file, text);
        }
        auto orphans = me.claimOrphans();
        EXPECT_EQ(orphans.size(), 1u);
        return std::move(orphans.front());
    };
    const std::string mine = fs::path(me.ownFile()).filename().string();
    // The 9 characters cut off are ".recovery", so work-1-abcdef.recovery becomes
    // work-1-abcdef.lock.
    const std::string myLock = mine.substr(0, mine.size() - 9) + ".lock";

    RecoveryFolder::Orphan removed = orphanWith("a");
    removed.remove();
    EXPECT_EQ(Names(temp.path()), std::vector<std::string>{myLock});

    RecoveryFolder::Orphan damaged = orphanWith("b");
    const std::string file = damaged.file();
    const std::string aside = damaged.setAside();
    EXPECT_EQ(aside, file.substr(0, file.size() - 9) + ".damaged");
    EXPECT_EQ(ReadFile(aside), "b");
    EXPECT_FALSE(fs::exists(file));
    // A file set aside is no longer offered, so damaged work does not come back at each claim.
    EXPECT_TRUE(me.claimOrphans().empty());
    fs::remove(aside);

    RecoveryFolder::Orphan adopted = orphanWith("c");
    ASSERT_TRUE(adopted.adoptAs(me.ownFile()));
    EXPECT_EQ(ReadFile(me.ownFile()), "c");
    // Adopting leaves neither the orphan's file nor its lock. The lock sorts before the work
    // because "l" comes before "r".
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{myLock, mine}));
}

TEST(RecoveryFolderTest, LeftoversOfProgramsWithoutWorkAreCleared) {
    TempFolder temp;
    // A killed program's lock file and a killed write's temporary file.
    Put(temp.file("work-1-abcdef.lock"), "");
    Put(temp.file(".work-1-abcdef.recovery.x1y2z3.tmp"), "half");
    Put(temp.file("unrelated.txt"), "keep");
    RecoveryFolder me(temp.path());
    EXPECT_TRUE(me.claimOrphans().empty());
    const std::vector<std::string> names = Names(temp.path());
    // The two names are the unrelated file and the lock of the running place.
    EXPECT_EQ(names.size(), 2u);
    EXPECT_TRUE(fs::exists(temp.file("unrelated.txt")));
}

}  // namespace
}  // namespace framlet
