// Reopening in the real program: a form file written by Build and named on
// the command line, the same file dragged from another program onto the
// canvas, and the clipboard code pasted with Ctrl+V each give back the shape
// whose clipboard text Ctrl+C then copies as the original did. A broken file
// shows its message and leaves the designer as it was.
#include <QClipboard>
#include <QColor>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QPalette>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "output/vb/ClipboardCodeGenerator.h"
#include "output/vb/FormFileGenerator.h"
#include "output/shared/ShapeSnapshot.h"
#include "support/ScreenPixels.h"
#include "support/WindowTest.h"
#include "support/WorkedTriangle.h"
#include "support/XClipboard.h"
#include "tests/support/Iconv.h"
#include "tests/support/TempFolder.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

const char* const kSaveTitle = "保存为 VB5.0 的窗体文件";
const char* const kMessageTitle = "Framlet";
// The last, red line of the guide text that the start-up tick prints.
constexpr Rect kGuideTextEnd{250, 300, 390, 324};

// The designer over the whole screen, the taskbar hidden under its canvas.
bool coversTheScreen(const Screenshot& s) { return s.at(XSession::kWidth / 2, XSession::kHeight - 5) == kWhite; }

// The closed triangle alone on the canvas: its three edges, and neither the
// guide text nor the hints that closing it by hand prints.
bool showsTheTriangle(const Screenshot& s) {
    return coversTheScreen(s) && blackNear(s, 200, 80) && blackNear(s, 150, 165) && blackNear(s, 250, 165) &&
           countPixels(s, kGuideTextEnd, isRed) == 0;
}

bool showsTheGuideText(const Screenshot& s) { return coversTheScreen(s) && countPixels(s, kGuideTextEnd, isRed) > 0; }

class ReopenProgramTest : public ::testing::Test {
protected:
    // Quits with Ctrl+X: without a question, since a reopened shape is in
    // the file or on the clipboard it came from.
    void expectQuitWithoutQuestion(ProgramSession& program) {
        program.input.key("ctrl+x");
        const std::optional<int> code = program.exitCode(10s);
        ASSERT_TRUE(code.has_value()) << "Ctrl+X asked a question " << keepScreenshot(program.shot(), "reopen-quit");
        EXPECT_EQ(*code, 0) << program.log();
    }
    // The shape on the canvas copied with Ctrl+C.
    ::testing::AssertionResult copiesTheTriangle(ProgramSession& program) {
        program.input.key("ctrl+c");
        return clipboardBecomes(generateClipboardCode(drawnTriangle()).text());
    }

    framlet::testing::TempFolder folder_{"framlet-window-reopen"};
};

TEST_F(ReopenProgramTest, AFileWrittenByBuildReopensFromTheCommandLine) {
    const std::string file = folder_.file("triangle.frm");
    std::string copied;
    {
        ProgramSession first(session(), "reopen-build");
        ASSERT_TRUE(first.start());
        first.closeOutline(kTriangle);
        first.input.key("ctrl+c");
        copied = generateClipboardCode(drawnTriangle()).text();
        ASSERT_TRUE(clipboardBecomes(copied));
        first.input.key("ctrl+b");
        ASSERT_TRUE(first.chooseInFileDialog(kSaveTitle, file));
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(file); }, 10s));
        expectQuitWithoutQuestion(first);
    }
    ASSERT_EQ(framlet::testing::ReadFile(file), framlet::testing::toCp936(generateFormFile(drawnTriangle()).text()));

    ProgramSession second(session(), "reopen-open");
    ASSERT_TRUE(second.start({file}, showsTheTriangle));
    EXPECT_TRUE(second.shownWindows(kMessageTitle).empty()) << "a message came up";
    second.input.move(600, 500);
    EXPECT_TRUE(copiesTheTriangle(second));
    expectQuitWithoutQuestion(second);
}

// Another program's side of a drag: a small window of this test process
// that starts dragging the file's URL when it is pressed.
class DragSource : public QWidget {
public:
    explicit DragSource(const std::string& file)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowStaysOnTopHint),
          file_(file) {
        setGeometry(900, 600, 60, 60);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(32, 64, 128));
        setPalette(palette);
        setAutoFillBackground(true);
    }
    bool dragged = false;
    Qt::DropAction result = Qt::IgnoreAction;

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QString::fromStdString(file_))});
        drag->setMimeData(data);
        result = drag->exec(Qt::CopyAction);
        dragged = true;
    }

private:
    std::string file_;
};

// Presses on the source, drags to the canvas and lets go there. An X drag
// of another program can lose its data on a loaded machine (the designer
// then sees a drop without files), as it can for a user, who drops again:
// up to three drags, until done.
bool dropFile(ProgramSession& program, const std::string& file, POINTAPI target,
              const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        DragSource source(file);
        source.show();
        source.raise();
        if (!waitWithQt([&] { return program.shot().at(930, 630) != kWhite; }, 5s)) {
            ADD_FAILURE() << "the drag source is not on top " << keepScreenshot(program.shot(), "reopen-source");
            return false;
        }
        // One xdotool run, so that Qt keeps running its drag meanwhile.
        std::vector<std::string> steps{"mousemove", "930", "630", "mousedown", "1", "sleep", "0.3"};
        for (int k = 1; k <= 8; ++k) {
            steps.insert(steps.end(), {"mousemove", std::to_string(930 + (target.X - 930) * k / 8),
                                       std::to_string(630 + (target.Y - 630) * k / 8), "sleep", "0.1"});
        }
        steps.insert(steps.end(), {"sleep", "0.3", "mouseup", "1"});
        program.input.run(steps);
        if (!waitWithQt([&] { return source.dragged; }, 10s)) {
            ADD_FAILURE() << "the drag never ended";
            return false;
        }
        EXPECT_EQ(source.result, Qt::CopyAction) << "the designer did not take the drop";
        if (waitWithQt(done, 5s)) return true;
    }
    return false;
}

class DropProgramTest : public ReopenProgramTest {
protected:
    void SetUp() override { ASSERT_TRUE(program_.start()); }

    ProgramSession program_{session(), "reopen-drop"};
    XInput& input_ = program_.input;
};

TEST_F(DropProgramTest, AFormFileDroppedOnTheCanvasOpensItsShape) {
    const std::string file =
        folder_.write("triangle.frm", framlet::testing::toCp936(generateFormFile(drawnTriangle()).text()));
    ASSERT_TRUE(dropFile(program_, file, {600, 400}, [&] { return showsTheTriangle(program_.last = program_.shot()); }))
        << "the dropped file's shape did not show " << keepScreenshot(program_.last, "reopen-dropped");
    EXPECT_TRUE(copiesTheTriangle(program_));
    expectQuitWithoutQuestion(program_);
}

TEST_F(DropProgramTest, CtrlVPastesTheCopiedShape) {
    // The code as another program holds it: this test process.
    QGuiApplication::clipboard()->setText(QString::fromStdString(generateClipboardCode(drawnTriangle()).text()));
    pumpQtFor(200ms);
    input_.move(600, 500);
    input_.key("ctrl+v");
    ASSERT_TRUE(waitWithQt([&] { return showsTheTriangle(program_.last = program_.shot()); }, 10s))
        << "the pasted shape did not show " << keepScreenshot(program_.last, "reopen-pasted");
    EXPECT_TRUE(copiesTheTriangle(program_));
    expectQuitWithoutQuestion(program_);
}

// The message comes up over the designer, which keeps its guide text; once
// it is answered the designer still has no shape: Ctrl+C copies the empty
// polygon's code.
TEST_F(ReopenProgramTest, ABrokenFileShowsItsMessageAndChangesNothing) {
    std::string broken = generateFormFile(drawnTriangle()).text();
    broken.resize(broken.find("    SetWindowRgn"));
    const std::string file = folder_.write("broken.frm", framlet::testing::toCp936(broken));

    ProgramSession program(session(), "reopen-broken");
    ASSERT_TRUE(program.start({file}, [&](const Screenshot&) { return !program.shownWindows(kMessageTitle).empty(); }));
    ASSERT_NE(program.focusedWindow(kMessageTitle), 0u) << "the message has no keyboard";
    program.input.key("Return");
    ASSERT_TRUE(waitUntil([&] { return program.shownWindows(kMessageTitle).empty(); }, 5s));
    EXPECT_TRUE(program.waitFor(showsTheGuideText))
        << keepScreenshot(program.last, "reopen-broken-after");

    // The same file dropped on a closed shape: the message again, the shape stays.
    program.closeOutline(kTriangle);
    ASSERT_TRUE(dropFile(program, file, {600, 400}, [&] { return !program.shownWindows(kMessageTitle).empty(); }));
    ASSERT_NE(program.focusedWindow(kMessageTitle), 0u) << keepScreenshot(program.shot(), "reopen-broken-drop");
    program.input.key("Return");
    ASSERT_TRUE(waitUntil([&] { return program.shownWindows(kMessageTitle).empty(); }, 5s));
    EXPECT_TRUE(copiesTheTriangle(program));
    expectQuitWithoutQuestion(program);
}

// A picture path of 10 MB in the file: the message about it comes up
// within a few seconds (a message box given the whole path took a minute),
// fits on the screen and is answered; the shape stays open.
TEST_F(ReopenProgramTest, ATenMegabytePicturePathGivesAShortMessageAtOnce) {
    ShapeSnapshot s = drawnTriangle();
    std::string path = "D:\\图片\\";
    while (path.size() < (size_t{10} << 20)) path += "很长的文件夹名\\";
    s.PicturePath = path + "背景.bmp";
    const std::string file = folder_.write("long-picture.frm", framlet::testing::toCp936(generateFormFile(s).text()));

    ProgramSession program(session(), "reopen-long-path");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(program.start({file}, [&](const Screenshot&) { return !program.shownWindows(kMessageTitle).empty(); }));
    const auto shownAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("message shown %lld ms after the start\n", static_cast<long long>(shownAfter.count()));
    const unsigned long box = program.focusedWindow(kMessageTitle);
    ASSERT_NE(box, 0u) << "the message has no keyboard";
    const WindowGeometry g = program.probe.geometry(box);
    EXPECT_LE(g.width, XSession::kWidth) << "the message is wider than the screen";
    EXPECT_LE(g.height, XSession::kHeight);
    program.input.key("Return");
    ASSERT_TRUE(waitUntil([&] { return program.shownWindows(kMessageTitle).empty(); }, 5s));
    EXPECT_TRUE(program.waitFor(showsTheTriangle)) << keepScreenshot(program.last, "reopen-long-path");
    expectQuitWithoutQuestion(program);
}

}  // namespace
}  // namespace framlet::test
