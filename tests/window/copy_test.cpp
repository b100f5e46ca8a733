// Copy and Build in the real program: a triangle clicked out with real X
// input, then Ctrl+C puts the code where a second process reads it from the
// X clipboard, and Build (the button or Ctrl+B) writes the form file through
// the Qt save dialog. Both count as exported: Ctrl+X then quits without a question.
#include <filesystem>
#include <thread>
#include <vector>

#include "output/vb/ClipboardCodeGenerator.h"
#include "output/vb/FormFileGenerator.h"
#include "output/shared/ShapeSnapshot.h"
#include "support/WindowTest.h"
#include "support/WorkedTriangle.h"
#include "support/XClipboard.h"
#include "tests/support/Iconv.h"
#include "tests/support/TempFolder.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

const char* const kSaveTitle = "保存为 VB5.0 的窗体文件";

class OutputProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(program_.start()); }

    // With the shape exported, Ctrl+X ends the program at once.
    void expectQuitWithoutQuestion() {
        input_.key("ctrl+x");
        const std::optional<int> code = program_.exitCode(10s);
        ASSERT_TRUE(code.has_value()) << "Ctrl+X asked a question: the shape was not marked exported "
                                      << keepScreenshot(probe_.screenshot(), "output-quit");
        EXPECT_EQ(*code, 0) << program_.log();
    }

    ProgramSession program_{session(), "output"};
    XProbe& probe_ = program_.probe;
    XInput& input_ = program_.input;
};

TEST_F(OutputProgramTest, CtrlCPutsTheCodeOnTheXClipboardForAnotherProgram) {
    program_.closeOutline(kTriangle);
    input_.key("ctrl+c");

    const std::string expected = generateClipboardCode(drawnTriangle()).text();
    ASSERT_TRUE(expected.starts_with("\r\nConst ALTERNATE = 1  '声明常量\r\n")) << expected;
    EXPECT_TRUE(clipboardBecomes(expected)) << keepScreenshot(probe_.screenshot(), "copy-clipboard");
    // The text is exactly the one a second reader gets again.
    const CommandResult read = runCommand({"xclip", "-o", "-selection", "clipboard"}, 5s, session().environment());
    EXPECT_EQ(read.output, expected);
    expectQuitWithoutQuestion();
}

// Build through the real save dialog: the path typed into its file name field.
class BuildProgramTest : public OutputProgramTest {
protected:
    // Saves through the dialog that the last action opened.
    void saveThroughDialog() {
        ASSERT_TRUE(program_.chooseInFileDialog(kSaveTitle, file_));
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(file_); }, 10s))
            << "nothing written " << keepScreenshot(probe_.screenshot(), "build-after");
    }

    void expectTheTriangleFile() {
        // The file appears only once complete: it is renamed into place.
        const std::string bytes = framlet::testing::ReadFile(file_);
        EXPECT_EQ(bytes, framlet::testing::toCp936(generateFormFile(drawnTriangle()).text()));
        EXPECT_EQ(bytes.size(), 1460u);
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder_.path()))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"built.frm"});
    }

    framlet::testing::TempFolder folder_{"framlet-window-build"};
    const std::string file_ = folder_.file("built.frm");
};

TEST_F(BuildProgramTest, BuildButtonWritesTheFileChosenInTheSaveDialog) {
    program_.closeOutline(kTriangle);
    std::this_thread::sleep_for(500ms);
    // Button 6, above the end of the third pointer line that closing draws.
    program_.clickAt({164, 17});
    saveThroughDialog();
    expectTheTriangleFile();
    expectQuitWithoutQuestion();
}

TEST_F(BuildProgramTest, CtrlBOpensTheSaveDialogOnceAndWritesTheFile) {
    program_.closeOutline(kTriangle);
    input_.key("ctrl+b");
    saveThroughDialog();
    expectTheTriangleFile();
    // Used to break: the key reached the designer a second time once the
    // dialog had closed, and a second dialog came up.
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(program_.shownWindows(kSaveTitle).empty())
        << "a second save dialog " << keepScreenshot(probe_.screenshot(), "build-second-dialog");
    expectQuitWithoutQuestion();
}

}  // namespace
}  // namespace framlet::test
