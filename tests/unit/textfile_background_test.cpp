// Large files are written and synced by background threads while the caller
// goes on: the bytes, the order of the steps (all on disk before the rename)
// and every failure in the background must come out as for a small file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/TextFile.h"
#include "support/FailingFileSystem.h"
#include "support/Iconv.h"
#include "support/TempFolder.h"

using namespace framlet;
using namespace framlet::testing;
namespace fs = std::filesystem;

namespace {

// About 20 MB: several pieces for the writer and several background syncs.
const std::string& LargeText() {
    static const std::string text = [] {
        std::string t = "''''''''''''''''''''''声明多边形窗体的顶点数\r\n";
        for (int i = 0; t.size() < (size_t(20) << 20); ++i) {
            t += "    Points(" + std::to_string(i) + ").X = " + std::to_string(i % 1920) + " \r\n";
            if (i % 50000 == 0) t += "    Me.Picture = LoadPicture(\"D:\\图片\\脸.bmp\")    '装入窗体的背景图片\r\n";
        }
        t += "''''''''''''''''''''''生成多边形窗体\r\nEnd Sub\r\n";
        return t;
    }();
    return text;
}

// Records the order of the calls that matter; the writer and the syncer call
// from threads of their own.
class RecordingFileSystem : public FailingFileSystem {
public:
    std::vector<std::string> steps;

    int write(int fd, const char* data, size_t size, size_t& done) override {
        const int rc = FailingFileSystem::write(fd, data, size, done);
        record("write");
        return rc;
    }
    int sync(int fd) override {
        record("sync begins");
        const int rc = FailingFileSystem::sync(fd);
        record("sync");
        return rc;
    }
    int close(int fd) override {
        record("close");
        return FailingFileSystem::close(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        record("rename");
        return FailingFileSystem::rename(from, to);
    }

private:
    void record(const char* step) {
        std::lock_guard lock(mutex_);
        steps.push_back(step);
    }
    std::mutex mutex_;
};

class TextFileBackground : public ::testing::Test {
protected:
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
        return names;
    }
    TempFolder dir_{"framlet-background"};
};

}  // namespace

TEST_F(TextFileBackground, LargeFileHasEveryByteInOrder) {
    const std::string expected = toCp936(LargeText());
    const std::string whole = dir_.file("whole.frm");
    TextFile::WriteText(whole, LargeText());
    EXPECT_TRUE(ReadFile(whole) == expected) << "whole text differs";

    // In uneven pieces, some cut inside a character, as a drain hands them.
    const std::string pieces = dir_.file("pieces.frm");
    {
        TextFile file(pieces);
        std::string_view rest = LargeText();
        for (size_t n = 1; !rest.empty(); n = n * 7 % 400009 + 1) {
            const size_t take = std::min(rest.size(), n);
            file.writeText(rest.substr(0, take));
            rest.remove_prefix(take);
        }
        file.commit();
    }
    EXPECT_TRUE(ReadFile(pieces) == toCp936(LargeText())) << "pieces differ";
}

TEST_F(TextFileBackground, EverythingIsSyncedBeforeTheRename) {
    RecordingFileSystem recording;
    TextFile::WriteText(dir_.file("form.frm"), LargeText(), kDefaultCodePage, &recording);
    const auto& steps = recording.steps;
    ASSERT_FALSE(steps.empty());
    const auto lastWrite = std::find(steps.rbegin(), steps.rend(), "write").base() - 1;
    const auto close = std::find(steps.begin(), steps.end(), "close");
    const auto rename = std::find(steps.begin(), steps.end(), "rename");
    // A sync that began after the last write ended before the close.
    const auto sync = std::find(lastWrite, steps.end(), "sync begins");
    ASSERT_NE(sync, steps.end());
    EXPECT_LT(sync, close);
    EXPECT_NE(std::find(sync, close, "sync"), close);
    EXPECT_LT(close, rename);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "rename"), 1);
}

TEST_F(TextFileBackground, FailureInTheBackgroundKeepsTheOldFile) {
    using Step = FailingFileSystem::Step;
    struct Case { const char* what; Step step; int error; size_t after; int number; } cases[] = {
        {"disk full after the first syncs", Step::Write, ENOSPC, 13 << 20, ErrorNumber::DiskFull},
        {"I/O error on the first piece", Step::Write, EIO, 0, ErrorNumber::DeviceIO},
        {"every sync fails", Step::Sync, EIO, 0, ErrorNumber::DeviceIO},
    };
    const std::string path = dir_.file("form.frm");
    const std::string old = "the old form\r\n";
    for (const Case& c : cases) {
        dir_.write("form.frm", old);
        FailingFileSystem failing;
        failing.failAt = c.step;
        failing.error = c.error;
        failing.bytesBeforeFailure = c.after;
        int number = 0;
        std::string description;
        try {
            // Streamed in pieces like a Build, so the failure comes while
            // the caller is still handing on text.
            TextFile file(path, kDefaultCodePage, &failing);
            std::string_view rest = LargeText();
            while (!rest.empty()) {
                const size_t take = std::min<size_t>(rest.size(), 256 << 10);
                file.writeText(rest.substr(0, take));
                rest.remove_prefix(take);
            }
            file.commit();
        } catch (const FileError& e) {
            number = e.number();
            description = e.what();
        }
        EXPECT_EQ(number, c.number) << c.what;
        EXPECT_NE(description.find(std::strerror(c.error)), std::string::npos) << c.what << ": " << description;
        EXPECT_EQ(ReadFile(path), old) << c.what;
        EXPECT_EQ(Entries(), std::vector<std::string>{"form.frm"}) << c.what;
    }
}

TEST_F(TextFileBackground, AbandonedLargeWriteKeepsTheOldFile) {
    // The caller's own error midway, with pieces still in the background.
    const std::string path = dir_.write("form.frm", "old");
    {
        TextFile file(path);
        file.writeText(std::string_view(LargeText()).substr(0, 15 << 20));
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"form.frm"});
}
