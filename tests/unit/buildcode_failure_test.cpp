// Build when the file cannot be written: a message naming the path and the
// system's reason, Exported as it was, and neither a half-written file nor
// a lost old one. Failures are injected through the designer's file system
// (tests run as root, where permissions make nothing fail).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/DesignerHarness.h"
#include "support/FailingFileSystem.h"
#include "support/TempFolder.h"
#include "support/WorkedExample.h"

using namespace framlet;
using namespace framlet::testing;
namespace fs = std::filesystem;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class BuildCodeFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        d.closedPolygon(kWorkedTriangle);
        ASSERT_TRUE(d.state().ShapeClosed);
    }
    std::string path(const std::string& name) const { return dir_.file(name); }
    std::vector<std::string> entries(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Ctrl+B to a file that cannot be written: one message box, titled by
    // the program, naming the path and the reason in Chinese and the system's words.
    void buildExpectingMessage(const std::string& file, int systemError, const std::string& chineseReason) {
        d.host.saveAnswers.push_back({true, file});
        d.key('B', Shift::Ctrl);
        ASSERT_EQ(d.host.msgBoxes.size(), 1u);
        const HeadlessHost::MsgBoxRecord& box = d.host.msgBoxes[0];
        EXPECT_TRUE(box.style == MsgBoxStyle::Critical || box.style == MsgBoxStyle::Exclamation) << box.style;
        EXPECT_EQ(box.title, d.host.appTitle());
        EXPECT_TRUE(contains(box.text, "无法保存窗体文件")) << box.text;
        EXPECT_TRUE(contains(box.text, file)) << box.text;
        EXPECT_TRUE(contains(box.text, std::strerror(systemError))) << box.text;
        EXPECT_TRUE(contains(box.text, chineseReason)) << box.text;
    }

    TempFolder dir_{"framlet-buildfail"};
    DesignerHarness d;
};

TEST_F(BuildCodeFailureTest, MissingFolderIsReportedAndNothingIsMade) {
    const std::string file = path("no-such-folder/form.frm");
    buildExpectingMessage(file, ENOENT, "文件夹不存在");
    EXPECT_FALSE(d.state().Exported);
    EXPECT_TRUE(entries(dir_.path()).empty());
    EXPECT_TRUE(d.state().ShapeClosed);
}

TEST_F(BuildCodeFailureTest, FailureAtAnyStepKeepsTheOldFileAndExported) {
    using Step = FailingFileSystem::Step;
    struct Case {
        const char* what;
        Step step;
        int error;
        size_t after;
        const char* chineseReason;
        bool exportedBefore;
    } cases[] = {
        // Part of the text is on disk when the write fails.
        {"disk full midway", Step::Write, ENOSPC, 700, "磁盘空间不足", false},
        {"I/O error midway, shape exported before", Step::Write, EIO, 700, "设备读写错误", true},
        {"sync fails after every line", Step::Sync, EIO, 0, "设备读写错误", false},
        // Every byte written: only the last step, the replacement, fails.
        {"rename fails", Step::Rename, EXDEV, 0, "设备读写错误", false},
    };
    const std::string file = path("form.frm");
    const std::string old = "the old form\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary) << old;
        FailingFileSystem failing;
        failing.failAt = c.step;
        failing.error = c.error;
        failing.bytesBeforeFailure = c.after;
        d.form.outputFileSystem = &failing;
        d.state().Exported = c.exportedBefore;
        d.host.msgBoxes.clear();
        // While the message is up, the temporary file is gone already.
        std::vector<std::string> duringMessage;
        d.host.onMsgBox = [&](const HeadlessHost::MsgBoxRecord&) { duringMessage = entries(dir_.path()); };

        buildExpectingMessage(file, c.error, c.chineseReason);
        if (c.step == Step::Write) {
            EXPECT_EQ(failing.written, c.after) << "failed before it was midway";
        }
        EXPECT_EQ(ReadFile(file), old);
        EXPECT_EQ(entries(dir_.path()), std::vector<std::string>{"form.frm"});
        EXPECT_EQ(duringMessage, std::vector<std::string>{"form.frm"});
        EXPECT_EQ(d.state().Exported, c.exportedBefore);
    }
    d.host.onMsgBox = nullptr;

    // The same shape written once nothing fails replaces the old file.
    d.form.outputFileSystem = nullptr;
    d.state().Exported = false;
    d.host.msgBoxes.clear();
    d.host.saveAnswers.push_back({true, file});
    d.key('B', Shift::Ctrl);
    EXPECT_TRUE(d.host.msgBoxes.empty());
    EXPECT_EQ(ReadFile(file).size(), 1460u);
    EXPECT_TRUE(d.state().Exported);
}

TEST_F(BuildCodeFailureTest, DeviceIsWrittenDirectlyAndStaysADevice) {
    DevFullGuard guard;
    buildExpectingMessage("/dev/full", ENOSPC, "磁盘空间不足");
    EXPECT_FALSE(d.state().Exported);
    struct stat st{};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full was replaced";
    for (const std::string& name : entries("/dev")) {
        EXPECT_FALSE(contains(name, ".full.")) << name;
    }
}

}  // namespace
