// A save killed midway leaves its hidden temporary file beside the target;
// the next save to that target removes it, and never the temporary file of
// a save still running.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/TextFile.h"
#include "support/TempFolder.h"

using namespace framlet;
using namespace framlet::testing;
namespace fs = std::filesystem;

namespace {

// KillSaveMidway and TemporariesOf work as a pair: the first leaves behind what a killed save
// leaves, the second finds it by the form of its name.
class TextFileLeftover : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return dir_.file(name); }
    static std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Entries() const { return Entries(dir_.path()); }
    // The hidden temporary files of the target named name.
    std::vector<std::string> TemporariesOf(const std::string& name) const {
        // For form.frm the pattern is \.form\.frm\.[a-z0-9]{6}\.tmp. Only the dots of the name are
        // escaped, which is enough for the names used here. regex_match must cover the whole
        // entry, so a name with something after .tmp does not count.
        const std::regex pattern("\\." + std::regex_replace(name, std::regex("\\."), "\\.") + "\\.[a-z0-9]{6}\\.tmp");
        std::vector<std::string> found;
        for (const std::string& entry : Entries())
            if (std::regex_match(entry, pattern)) found.push_back(entry);
        return found;
    }
    // A save in a child process that has written the temporary file well
    // past its first megabytes (so the background writer runs) when it is
    // killed with SIGKILL, before it could commit.
    void KillSaveMidway(const std::string& path) {
        // The child sends one byte through this pipe once its lines are handed over, so the parent
        // kills it at a known point and needs no sleep.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            try {
                TextFile out(path);
                // About 8 MB in all: 300000 lines of 21 bytes, CR LF included, plus one to six
                // digits each.
                for (int i = 0; i < 300000; ++i) out.writeLine("    Points(" + std::to_string(i) + ").X = 15");
                const char byte = 1;
                if (write(ready[1], &byte, 1) != 1) _exit(2);
                while (true) out.writeLine("more of a form file that never ends");
            } catch (...) {
                // _exit ends the child on the spot. An exception that got out would carry on
                // inside the child's copy of the test program, and a normal exit would flush the
                // output buffers it inherited.
                _exit(3);
            }
        }
        // The parent has to close its own write end: if the child dies early, read then returns 0
        // instead of waiting for ever.
        close(ready[1]);
        char byte = 0;
        const bool wrote = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        // SIGKILL can't be caught, so no destructor in the child gets to tidy up. The kill is sent
        // even when no byte came; the child has not been waited for yet, so its pid can't belong
        // to another process.
        kill(child, SIGKILL);
        int status = 0;
        // Once waitpid returns, the child has ended and its descriptors are closed, so no lock of
        // its own protects the temporary file from the next save.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(wrote) << "the child did not get to write; status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
    TempFolder dir_{"framlet-leftover"};
};

}  // namespace

// A save killed midway used to leave its temporary file for good.
TEST_F(TextFileLeftover, KilledSaveLeavesItsTemporaryAndTheNextSaveRemovesIt) {
    const std::string path = file("form.frm");
    TextFile::WriteLines(path, {"old"});
    KillSaveMidway(path);

    const auto left = TemporariesOf("form.frm");
    ASSERT_EQ(left.size(), 1u) << "the killed save's hidden temporary file stays beside the target";
    // More than 1 MiB on disk shows that the child was killed in the middle of real output, not
    // just after creating the file.
    EXPECT_GT(fs::file_size(file(left[0])), size_t(1) << 20);
    EXPECT_EQ(ReadFile(path), "old\r\n") << "the target is untouched";

    TextFile::WriteLines(path, {"new"});
    EXPECT_EQ(Entries(), std::vector<std::string>{"form.frm"});
    EXPECT_EQ(ReadFile(path), "new\r\n");
}

TEST_F(TextFileLeftover, EverySaveRemovesTheLeftoversFirstAlsoOneThatIsKilledItself) {
    const std::string path = file("new.frm");
    dir_.write(".new.frm.aaaaaa.tmp", "left over");
    dir_.write(".new.frm.bbbbbb.tmp", "left over");
    // This save never commits, so if leftovers were removed only at the commit, three temporary
    // files would remain: the two planted ones and its own. One left means that the cleaning came
    // earlier.
    KillSaveMidway(path);
    EXPECT_EQ(TemporariesOf("new.frm").size(), 1u) << "only the killed save's own is left";
    ASSERT_FALSE(fs::exists(path));

    TextFile::WriteLines(path, {"first"});
    EXPECT_EQ(Entries(), std::vector<std::string>{"new.frm"});
}

TEST_F(TextFileLeftover, TheTemporaryOfASaveStillRunningIsLeftAlone) {
    const std::string path = file("form.frm");
    TextFile::WriteLines(path, {"old"});
    // Both saves run in one process, so the lock has to tell two open files of the same process
    // apart. A classic fcntl record lock, which belongs to the process as a whole, would not hold
    // the second save off.
    TextFile running(path);
    running.writeLine("from the first save");
    ASSERT_EQ(TemporariesOf("form.frm").size(), 1u);

    TextFile::WriteLines(path, {"from the second save"});
    EXPECT_EQ(TemporariesOf("form.frm").size(), 1u) << "the running save's file is locked";
    EXPECT_EQ(ReadFile(path), "from the second save\r\n");

    // The last commit wins: the first save still has its temporary file and replaces what the
    // second one wrote.
    running.commit();
    EXPECT_EQ(ReadFile(path), "from the first save\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"form.frm"});
}

TEST_F(TextFileLeftover, TheTemporaryOfASaveInAnotherProcessIsLeftAlone) {
    const std::string path = file("form.frm");
    // Two pipes hold the child between its write and its commit: "ready" tells the parent that the
    // line is handed over, "go" lets the child commit.
    int go[2], ready[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Without its own copy of go's write end, the child reads end of file and leaves with
        // status 2 if the parent goes away.
        close(go[1]);
        close(ready[0]);
        try {
            TextFile out(path);
            out.writeLine("from the child");
            char byte = 1;
            // The order matters: first report, then block in read until the parent has done its
            // own save.
            if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(2);
            out.commit();
        } catch (...) {
            _exit(3);
        }
        // The child must stop here, or it would run the parent's half of the test as well.
        _exit(0);
    }
    close(go[0]);
    // As in KillSaveMidway, this turns an early death of the child into a failed read below
    // instead of a hang.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    TextFile::WriteLines(path, {"from the parent"});
    EXPECT_EQ(TemporariesOf("form.frm").size(), 1u);

    // Releases the child, whose commit then replaces the parent's text.
    ASSERT_EQ(write(go[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadFile(path), "from the child\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"form.frm"});
    close(go[1]);
    close(ready[0]);
}

TEST_F(TextFileLeftover, OnlyThisTargetsTemporaryFilesAreRemoved) {
    const std::string path = file("form.frm");
    // Each name misses the pattern of a temporary file for form.frm in one respect, so a looser
    // match would delete one of them.
    const std::vector<std::string> kept = {
        ".other.frm.abc123.tmp",     // another target's
        ".form.frm.abc12.tmp",       // five letters
        ".form.frm.abc1234.tmp",     // seven
        ".form.frm.ABC123.tmp",      // capitals are never used
        ".form.frm.abc123.tmp.bak",
        "form.frm.abc123.tmp",       // not hidden
        ".form.frm.abc123.temp",
        ".form.frm.abc-23.tmp",
    };
    for (const std::string& name : kept) dir_.write(name, "someone's");
    dir_.write(".form.frm.abc123.tmp", "left over");
    dir_.write(".form.frm.0z9y8x.tmp", "left over");
    // "folder", "dir000" and "link00" are six characters from a-z and 0-9, so these three names do
    // fit the pattern; only not being regular files keeps them.
    fs::create_directory(file(".form.frm.folder.tmp"));
    fs::create_directory(file(".form.frm.dir000.tmp"));
    const std::string elsewhere = dir_.write("elsewhere", "linked to");
    fs::create_symlink(elsewhere, file(".form.frm.link00.tmp"));

    TextFile::WriteLines(path, {"new"});
    // The two real leftovers, abc123 and 0z9y8x, are missing from this list on purpose: they are
    // the ones that must go.
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"form.frm", ".form.frm.folder.tmp", ".form.frm.dir000.tmp", "elsewhere",
                                     ".form.frm.link00.tmp"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected) << "folders, links and other names stay";
    EXPECT_EQ(ReadFile(elsewhere), "linked to");
}

TEST_F(TextFileLeftover, LeftoversGoFromBesideTheFileALinkNames) {
    fs::create_directory(file("real"));
    const std::string real = dir_.write("real/form.frm", "old");
    const std::string link = file("form.frm");
    fs::create_symlink(real, link);
    const std::string leftover = dir_.write("real/.form.frm.abc123.tmp", "left over");
    // The same name as the leftover, but beside the link: a save that cleaned the folder of the
    // path it was given, without following the link, would delete this one and keep the other.
    const std::string besideTheLink = dir_.write(".form.frm.abc123.tmp", "not the target's folder");

    TextFile::WriteLines(link, {"new"});
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(besideTheLink)) << "temporary files are made beside the real file only";
    EXPECT_EQ(Entries(file("real")), std::vector<std::string>{"form.frm"});
    EXPECT_EQ(ReadFile(real), "new\r\n");
}
