// An export chosen in Build's real save dialog, with real keys: the file type
// box picks the writer, and the file holds that format.
#include <filesystem>
#include <thread>

#include "output/exports/ExportOutline.h"
#include "output/exports/SvgExporter.h"
#include "support/ProgramSession.h"
#include "support/WindowTest.h"
#include "support/WorkedTriangle.h"
#include "tests/support/TempFolder.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

const char* const kSaveTitle = "保存为 VB5.0 的窗体文件";

TEST(ExportProgramTest, TheSvgTypeChosenInBuildsDialogWritesTheSvg) {
    framlet::testing::TempFolder folder("framlet-window-export");
    ProgramSession program(session(), "export-svg");
    ASSERT_TRUE(program.start());
    program.closeOutline(kTriangle);
    program.input.key("ctrl+b");
    ASSERT_NE(program.focusedWindow(kSaveTitle), 0u) << keepScreenshot(program.shot(), "export-no-dialog");
    std::this_thread::sleep_for(300ms);
    program.input.key("ctrl+a");
    program.input.run({"type", "--delay", "20", folder.file("shape.frm")});
    std::this_thread::sleep_for(300ms);
    // The type box, under the name field at the dialog's lower left: a
    // click opens its list, two entries down from the form file and all
    // files is SVG, Enter takes it; the type renames shape.frm to
    // shape.svg, and Enter saves.
    const WindowGeometry dialog = program.probe.geometry(program.focusedWindow(kSaveTitle));
    program.input.move(dialog.x + 300, dialog.y + dialog.height - 26);
    program.input.click(1);
    std::this_thread::sleep_for(300ms);
    program.input.key("Down");
    program.input.key("Down");
    program.input.key("Return");
    std::this_thread::sleep_for(300ms);
    program.input.key("Return");
    const std::string file = folder.file("shape.svg");
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(file); }, 10s))
        << keepScreenshot(program.shot(), "export-svg") << program.log() << [&] {
               std::string names;
               for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.append(" ").append(entry.path().filename().string());
               return names;
           }();
    GeneratedText expected;
    const ShapeSnapshot shape = drawnTriangle();
    generateSvg(ExportOutline(shape, PictureSize{}), expected);
    EXPECT_TRUE(waitUntil([&] { return framlet::testing::ReadFile(file) == expected.text(); }, 5s));
    EXPECT_FALSE(std::filesystem::exists(folder.file("shape.frm")));
}

}  // namespace
}  // namespace framlet::test
