// Safe replacement: failures at any step leave the old file and no
// temporary file; links, permissions, devices and pipes are respected.
// Failures are injected through the file system service: tests run as
// root, where permissions make nothing fail.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/CodePage.h"
#include "platform/TextFile.h"
#include "support/FailingFileSystem.h"
#include "support/TempFolder.h"

using namespace framlet;
using namespace framlet::testing;
namespace fs = std::filesystem;

namespace {

// The tests share one pattern: put an old file in place, run a save through Catch, then compare
// the target's bytes and the list of Entries, where a forgotten temporary file would show up.
class TextFileSafety : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return dir_.file(name); }
    // Goes around TextFile, so the old content does not depend on the code under test. The stream
    // is a temporary object and closes at the end of the statement.
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // About 6.3 MB in code page 936: 200000 lines of 26 bytes, CR LF included, plus one to six
    // digits each. That leaves plenty to write after the 3 MiB at which the disk-full case fails.
    static std::vector<std::string> ManyLines() {
        std::vector<std::string> lines;
        for (int i = 0; i < 200000; ++i) lines.push_back("    Points(" + std::to_string(i) + ").X =-5 '中文");
        return lines;
    }
    TempFolder dir_{"framlet-safety"};
};

// The error a write raises, with its number and description.
struct Outcome {
    bool failed = false;
    int number = 0;
    std::string description;
};

// Only FileError becomes an Outcome; any other exception passes through and fails the test. The
// description is copied into a string because what() points into an exception that is gone after
// the handler.
template <typename Body>
Outcome Catch(Body body) {
    try {
        body();
    } catch (const FileError& e) {
        return {true, e.number(), e.what()};
    }
    return {};
}

}  // namespace

TEST_F(TextFileSafety, FailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
    using Step = FailingFileSystem::Step;
    // ENOSPC and EDQUOT both have to come out as DiskFull, EIO and EXDEV as DeviceIO. A failing
    // close counts as well, since some file systems report a used-up quota only then. "after" is
    // the number of bytes let through before a write fails.
    struct Case { const char* what; Step step; int error; size_t after; int number; } cases[] = {
        {"disk full midway", Step::Write, ENOSPC, 3 << 20, ErrorNumber::DiskFull},
        {"I/O error on the first byte", Step::Write, EIO, 0, ErrorNumber::DeviceIO},
        {"sync fails", Step::Sync, EIO, 0, ErrorNumber::DeviceIO},
        {"close fails", Step::Close, EDQUOT, 0, ErrorNumber::DiskFull},
        {"rename fails", Step::Rename, EXDEV, 0, ErrorNumber::DeviceIO},
        {"no room for the temporary", Step::Create, ENOSPC, 0, ErrorNumber::DiskFull},
        {"target not writable", Step::CheckWritable, EACCES, 0, ErrorNumber::PermissionDenied},
    };
    const std::string path = file("form.frm");
    const std::string old = "the old form\r\n";
    for (const Case& c : cases) {
        // Written anew for each case, so that a case which damages the file does not make the
        // later ones fail too.
        Write(path, old);
        FailingFileSystem failing;
        failing.failAt = c.step;
        failing.error = c.error;
        failing.bytesBeforeFailure = c.after;
        const Outcome o = Catch([&] { TextFile::WriteLines(path, ManyLines(), kDefaultCodePage, &failing); });
        ASSERT_TRUE(o.failed) << c.what;
        EXPECT_EQ(o.number, c.number) << c.what;
        // The message has to name the path the caller gave, not the temporary file, and the
        // system's own reason.
        EXPECT_NE(o.description.find(path), std::string::npos) << c.what << ": " << o.description;
        EXPECT_NE(o.description.find(std::strerror(c.error)), std::string::npos) << c.what << ": " << o.description;
        EXPECT_EQ(ReadFile(path), old) << c.what;
        EXPECT_EQ(Entries(), std::vector<std::string>{"form.frm"}) << c.what;
        if (c.step == Step::Write && c.after > 0) {
            // For the disk-full case this is 3 << 20 = 3145728 bytes. Without the check, a save
            // that failed at its first byte would pass as well.
            EXPECT_EQ(failing.written, c.after) << c.what << ": failed too early";
        }
    }
}

TEST_F(TextFileSafety, FailureOnANewFileLeavesNothing) {
    FailingFileSystem failing;
    failing.failAt = FailingFileSystem::Step::Write;
    failing.error = ENOSPC;
    // Here there is no old file to fall back on, so the folder must end up empty: neither a target
    // cut off at 1000 bytes nor a temporary file.
    failing.bytesBeforeFailure = 1000;
    const Outcome o = Catch([&] { TextFile::WriteLines(file("new.frm"), ManyLines(), kDefaultCodePage, &failing); });
    EXPECT_EQ(o.number, ErrorNumber::DiskFull);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(TextFileSafety, AbandonedWriteKeepsTheOldFile) {
    // The caller stops midway (its own error): nothing is replaced.
    const std::string path = file("form.frm");
    Write(path, "old");
    {
        // The inner block ends the object's life without a commit, so the checks below see what
        // its destructor leaves. The 300000 lines of 38 bytes make about 11 MB, enough to have
        // reached the disk by then.
        TextFile out(path);
        for (int i = 0; i < 300000; ++i) out.writeLine("line that goes to the temporary file");
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"form.frm"});
}

TEST_F(TextFileSafety, MissingFolderAndFolderAsTarget) {
    const std::string missing = file("no-such-folder/form.frm");
    const Outcome o = Catch([&] { TextFile::WriteLines(missing, {"x"}); });
    EXPECT_EQ(o.number, ErrorNumber::PathNotFound);
    EXPECT_NE(o.description.find(missing), std::string::npos) << o.description;
    EXPECT_NE(o.description.find(std::strerror(ENOENT)), std::string::npos) << o.description;

    fs::create_directory(file("folder"));
    // A rename onto a folder would fail anyway, but the caller must get the error number for a
    // folder, and the folder must still be there.
    EXPECT_EQ(Catch([&] { TextFile::WriteLines(file("folder"), {"x"}); }).number, ErrorNumber::PathFileAccess);
    EXPECT_TRUE(fs::is_directory(file("folder")));
    EXPECT_EQ(Catch([&] { TextFile::WriteLines("", {"x"}); }).number, ErrorNumber::BadFileName);
}

TEST_F(TextFileSafety, ReplacingKeepsPermissionsAndOwner) {
    const std::string path = file("form.frm");
    Write(path, "old");
    // Group and others may write: bits a new file would not get under umask 022.
    const mode_t oldMask = umask(022);
    // chmod ignores the umask, so the old file really gets 0666, while a new file under 022 would
    // get 0644. The mode found at the end can therefore only come from the old file.
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    const bool root = geteuid() == 0;
    // Only root can give a file to another user, so the owner is checked only then. The ids are
    // plain numbers and need no accounts.
    if (root) {
        ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
    }
    TextFile::WriteLines(path, {"new"});
    // Put back only after the save, which has to run under 022 for the test to mean anything.
    umask(oldMask);
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 5678u);
    }
    EXPECT_EQ(ReadFile(path), "new\r\n");
}

TEST_F(TextFileSafety, SymbolicLinksStayLinksAndTheirTargetIsReplaced) {
    fs::create_directory(file("real"));
    const std::string target = file("real/form.frm");
    Write(target, "old");
    // 0600 differs from the 0644 of a usual new file, so the check below shows that the mode was
    // taken from the real file at the end of the links.
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    // A relative link counts from the folder that holds the link, not from the current directory
    // of the test.
    ASSERT_EQ(symlink("real/form.frm", file("link.frm").c_str()), 0);        // relative
    ASSERT_EQ(symlink(file("link.frm").c_str(), file("link2.frm").c_str()), 0);  // a link to the link

    TextFile::WriteLines(file("link2.frm"), {"new"});
    EXPECT_TRUE(fs::is_symlink(file("link.frm")));
    EXPECT_TRUE(fs::is_symlink(file("link2.frm")));
    EXPECT_EQ(ReadFile(target), "new\r\n");
    struct stat st{};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(fs::directory_iterator(file("real"))->path().filename(), "form.frm");

    // A link to a file not there yet: the file is made where the link points.
    ASSERT_EQ(symlink("real/later.frm", file("dangling.frm").c_str()), 0);
    // The link exists but its target does not, so a plain existence check that follows links would
    // say that there is nothing here. The link must still be followed, not replaced.
    TextFile::WriteLines(file("dangling.frm"), {"made"});
    EXPECT_TRUE(fs::is_symlink(file("dangling.frm")));
    EXPECT_EQ(ReadFile(file("real/later.frm")), "made\r\n");

    // A loop of links is an error, not a hang.
    ASSERT_EQ(symlink("loop-b", file("loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", file("loop-b").c_str()), 0);
    EXPECT_TRUE(Catch([&] { TextFile::WriteLines(file("loop-a"), {"x"}); }).failed);
}

TEST_F(TextFileSafety, DeviceIsWrittenDirectlyAndStaysADevice) {
    DevFullGuard guard;
    // On Linux every write to /dev/full fails with ENOSPC, so the error is a real one and needs no
    // injection.
    const Outcome full = Catch([] { TextFile::WriteLines("/dev/full", {"VERSION 5.00"}); });
    ASSERT_TRUE(full.failed);
    EXPECT_EQ(full.number, ErrorNumber::DiskFull);
    EXPECT_NE(full.description.find("/dev/full"), std::string::npos) << full.description;
    EXPECT_NE(full.description.find(std::strerror(ENOSPC)), std::string::npos) << full.description;
    struct stat st{};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    // Had the save renamed a temporary file over the device, a regular file would be here now.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // A temporary file for this target would be called .full.xxxxxx.tmp and lie in /dev.
    for (const auto& e : fs::directory_iterator("/dev"))
        EXPECT_EQ(e.path().filename().string().find(".full."), std::string::npos) << e.path();

}

TEST_F(TextFileSafety, PipeIsWrittenDirectly) {
    const std::string pipe = file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Nobody reading: an error at once, not a hang.
    EXPECT_TRUE(Catch([&] { TextFile::WriteLines(pipe, {"x"}); }).failed);

    std::string received;
    // The open waits for a writer, and read returns 0 once the last writer has closed, which ends
    // the loop. The main thread looks at "received" only after the join, so the string needs no
    // lock.
    std::thread reader([&] {
        const int fd = open(pipe.c_str(), O_RDONLY);
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, size_t(n));
        close(fd);
    });
    // The reader may not have opened yet; retry until it has.
    Outcome o{true, 0, ""};
    // The Outcome starts as failed so that the first round runs. With 2 ms between rounds, the
    // reader has about one second to open the pipe.
    for (int i = 0; i < 500 && o.failed; ++i) {
        o = Catch([&] { TextFile::WriteLines(pipe, {"中", "b"}); });
        if (o.failed) usleep(2000);
    }
    reader.join();
    EXPECT_FALSE(o.failed) << o.description;
    EXPECT_EQ(received, "\xD6\xD0\r\nb\r\n");
    struct stat st{};
    // lstat looks at the name itself and does not follow a link, so it shows that the pipe was not
    // replaced.
    ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Entries(), std::vector<std::string>{"pipe"});
}

// A commit ends the object's use: a further line or a second commit throws, and the committed file
// keeps its bytes.
TEST_F(TextFileSafety, SpentFileRefusesFurtherWrites) {
    TextFile out(file("a.txt"));
    out.writeLine("x");
    out.commit();
    EXPECT_THROW(out.writeLine("y"), FileError);
    EXPECT_THROW(out.commit(), FileError);
    EXPECT_EQ(ReadFile(file("a.txt")), "x\r\n");
}
