// A long freehand outline previewed in the real program: the designer's X
// window shape, read back from the server, is the region of the drawn
// vertices pixel for pixel (what shows and what takes the mouse), the screen
// shows the designer exactly there, and Esc gives the whole window back.
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "output/vb/FormFileGenerator.h"
#include "output/shared/ShapeSnapshot.h"
#include "platform/Form.h"
#include "platform/Region.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/X11Flips.h"
#include "platform/qt/X11Shape.h"
#include "support/WindowTest.h"
#include "tests/support/TempFolder.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

constexpr int kVertices = 10000;
// Clipboard coordinates count from the picture's corner: the default
// offsets (10, 10) below the one-row toolbar (29 pixels).
constexpr int kClipboardX = 10, kClipboardY = 39;

// A random walk of 1 to 3 pixels a step (no step stays put, so each one is
// a motion event and a vertex), kept on the canvas below the toolbar.
std::vector<POINTAPI> freehandWalk(int count) {
    std::mt19937 rng(20240609);
    std::uniform_int_distribution<int> step(-3, 3);
    POINTAPI p{512, 400};
    std::vector<POINTAPI> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        int dx, dy;
        do {
            dx = step(rng);
            dy = step(rng);
        } while (dx == 0 && dy == 0);
        if (p.X + dx < 40 || p.X + dx > 980) dx = -dx;
        if (p.Y + dy < 80 || p.Y + dy > 700) dy = -dy;
        p = {p.X + dx, p.Y + dy};
        points.push_back(p);
    }
    return points;
}

// The vertices of the clipboard's "Points(i).X =v" and "Points(i).Y =v" lines, in screen pixels.
std::vector<POINTAPI> clipboardVertices(const std::string& text) {
    std::vector<POINTAPI> points;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        unsigned index = 0;
        char axis = 0;
        long value = 0;
        if (std::sscanf(line.c_str(), " Points(%u).%c =%ld", &index, &axis, &value) != 3) continue;
        if (index >= points.size()) points.resize(index + 1);
        if (axis == 'X') points[index].X = static_cast<int32_t>(value + kClipboardX);
        if (axis == 'Y') points[index].Y = static_cast<int32_t>(value + kClipboardY);
    }
    return points;
}

struct Box {
    int left, top, right, bottom;  // right and bottom excluded
};

// What the server holds as one shape of a window, through a connection of our own.
class ShapeReader {
public:
    explicit ShapeReader(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {}
    ~ShapeReader() { xcb_disconnect(c_); }
    bool connected() const { return xcb_connection_has_error(c_) == 0; }

    std::vector<Box> read(unsigned long window, xcb_shape_kind_t kind) {
        std::vector<Box> boxes;
        xcb_shape_get_rectangles_reply_t* reply = xcb_shape_get_rectangles_reply(
            c_, xcb_shape_get_rectangles(c_, static_cast<xcb_window_t>(window), kind), nullptr);
        if (!reply) return boxes;
        const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply);
        for (int i = 0, n = xcb_shape_get_rectangles_rectangles_length(reply); i < n; ++i)
            boxes.push_back({r[i].x, r[i].y, r[i].x + r[i].width, r[i].y + r[i].height});
        std::free(reply);
        return boxes;
    }

private:
    xcb_connection_t* c_;
};

// Pixels in one set and not the other, over the extent of both; the first
// few are described in `where`.
long differingPixels(const std::vector<Box>& shape, const std::vector<Box>& expected, std::string& where) {
    Box all{0, 0, 1, 1};
    for (const auto* set : {&shape, &expected})
        for (const Box& b : *set)
            all = {std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
                   std::max(all.bottom, b.bottom)};
    const int w = all.right - all.left, h = all.bottom - all.top;
    // Bit 1: in the shape; bit 2: in the expected region. A pixel covered
    // twice by one set counts as a fault of that set.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    long doubled = 0;
    for (int bit : {1, 2}) {
        for (const Box& b : bit == 1 ? shape : expected)
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x) {
                    uint8_t& p = pixels[static_cast<size_t>(y - all.top) * w + (x - all.left)];
                    if (p & bit) ++doubled;
                    p |= bit;
                }
    }
    long wrong = doubled;
    std::ostringstream out;
    if (doubled) out << doubled << " pixels covered twice; ";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t p = pixels[static_cast<size_t>(y) * w + x];
            if (p == 0 || p == 3) continue;
            if (++wrong <= 5)
                out << "(" << x + all.left << "," << y + all.top << ") "
                    << (p == 1 ? "only in the shape; " : "only in the region; ");
        }
    where = out.str();
    return wrong;
}

// Where the window takes the mouse: its input shape within its bounding
// shape, as the server tests a pointer against both. A window without an
// input shape of its own reads back its whole rectangle as one.
std::vector<Box> effectiveInput(const std::vector<Box>& bounding, const std::vector<Box>& input) {
    Box all{0, 0, 1, 1};
    for (const Box& b : bounding)
        all = {std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
               std::max(all.bottom, b.bottom)};
    const int w = all.right - all.left, h = all.bottom - all.top;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    for (int bit : {1, 2})
        for (const Box& b : bit == 1 ? bounding : input)
            for (int y = std::max(b.top, all.top); y < std::min(b.bottom, all.bottom); ++y)
                for (int x = std::max(b.left, all.left); x < std::min(b.right, all.right); ++x)
                    pixels[static_cast<size_t>(y - all.top) * w + (x - all.left)] |= bit;
    std::vector<Box> both;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            if (pixels[static_cast<size_t>(y) * w + x] != 3) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < w && pixels[static_cast<size_t>(y) * w + x] == 3) ++x;
            both.push_back({from + all.left, y + all.top, x + all.left, y + all.top + 1});
        }
    return both;
}

std::vector<Box> boxesOf(const Region& region) {
    std::vector<Box> boxes;
    for (const Span& s : region.spans()) boxes.push_back({s.x0, s.y, s.x1, s.y + 1});
    return boxes;
}

class BigShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program_.start());
        ASSERT_TRUE(reader_.connected());
        for (unsigned long w : program_.probe.windowsNamed("TaskBar"))
            if (program_.probe.viewable(w)) taskbarTop_ = std::min(taskbarTop_, program_.probe.geometry(w).y);
    }

    // Waits until both shapes of the designer are `expected`; the mismatch, if any, is in `where`.
    long waitForShape(const std::vector<Box>& expected, std::string& where) {
        long wrong = 0;
        waitUntil(
            [&] {
                std::string input;
                const std::vector<Box> bounding = reader_.read(program_.window, XCB_SHAPE_SK_BOUNDING);
                wrong = differingPixels(bounding, expected, where);
                const long wrongInput = differingPixels(
                    effectiveInput(bounding, reader_.read(program_.window, XCB_SHAPE_SK_INPUT)), expected, input);
                if (wrongInput && !wrong) where = "input shape: " + input;
                wrong += wrongInput;
                return wrong == 0;
            },
            10s);
        return wrong;
    }

    // Screen pixels (above the taskbar) that do not show the designer inside
    // the region and the desktop outside it.
    long wrongOnScreen(const Screenshot& s, const Region& region) {
        long wrong = 0;
        for (int y = 0; y < std::min(s.height, taskbarTop_ - 2); ++y)
            for (int x = 0; x < s.width; ++x)
                wrong += region.contains(x, y) == (s.at(x, y) == XSession::kDesktopColor) ? 1 : 0;
        return wrong;
    }

    ProgramSession program_{session(), "bigshape"};
    ShapeReader reader_{session().display()};
    int taskbarTop_ = XSession::kHeight;
};

TEST_F(BigShapeTest, PreviewOfTenThousandFreehandVerticesShapesTheWindowExactlyToTheirRegion) {
    const std::vector<POINTAPI> walk = freehandWalk(kVertices);
    XInput& input = program_.input;
    input.key("f");
    input.move(walk.front().X - 1, walk.front().Y);
    input.down(1);
    // Every motion with the button down adds one vertex.
    constexpr size_t kBurst = 2500;
    for (size_t first = 0; first < walk.size(); first += kBurst) {
        std::vector<std::pair<int, int>> burst;
        for (size_t i = first; i < std::min(walk.size(), first + kBurst); ++i) burst.emplace_back(walk[i].X, walk[i].Y);
        input.moves(burst);
    }
    input.up(1);
    input.key("Return");  // closes the outline
    input.key("ctrl+c");

    // The program's own vertices, as the clipboard code gives them.
    std::vector<POINTAPI> vertices;
    CommandResult read;
    waitUntil(
        [&] {
            read = runCommand({"xclip", "-o", "-selection", "clipboard"}, 10s, session().environment());
            vertices = clipboardVertices(read.output);
            return static_cast<int>(vertices.size()) >= kVertices;
        },
        30s);
    ASSERT_EQ(vertices.size(), walk.size()) << "clipboard (exit " << read.exitCode << "): "
                                            << read.output.substr(0, 400) << "\n" << program_.log();
    EXPECT_TRUE(vertices == walk) << "the program's vertices are not the points the pointer went through";

    const Region region = Region::Polygon(vertices.data(), static_cast<int>(vertices.size()), FillMode::Alternate);
    ASSERT_GT(region.area(), 5000) << "too small a shape to test anything";
    ASSERT_GT(region.spans().size(), 1000u);

    input.key("Return");  // previews
    std::string where;
    EXPECT_EQ(waitForShape(boxesOf(region), where), 0) << where;
    EXPECT_TRUE(program_.waitFor([&](const Screenshot& s) { return wrongOnScreen(s, region) == 0; }, 10s))
        << wrongOnScreen(program_.last, region) << " screen pixels wrong "
        << keepScreenshot(program_.last, "bigshape-preview");

    input.key("Escape");
    EXPECT_EQ(waitForShape({{0, 0, program_.width(), program_.height()}}, where), 0) << where;
    EXPECT_TRUE(program_.waitFor([](const Screenshot& s) {
        return s.at(5, 300) != XSession::kDesktopColor && s.at(1018, 300) != XSession::kDesktopColor;
    })) << keepScreenshot(program_.last, "bigshape-back");
}

// Random corners anywhere on the canvas: a polygon crossing itself
// everywhere, with many short spans a row.
std::vector<POINTAPI> randomPolygon(int count) {
    std::mt19937 rng(20250101);
    std::uniform_int_distribution<int> x(40, 980), y(80, 700);
    std::vector<POINTAPI> points;
    for (int i = 0; i < count; ++i) points.push_back({x(rng), y(rng)});
    return points;
}

struct BigOutline {
    const char* name;
    std::vector<POINTAPI> (*make)(int);
    int vertices;
};

void PrintTo(const BigOutline& o, std::ostream* out) { *out << o.name; }

class ReopenedShapeTest : public BigShapeTest, public ::testing::WithParamInterface<BigOutline> {
protected:
    // The program is started with the form file instead.
    void SetUp() override { ASSERT_TRUE(reader_.connected()); }
};

// A form file of the outline named on the command line, then Enter: the
// server's shape is the outline's region, requests of any size notwithstanding.
TEST_P(ReopenedShapeTest, PreviewShapesTheWindowExactlyToTheRegion) {
    const BigOutline& outline = GetParam();
    const std::vector<POINTAPI> vertices = outline.make(outline.vertices);
    ShapeSnapshot shape;
    shape.DrawTool = 2;
    shape.Vertices = vertices;
    shape.CanvasTop = 29;
    shape.OffsetXText = "10";
    shape.OffsetYText = "10";
    framlet::testing::TempFolder folder("framlet-window-bigshape");
    const std::string file = folder.write("outline.frm", generateFormFile(shape).text());
    ASSERT_TRUE(program_.start({file}, [](const Screenshot& s) { return s.at(5, 300) != XSession::kDesktopColor; }));
    const Region region = Region::Polygon(vertices.data(), static_cast<int>(vertices.size()), FillMode::Alternate);
    std::printf("%s: %zu spans\n", outline.name, region.spans().size());

    program_.input.key("Return");
    std::string where;
    EXPECT_EQ(waitForShape(boxesOf(region), where), 0) << where << "\n" << program_.log();
    program_.input.key("Escape");
    EXPECT_EQ(waitForShape({{0, 0, program_.width(), program_.height()}}, where), 0) << where;
}

INSTANTIATE_TEST_SUITE_P(Outlines, ReopenedShapeTest,
                         ::testing::Values(BigOutline{"RandomPolygon2000", randomPolygon, 2000},
                                           BigOutline{"Walk10000", freehandWalk, 10000},
                                           BigOutline{"Walk100000", freehandWalk, 100000},
                                           BigOutline{"Walk1000000", freehandWalk, 1000000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every request fits the server's maximum length, and a shape request
// stays below the 65,535 words past which Xvfb 21.1 makes an empty shape.
TEST(RequestSizeTest, ShapesAndFlipsStayWithinWhatTheServerTakes) {
    const struct {
        size_t maximumWords, rectangles, points;
    } cases[] = {
        {4194303, 32000, 8192},  // BIG-REQUESTS
        {65535, 32000, 8192},
        {4096, 2045, 4092},  // the least a server may offer
        {8, 1, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(x11::rectanglesPerRequest(c.maximumWords), c.rectangles) << c.maximumWords;
        EXPECT_EQ(x11::pointsPerRequest(c.maximumWords), c.points) << c.maximumWords;
        EXPECT_LE(5 + 2 * x11::rectanglesPerRequest(c.maximumWords), std::min<size_t>(c.maximumWords, 65535));
        EXPECT_LE(4 + x11::pointsPerRequest(c.maximumWords), c.maximumWords);
    }
}

// A borderless window without a taskbar button, at pixels (x, y), w x h.
void makeBare(Form& form, const char* caption, int x, int y, int w, int h) {
    form.caption = caption;
    form.borderStyle = BorderStyle::None;
    form.showInTaskbar = false;
    form.Move(x * 15, y * 15, w * 15, h * 15);
}

// The shape belongs to the X window: Qt, knowing nothing of it, must not
// reset it when the window is resized, hidden and shown again.
TEST(ShapeLifetimeTest, TheShapeOutlastsResizingHidingAndShowing) {
    QtHost host;
    Form form(host, "Lasting");
    makeBare(form, "Lasting shape", 100, 100, 300, 200);
    const std::vector<POINTAPI> walk = freehandWalk(500);
    std::vector<POINTAPI> outline;
    for (const POINTAPI& p : walk) outline.push_back({(p.X - 350) / 2, (p.Y - 200) / 2});
    const Region region = Region::Polygon(outline.data(), static_cast<int>(outline.size()), FillMode::Alternate);
    ASSERT_GT(region.spans().size(), 50u);
    form.SetWindowRgn(region);
    form.Show();
    ShapeReader reader(session().display());
    XProbe probe(session().display());
    ASSERT_TRUE(waitWithQt([&] { return probe.viewableWindowNamed("Lasting shape") != 0; }, 10s));
    const unsigned long window = host.windowOf(form)->winId();
    const std::vector<Box> expected = boxesOf(region);
    auto shapeIsTheRegion = [&](const char* after) {
        pumpQtFor(200ms);
        const std::vector<Box> bounding = reader.read(window, XCB_SHAPE_SK_BOUNDING);
        std::string where;
        EXPECT_EQ(differingPixels(bounding, expected, where), 0) << after << ": " << where;
        EXPECT_EQ(differingPixels(effectiveInput(bounding, reader.read(window, XCB_SHAPE_SK_INPUT)), expected, where), 0)
            << after << ", the input: " << where;
    };
    shapeIsTheRegion("showing");
    form.Move(80 * 15, 90 * 15, 420 * 15, 330 * 15);
    ASSERT_TRUE(waitWithQt([&] { return probe.geometry(window).width == 420; }, 5s));
    shapeIsTheRegion("resizing");
    form.Hide();
    ASSERT_TRUE(waitWithQt([&] { return !probe.viewable(window); }, 5s));
    form.Show();
    ASSERT_TRUE(waitWithQt([&] { return probe.viewable(window); }, 10s));
    shapeIsTheRegion("hiding and showing");
    EXPECT_EQ(host.windowOf(form)->winId(), window);

    // No region: the whole window, at whatever size it has then.
    form.SetWindowRgn(std::nullopt);
    form.Move(80 * 15, 90 * 15, 450 * 15, 340 * 15);
    ASSERT_TRUE(waitWithQt([&] { return probe.geometry(window).width == 450; }, 5s));
    pumpQtFor(200ms);
    std::string where;
    EXPECT_EQ(differingPixels(reader.read(window, XCB_SHAPE_SK_BOUNDING), {{0, 0, 450, 340}}, where), 0) << where;
    EXPECT_EQ(differingPixels(effectiveInput({{0, 0, 450, 340}}, reader.read(window, XCB_SHAPE_SK_INPUT)),
                              {{0, 0, 450, 340}}, where),
              0)
        << where;
}

// Between big and small shapes and back, again and again, as previews and
// their ends do: the server must stay quick to answer, whatever each change
// uncovers.
TEST(BigShapeTransitionsTest, TheServerStaysResponsiveBetweenBigAndSmallShapes) {
    QtHost host;
    Form form(host, "Transitions");
    makeBare(form, "Shape transitions", 0, 0, 1024, 768);
    form.Show();
    XProbe probe(session().display());
    ASSERT_TRUE(waitWithQt([&] { return probe.viewableWindowNamed("Shape transitions") != 0; }, 10s));
    const std::vector<POINTAPI> polygon = randomPolygon(2000);
    const Region big = Region::Polygon(polygon.data(), static_cast<int>(polygon.size()), FillMode::Alternate);
    const Region small = Region::Ellipse(300, 200, 700, 600);
    struct Step {
        const char* name;
        std::optional<Region> region;
    };
    const Step steps[] = {{"big", big}, {"none", std::nullopt}, {"big again", big}, {"small", small},
                          {"big after small", big}, {"the whole window", Region::Rect(0, 0, 1024, 768)},
                          {"big once more", big}, {"none at the end", std::nullopt}};
    ShapeReader reader(session().display());
    const unsigned long window = host.windowOf(form)->winId();
    for (int round = 0; round < 3; ++round) {
        for (const Step& step : steps) {
            const auto start = std::chrono::steady_clock::now();
            form.SetWindowRgn(step.region);
            pumpQtFor(50ms);
            // One round trip through a connection of its own: it waits for
            // whatever the server still paints of our requests.
            (void)probe.geometry(window);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // A server painting what a shape change uncovered piece by piece
            // against the shape's pieces stays silent for many seconds.
            EXPECT_LT(seconds, 2.0) << "round " << round << ", " << step.name;
        }
    }
    // Whatever size the window manager left the window (above its taskbar).
    const WindowGeometry g = probe.geometry(window);
    std::string where;
    EXPECT_EQ(differingPixels(reader.read(window, XCB_SHAPE_SK_BOUNDING), {{0, 0, g.width, g.height}}, where), 0)
        << where;
}

}  // namespace
}  // namespace framlet::test
