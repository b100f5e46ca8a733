// Copy and Build in the real program: a triangle clicked out with real X
// input, then Ctrl+C puts the code where a second process reads it from the
// X clipboard, and Build (the button or Ctrl+B) writes the form file through
// the Qt save dialog. Both count as exported: Ctrl+X then quits without a question.
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "output/ClipboardCodeGenerator.h"
#include "output/FormFileGenerator.h"
#include "output/ShapeSnapshot.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kWhite = 0xFFFFFF;
const char* const kSaveTitle = "保存为 VB5.0 的窗体文件";

// The worked example's corners, in pixels of the screen and of the
// maximised, borderless designer alike.
const std::vector<POINTAPI> kTriangle = {{100, 80}, {300, 80}, {200, 250}};

// The designer after the clicks: the Line tool's polygon under the one-row
// toolbar (a 1024-pixel screen) with the offset texts at their start values.
ShapeSnapshot drawnTriangle() {
    ShapeSnapshot s;
    s.DrawTool = 1;
    s.Vertices = kTriangle;
    s.CanvasTop = 29;
    s.OffsetXText = "10";
    s.OffsetYText = "10";
    return s;
}

std::string toCp936(const std::string& utf8) {
    iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP936 converter");
    std::string out(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) throw std::runtime_error("not convertible to CP936");
    out.resize(out.size() - outLeft);
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OutputProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = startProgram();
        ASSERT_TRUE(waitUntil(
            [&] {
                auto ws = probe_.windowsNamed("Form1");
                if (ws.empty() || !probe_.viewable(ws.front())) return false;
                return probe_.screenshot().at(XSession::kWidth / 2, XSession::kHeight - 5) == kWhite;
            },
            20s))
            << "the designer never covered the screen\n" << programLog();
        const WindowGeometry g = probe_.geometry(probe_.windowsNamed("Form1").front());
        ASSERT_EQ(g.x, 0);
        ASSERT_EQ(g.y, 0);
        // Let the start-up tick reset the shape before the first click.
        std::this_thread::sleep_for(300ms);
    }
    void TearDown() override { program_.stop(); }

    // Two clicks, then a double-click on the third corner that closes it.
    void drawTriangle() {
        for (size_t i = 0; i < 2; ++i) {
            input_.move(kTriangle[i].X, kTriangle[i].Y);
            input_.click(1);
            // Apart in time too, so no two clicks make a double-click.
            std::this_thread::sleep_for(500ms);
        }
        input_.move(kTriangle[2].X, kTriangle[2].Y);
        input_.click(1, 2);
    }

    // With the shape exported, Ctrl+X ends the program at once.
    void expectQuitWithoutQuestion() {
        input_.key("ctrl+x");
        const std::optional<int> code = program_.wait(10s);
        ASSERT_TRUE(code.has_value()) << "Ctrl+X asked a question: the shape was not marked exported "
                                      << keepScreenshot(probe_.screenshot(), "output-quit");
        EXPECT_EQ(*code, 0) << programLog();
    }

    Process program_;
    XProbe probe_{session().display()};
    XInput input_{session()};
};

TEST_F(OutputProgramTest, CtrlCPutsTheCodeOnTheXClipboardForAnotherProgram) {
    drawTriangle();
    input_.key("ctrl+c");

    const std::string expected = generateClipboardCode(drawnTriangle()).text();
    ASSERT_TRUE(expected.starts_with("\r\nConst ALTERNATE = 1  '声明常量\r\n")) << expected;
    CommandResult read;
    const bool arrived = waitUntil(
        [&] {
            read = runCommand({"xclip", "-o", "-selection", "clipboard"}, 5s, session().environment());
            return read.exitCode == 0 && read.output == expected;
        },
        10s);
    EXPECT_TRUE(arrived) << "xclip read (exit " << read.exitCode << "):\n"
                         << read.output << "\nexpected:\n"
                         << expected << keepScreenshot(probe_.screenshot(), "copy-clipboard");
    // The text is exactly the one a second reader gets again.
    read = runCommand({"xclip", "-o", "-selection", "clipboard"}, 5s, session().environment());
    EXPECT_EQ(read.output, expected);
    expectQuitWithoutQuestion();
}

// Build through the real save dialog: the path typed into its file name field.
class BuildProgramTest : public OutputProgramTest {
protected:
    void SetUp() override {
        OutputProgramTest::SetUp();
        char pattern[] = "/tmp/framlet-window-build-XXXXXX";
        dir_ = mkdtemp(pattern);
        file_ = dir_ + "/built.frm";
    }
    void TearDown() override {
        OutputProgramTest::TearDown();
        std::filesystem::remove_all(dir_);
    }

    std::vector<unsigned long> shownSaveDialogs() {
        std::vector<unsigned long> shown;
        for (unsigned long w : probe_.windowsNamed(kSaveTitle))
            if (probe_.viewable(w)) shown.push_back(w);
        return shown;
    }

    // Types the path into the dialog that the last action opened and saves.
    void saveThroughDialog() {
        ASSERT_TRUE(waitUntil([&] { return !shownSaveDialogs().empty(); }, 10s))
            << "no save dialog titled " << kSaveTitle << " " << keepScreenshot(probe_.screenshot(), "build-dialog");
        const unsigned long dialog = shownSaveDialogs().front();
        std::this_thread::sleep_for(300ms);
        // The file name field has the focus, with the proposed name in it.
        input_.key("ctrl+a");
        input_.run({"type", "--delay", "20", file_});
        std::this_thread::sleep_for(300ms);
        input_.key("Return");
        // A completion list still open may take the first Enter.
        if (!waitUntil([&] { return !probe_.viewable(dialog) || std::filesystem::exists(file_); }, 2s))
            input_.key("Return");
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(file_); }, 10s))
            << "nothing written " << keepScreenshot(probe_.screenshot(), "build-after");
    }

    void expectTheTriangleFile() {
        // The file appears only once complete: it is renamed into place.
        const std::string bytes = readFile(file_);
        EXPECT_EQ(bytes, toCp936(generateFormFile(drawnTriangle()).text()));
        EXPECT_EQ(bytes.size(), 1460u);
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"built.frm"});
    }

    std::string dir_, file_;
};

TEST_F(BuildProgramTest, BuildButtonWritesTheFileChosenInTheSaveDialog) {
    drawTriangle();
    std::this_thread::sleep_for(500ms);
    // Button 6, above the end of the third pointer line that closing draws.
    input_.move(164, 17);
    input_.click(1);
    saveThroughDialog();
    expectTheTriangleFile();
    expectQuitWithoutQuestion();
}

TEST_F(BuildProgramTest, CtrlBOpensTheSaveDialogOnceAndWritesTheFile) {
    drawTriangle();
    input_.key("ctrl+b");
    saveThroughDialog();
    expectTheTriangleFile();
    // Used to break: the key reached the designer a second time once the
    // dialog had closed, and a second dialog came up.
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(shownSaveDialogs().empty()) << "a second save dialog "
                                            << keepScreenshot(probe_.screenshot(), "build-second-dialog");
    expectQuitWithoutQuestion();
}

}  // namespace
}  // namespace framlet::test
