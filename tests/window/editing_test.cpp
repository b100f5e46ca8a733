// Correcting an outline in the real program with real X input: vertex
// editing (V) drags, puts in and takes out vertices; Ctrl+Y brings back a
// FreeHand stroke a right click took; Shift over the grid places points on
// its crossings; the magnifier (M) is a round window that takes no input and
// shows the canvas around the pointer eight times as large. What the shape
// became is read back as another program reads it, from the clipboard.
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "designer/Form1Layout.h"
#include "platform/Region.h"
#include "support/ScreenPixels.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

constexpr int kCanvasFrom = 40;
// The clipboard counts from the picture's corner: offsets (10, 10) below CanvasTop 29.
constexpr int kOffsetX = 10, kOffsetY = 10 + 29;
constexpr POINTAPI kFreeSpot{700, 650};

std::string readClipboard() {
    const CommandResult r = runCommand({"xclip", "-o", "-selection", "clipboard"}, 5s, session().environment());
    return r.exitCode == 0 ? r.output : std::string();
}

// The points of the clipboard's polygon, in canvas pixels.
std::vector<POINTAPI> copiedPoints(const std::string& text) {
    std::vector<POINTAPI> points;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        unsigned index = 0;
        char axis = 0;
        long value = 0;
        if (std::sscanf(line.c_str(), " Points(%u).%c =%ld", &index, &axis, &value) != 3) continue;
        if (index >= points.size()) points.resize(index + 1);
        if (axis == 'X') points[index].X = static_cast<int32_t>(value + kOffsetX);
        if (axis == 'Y') points[index].Y = static_cast<int32_t>(value + kOffsetY);
    }
    return points;
}

std::string describe(const std::vector<POINTAPI>& points) {
    std::ostringstream s;
    s << points.size() << " points:";
    for (size_t i = 0; i < points.size() && i < 10; ++i) s << " (" << points[i].X << "," << points[i].Y << ")";
    return s.str();
}

bool notWhite(uint32_t c) { return c != kWhite; }

// A check box of the toolbar, where the program lays it out.
POINTAPI checkBoxAt(const std::string& name) {
    for (const ControlSpec& s : Form1Layout::controls())
        if (s.name == name) return {s.left / 15 + 7, (s.top + s.height / 2) / 15};
    ADD_FAILURE() << "no control " << name;
    return {};
}

// A handle's square outline: 7 x 7 about the vertex.
bool handleAt(const Screenshot& s, POINTAPI v) {
    // Its corners are clear of any edge that leaves the vertex at an angle.
    return s.at(v.X - 3, v.Y - 3) != kWhite && s.at(v.X + 3, v.Y - 3) != kWhite && s.at(v.X + 3, v.Y + 3) != kWhite &&
           s.at(v.X - 3, v.Y + 3) != kWhite;
}

bool noHandleAt(const Screenshot& s, POINTAPI v) {
    return s.at(v.X - 3, v.Y - 3) == kWhite && s.at(v.X + 3, v.Y + 3) == kWhite;
}

class EditingTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { program_.reset(); }

    void SetUp() override {
        if (!program_ || program_->exitCode(0ms).has_value()) {
            program_ = std::make_unique<ProgramSession>(session(), "editing");
            ASSERT_TRUE(program_->start());
        }
        // Editing, a preview or an open shape end; then what is left is discarded.
        p().input.key("Escape");
        p().input.key("Escape");
        p().input.move(kFreeSpot.X, kFreeSpot.Y);
        p().input.key("ctrl+z");
        const Rect canvas{0, kCanvasFrom, XSession::kWidth, XSession::kHeight};
        ASSERT_TRUE(p().waitFor([&](const Screenshot& s) { return countPixels(s, canvas, notWhite) == 0; }))
            << "the canvas did not come back empty " << keepScreenshot(p().last, "editing-reset");
        // Each case starts with the Line tool.
        p().input.key("l");
        std::this_thread::sleep_for(200ms);
    }

    static ProgramSession& p() { return *program_; }

    // Ctrl+C until the clipboard holds `want`; what it held otherwise.
    static ::testing::AssertionResult copied(const std::vector<POINTAPI>& want, const std::string& name) {
        std::vector<POINTAPI> got;
        // Each check copies a shape that differs from the one copied before.
        p().input.key("ctrl+c");
        if (waitUntil([&] { return (got = copiedPoints(readClipboard())) == want; }, 5s))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the clipboard holds " << describe(got) << "\nexpected "
                                             << describe(want) << " " << keepScreenshot(p().shot(), "editing-" + name);
    }

    static void drag(POINTAPI from, const std::vector<std::pair<int, int>>& path) {
        p().input.move(from.X, from.Y);
        std::this_thread::sleep_for(100ms);
        p().input.down(1);
        p().input.moves(path);
        p().input.up(1);
        std::this_thread::sleep_for(300ms);
    }

    static inline std::unique_ptr<ProgramSession> program_;
};

TEST_F(EditingTest, AHandleDraggedMovesItsVertexAndEdgesPutInAndTakeOutVertices) {
    const std::vector<POINTAPI> square{{300, 300}, {600, 300}, {600, 500}, {300, 500}};
    p().closeOutline(square);
    ASSERT_TRUE(copied(square, "closed"));
    p().input.key("v");
    ASSERT_TRUE(p().waitFor([&](const Screenshot& s) {
        for (const POINTAPI& v : square)
            if (!handleAt(s, v)) return false;
        return s.at(301, 301) == kWhite;
    })) << "no handles " << keepScreenshot(p().last, "editing-handles");

    // The vertex follows the pointer, and the two edges with it.
    std::vector<std::pair<int, int>> path;
    for (int i = 1; i <= 25; ++i) path.push_back({600 + 2 * i, 500 + 3 * i});
    drag({601, 499}, path);
    std::vector<POINTAPI> moved = square;
    moved[2] = {650, 575};
    EXPECT_TRUE(copied(moved, "dragged"));
    EXPECT_TRUE(p().waitFor([&](const Screenshot& s) {
        return handleAt(s, moved[2]) && noHandleAt(s, square[2]) && blackNear(s, 625, 437.5) &&
               blackNear(s, 475, 537.5) && whiteAround(s, 600, 400) && whiteAround(s, 450, 500);
    })) << "the edges did not follow " << keepScreenshot(p().last, "editing-dragged");

    // A double-click on the top edge puts a vertex in there.
    std::this_thread::sleep_for(600ms);
    p().input.move(450, 301);
    p().input.click(1, 2);
    std::vector<POINTAPI> inserted = moved;
    inserted.insert(inserted.begin() + 1, POINTAPI{450, 301});
    EXPECT_TRUE(copied(inserted, "inserted"));
    EXPECT_TRUE(p().waitFor([&](const Screenshot& s) { return handleAt(s, {450, 301}); }))
        << keepScreenshot(p().last, "editing-inserted");

    // Delete takes out the vertex under the pointer, a right click on a handle too.
    std::this_thread::sleep_for(600ms);
    p().input.key("Delete");
    EXPECT_TRUE(copied(moved, "deleted"));
    p().input.move(650, 575);
    std::this_thread::sleep_for(200ms);
    p().input.click(3);
    std::vector<POINTAPI> three{{300, 300}, {600, 300}, {300, 500}};
    EXPECT_TRUE(copied(three, "right-clicked"));
    EXPECT_TRUE(p().waitFor([&](const Screenshot& s) { return noHandleAt(s, {650, 575}) && blackNear(s, 450, 400); }))
        << keepScreenshot(p().last, "editing-right-clicked");
    // Three always stay.
    p().input.move(300, 500);
    std::this_thread::sleep_for(200ms);
    p().input.click(3);
    p().input.key("Delete");
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(copied(three, "three-stay"));

    // V again: the handles go, the outline stays.
    p().input.key("v");
    EXPECT_TRUE(p().waitFor([&](const Screenshot& s) {
        for (const POINTAPI& v : three)
            if (!noHandleAt(s, v)) return false;
        return blackNear(s, 450, 300) && blackNear(s, 450, 400);
    })) << keepScreenshot(p().last, "editing-ended");
}

TEST_F(EditingTest, CtrlYBringsBackTheStrokeARightClickTook) {
    p().input.key("f");
    std::vector<std::pair<int, int>> first, second;
    for (int i = 1; i <= 80; ++i) first.push_back({200 + 3 * i, 300 + static_cast<int>(std::lround(40 * std::sin(i / 12.0)))});
    for (int i = 1; i <= 60; ++i) second.push_back({300 + 4 * i, 550 - i});
    drag({200, 300}, first);
    std::this_thread::sleep_for(400ms);
    drag({300, 550}, second);
    std::vector<POINTAPI> both;
    for (auto [x, y] : first) both.push_back({x, y});
    const std::vector<POINTAPI> firstOnly = both;
    for (auto [x, y] : second) both.push_back({x, y});
    ASSERT_TRUE(copied(both, "strokes"));

    std::this_thread::sleep_for(600ms);
    p().input.move(kFreeSpot.X, kFreeSpot.Y);
    p().input.click(3);
    ASSERT_TRUE(p().waitFor([&](const Screenshot& s) {
        for (auto [x, y] : second)
            if (!whiteAround(s, x, y)) return false;
        return true;
    })) << "the second stroke did not go " << keepScreenshot(p().last, "editing-stroke-undone");
    p().input.key("ctrl+y");
    EXPECT_TRUE(p().waitFor([&](const Screenshot& s) {
        for (auto [x, y] : second)
            if (!blackNear(s, x, y)) return false;
        return true;
    })) << "the stroke did not come back " << keepScreenshot(p().last, "editing-stroke-redone");
    EXPECT_TRUE(copied(both, "stroke-redone"));
    // And again, with the other key; Ctrl+Shift+Z after Ctrl+Y's undo.
    std::this_thread::sleep_for(600ms);
    p().input.click(3);
    EXPECT_TRUE(copied(firstOnly, "stroke-undone-again"));
    p().input.key("ctrl+shift+z");
    EXPECT_TRUE(copied(both, "stroke-redone-again"));
}

// Its own program: the grid stays switched on afterwards.
TEST(EditingGridTest, ShiftPlacesPointsOnTheGridsCrossings) {
    ProgramSession program(session(), "editing-grid");
    ASSERT_TRUE(program.start());
    program.clickAt(checkBoxAt("Check2"));
    // Rows of dots every 20 pixels: the dot at (21, 60) shows the grid is drawn.
    ASSERT_TRUE(program.waitFor([](const Screenshot& s) { return s.at(21, 60) != kWhite && s.at(20, 61) != kWhite; }))
        << keepScreenshot(program.last, "editing-grid-on");
    std::this_thread::sleep_for(300ms);
    const std::vector<POINTAPI> placed{{303, 297}, {512, 309}, {489, 466}};
    program.input.keyDown("shift");
    program.clickEach(placed);
    program.input.keyUp("shift");
    // Without Shift the next point is where the pointer is.
    program.clickEach({{351, 455}});
    const std::vector<POINTAPI> want{{300, 300}, {520, 300}, {480, 460}, {351, 455}};
    program.input.key("ctrl+c");
    std::vector<POINTAPI> got;
    EXPECT_TRUE(waitUntil([&] { return (got = copiedPoints(readClipboard())) == want; }, 5s))
        << describe(got) << " " << keepScreenshot(program.shot(), "editing-grid-snapped");
    // The edges run between the crossings.
    EXPECT_TRUE(program.waitFor([](const Screenshot& s) { return blackNear(s, 410, 300) && blackNear(s, 500, 380); }))
        << keepScreenshot(program.last, "editing-grid-edges");
    program.stop();
}

// The server's shape of a window, through a connection of our own.
std::vector<xcb_rectangle_t> shapeOf(unsigned long window, xcb_shape_kind_t kind) {
    std::vector<xcb_rectangle_t> out;
    xcb_connection_t* c = xcb_connect(session().display().c_str(), nullptr);
    if (xcb_connection_has_error(c) == 0) {
        if (auto* reply = xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, static_cast<xcb_window_t>(window), kind), nullptr)) {
            const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply);
            out.assign(r, r + xcb_shape_get_rectangles_rectangles_length(reply));
            std::free(reply);
        }
    }
    xcb_disconnect(c);
    return out;
}

// Pixels of 160 x 160 where the shape and the round region differ.
int shapeMismatches(const std::vector<xcb_rectangle_t>& shape) {
    std::vector<int> in(160 * 160, 0);
    for (const xcb_rectangle_t& r : shape)
        for (int y = std::max<int>(r.y, 0); y < std::min(r.y + r.height, 160); ++y)
            for (int x = std::max<int>(r.x, 0); x < std::min(r.x + r.width, 160); ++x) in[y * 160 + x] += 1;
    const Region round = Region::Ellipse(0, 0, 160, 160);
    int wrong = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) wrong += in[y * 160 + x] != (round.contains(x, y) ? 1 : 0);
    return wrong;
}

TEST_F(EditingTest, TheMagnifierIsARoundWindowThatShowsTheCanvasEightTimesAndTakesNoInput) {
    // An open polyline: its edge and the band run through what is magnified.
    p().clickEach({{340, 380}, {460, 420}});
    p().input.key("m");
    const POINTAPI pointer{400, 400};
    p().input.move(pointer.X, pointer.Y);
    unsigned long window = 0;
    ASSERT_TRUE(waitUntil([&] {
        for (unsigned long w : p().probe.windowsNamed("放大镜"))
            if (p().probe.viewable(w)) window = w;
        return window != 0;
    }, 5s)) << "no magnifier " << keepScreenshot(p().shot(), "editing-magnifier-none");
    const auto placedAt = [&](int x, int y) {
        return waitUntil([&] {
            const WindowGeometry g = p().probe.geometry(window);
            return g.x == x && g.y == y && g.width == 160 && g.height == 160;
        }, 5s);
    };
    EXPECT_TRUE(placedAt(pointer.X + 24, pointer.Y + 24));

    EXPECT_EQ(shapeMismatches(shapeOf(window, XCB_SHAPE_SK_BOUNDING)), 0) << "not round";
    EXPECT_TRUE(shapeOf(window, XCB_SHAPE_SK_INPUT).empty()) << "it takes the pointer's input";
    EXPECT_NE(p().probe.topLevelOf(p().probe.focusWindow()), window) << "it took the focus";

    // Each block of 8 x 8 is the screen's pixel 10 blocks left and up of the
    // pointer's; the pointer's own block is framed in the inverted colour.
    const auto magnifiedErrors = [&](const Screenshot& s) {
        int wrong = 0;
        const int left = pointer.X + 24, top = pointer.Y + 24;
        for (int by = 0; by < 20; ++by)
            for (int bx = 0; bx < 20; ++bx) {
                if (std::hypot(bx * 8 + 4 - 80, by * 8 + 4 - 80) > 74) continue;
                const uint32_t source = s.at(pointer.X - 10 + bx, pointer.Y - 10 + by);
                wrong += s.at(left + bx * 8 + 4, top + by * 8 + 4) != source;
                if (bx == 10 && by == 10) wrong += s.at(left + bx * 8, top + by * 8) != (source ^ 0xFFFFFF);
            }
        // Outside the circle the canvas beneath shows.
        wrong += s.at(left + 1, top + 1) != kWhite;
        return wrong;
    };
    EXPECT_TRUE(p().waitFor([&](const Screenshot& s) {
        return magnifiedErrors(s) == 0 && countPixels(s, {pointer.X - 10, pointer.Y - 10, pointer.X + 10, pointer.Y + 10}, notWhite) > 10;
    })) << magnifiedErrors(p().last) << " blocks wrong " << keepScreenshot(p().last, "editing-magnifier-pixels");

    // Near the right edge it goes over to the left of the pointer.
    p().input.move(1000, 400);
    EXPECT_TRUE(placedAt(1000 - 24 - 160, 400 + 24));
    // A click where it is goes to the canvas beneath: a vertex there.
    p().input.run({"mousemove", "900", "500", "click", "1"});
    std::this_thread::sleep_for(600ms);
    EXPECT_TRUE(copied({{340, 380}, {460, 420}, {900, 500}}, "magnifier-click-through"));

    // Hidden during a preview.
    p().input.move(500, 450);
    p().input.key("Return");
    std::this_thread::sleep_for(300ms);
    p().input.key("Return");
    EXPECT_TRUE(waitUntil([&] { return !p().probe.viewable(window); }, 5s)) << "shown in the preview";
    p().input.key("Escape");
    p().input.move(520, 450);
    EXPECT_TRUE(waitUntil([&] { return p().probe.viewable(window); }, 5s)) << "not back after the preview";
    p().input.key("m");
    EXPECT_TRUE(waitUntil([&] { return !p().probe.viewable(window); }, 5s)) << "M did not hide it";
}

}  // namespace
}  // namespace framlet::test
