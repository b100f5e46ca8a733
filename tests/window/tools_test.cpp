// The drawing tools in the real program with real X input: FreeHand strokes
// sent as bursts of motion, the Circle tool's ellipse as the preview's window
// shape, the Arc tool's option buttons, steps and spirals, and the arc options
// dialog. What a tool built is read back as another program reads it: the
// points that Ctrl+C puts on the X clipboard.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Outline.h"
#include "support/ScreenPixels.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

const char* const kOptionsTitle = "设置画圆弧方式";
// Below the toolbar row, with a margin: the canvas, white after a reset.
constexpr int kCanvasFrom = 40;
// The clipboard's numbers count from the picture's corner: the offset texts
// at their start values (10, 10) and, for y, the top of the drawing area.
constexpr int kOffsetX = 10, kOffsetY = 10, kCanvasTop = 29;

// Canvas that no case draws on and no arc button covers.
constexpr POINTAPI kFreeSpot{700, 650};

using Path = std::vector<std::pair<int, int>>;

std::vector<POINTAPI> pointsOf(const Path& path) {
    std::vector<POINTAPI> out;
    for (auto [x, y] : path) out.push_back({x, y});
    return out;
}

// The polygon of the clipboard text: the count it declares and its points in index order.
struct CopiedPolygon {
    int declared = -1;
    std::vector<POINTAPI> points;
    bool wellFormed = true;
};

CopiedPolygon parsePolygon(const std::string& text) {
    CopiedPolygon out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int index = 0, value = 0;
        char axis = 0;
        if (std::sscanf(line.c_str(), "Dim Points(%d) As POINTAPI", &out.declared) == 1) continue;
        if (std::sscanf(line.c_str(), "    Points(%d).%c =%d", &index, &axis, &value) != 3) continue;
        if (axis == 'X') {
            if (index != static_cast<int>(out.points.size())) out.wellFormed = false;
            out.points.push_back({value, 0});
        } else if (axis == 'Y' && index + 1 == static_cast<int>(out.points.size())) {
            out.points.back().Y = value;
        } else {
            out.wellFormed = false;
        }
    }
    return out;
}

std::string describe(const std::vector<POINTAPI>& points) {
    std::ostringstream s;
    s << points.size() << " points:";
    for (size_t i = 0; i < points.size() && i < 12; ++i) s << " (" << points[i].X << "," << points[i].Y << ")";
    if (points.size() > 12) s << " ... (" << points.back().X << "," << points.back().Y << ")";
    return s.str();
}

std::string readClipboard() {
    const CommandResult r = runCommand({"xclip", "-o", "-selection", "clipboard"}, 5s, session().environment());
    return r.exitCode == 0 ? r.output : std::string();
}

// Screen pixels of the arc's option buttons, from the point they are placed
// around: the two direction buttons side by side above it, "更多的设置" below.
struct ArcButtons {
    Rect clockwise, counterClockwise, more;
    Rect all() const { return {clockwise.left, clockwise.top, more.right, more.bottom}; }
};

ArcButtons arcButtonsAt(POINTAPI p) {
    return {{p.X - 35, p.Y - 18, p.X, p.Y + 17},
            {p.X, p.Y - 18, p.X + 35, p.Y + 17},
            {p.X - 35, p.Y + 17, p.X + 35, p.Y + 44}};
}

POINTAPI middleOf(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The smallest rectangle holding every pixel of `area` that is `which`.
Rect boundsOf(const Screenshot& s, const Rect& area, const std::function<bool(uint32_t)>& which) {
    Rect b{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (which(s.at(x, y)))
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1)};
    return b;
}

bool notWhite(uint32_t c) { return c != kWhite; }

Rect nonWhiteBounds(const Screenshot& s, const Rect& area) { return boundsOf(s, area, notWhite); }

bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.left << "," << r.right << ")x[" << r.top << "," << r.bottom << ")";
    return s.str();
}

// Around the buttons, with a margin and below the toolbar row: what is not
// white canvas there is exactly the three buttons.
Rect aroundButtons(POINTAPI p) {
    const Rect all = arcButtonsAt(p).all();
    return intersect({all.left - 12, all.top - 12, all.right + 12, all.bottom + 12},
                     {0, kCanvasFrom, XSession::kWidth, XSession::kHeight});
}

bool buttonsShownAt(const Screenshot& s, POINTAPI p) {
    const Rect area = aroundButtons(p);
    return nonWhiteBounds(s, area) == intersect(arcButtonsAt(p).all(), area);
}

// Where the buttons were, the canvas shows again: white but for what the
// tool drew beneath them (the centre's cross, the start point).
bool buttonsGoneFrom(const Screenshot& s, POINTAPI p, const std::vector<POINTAPI>& marks) {
    const Rect area = intersect(arcButtonsAt(p).all(), {0, kCanvasFrom, XSession::kWidth, XSession::kHeight});
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (s.at(x, y) == kWhite) continue;
            bool nearMark = false;
            for (const POINTAPI& m : marks) nearMark = nearMark || (std::abs(m.X - x) <= 4 && std::abs(m.Y - y) <= 4);
            if (!nearMark) return false;
        }
    return true;
}

// The hint that choosing a direction prints where the guide text begins.
bool arcHintShown(const Screenshot& s) { return countPixels(s, {100, 100, 700, 122}, isDark) >= 50; }

// The arc stepped out by the tool's rule, from a start press at whole pixels:
// the start point, then one point per move with the automatic step, until an
// inward spiral would reach nothing. `finished` tells that it stopped so.
struct Arc {
    std::vector<POINTAPI> points;
    bool finished = false;
};

Arc stepArc(POINTAPI centre, POINTAPI start, int direction, double radiusStep, int moves) {
    constexpr double kHalfTurn = 3.1415926;  // the literal of the rule, not pi
    const double dx = start.X - centre.X, dy = start.Y - centre.Y;
    double radius = std::floor(std::sqrt(dx * dx + dy * dy));
    if (radius == 0) radius = 1;
    const double t = dx / radius;
    double angle = t == 1 ? 0 : t == -1 ? kHalfTurn : std::atan(-t / std::sqrt(1 - t * t)) + 2 * std::atan(1.0);
    if (start.Y < centre.Y) angle = kHalfTurn - angle + kHalfTurn;
    Arc arc{{start}, false};
    for (int i = 0; i < moves; ++i) {
        if (radiusStep + radius <= 0) {
            arc.finished = true;
            break;
        }
        radius += radiusStep;
        angle += (direction == 1 ? 1 : -1) / std::sqrt(radius);
        arc.points.push_back({static_cast<int32_t>(std::floor(std::cos(angle) * radius) + centre.X),
                              static_cast<int32_t>(std::floor(std::sin(angle) * radius) + centre.Y)});
    }
    return arc;
}

// Pointer moves that go nowhere in particular, each to a pixel of its own.
Path wander(int n, POINTAPI from) {
    Path out;
    for (int i = 1; i <= n; ++i) out.push_back({from.X + 2 * i, from.Y + (i % 2) * 3});
    return out;
}

// One program for all cases, as a user keeps it open between drawings; a
// case starts from an empty shape. Closing the options dialog with OK leaves
// arc options behind that outlive every shape: the next case gets a fresh program.
class ToolsTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { program_.reset(); }

    void SetUp() override {
        if (!program_ || optionsChanged_ || program_->exitCode(0ms).has_value()) {
            program_.reset();
            optionsChanged_ = false;
            program_ = std::make_unique<ProgramSession>(session(), "tools");
            ASSERT_TRUE(program_->start());
        }
        // A dialog left open by a failed case goes first; then Esc ends a
        // preview (or discards an open shape), a right click takes away arc
        // buttons still up, and Ctrl+Z discards what is left.
        if (!program_->shownWindows(kOptionsTitle).empty()) {
            program_->input.key("Escape");
            waitUntil([&] { return program_->shownWindows(kOptionsTitle).empty(); }, 5s);
        }
        program_->input.key("Escape");
        program_->input.move(kFreeSpot.X, kFreeSpot.Y);
        program_->input.click(3);
        program_->input.key("ctrl+z");
        const Rect canvas{0, kCanvasFrom, XSession::kWidth, XSession::kHeight};
        ASSERT_TRUE(p().waitFor([&](const Screenshot& s) { return countPixels(s, canvas, notWhite) == 0; }))
            << "the canvas did not come back empty " << keepScreenshot(p().last, "tools-reset");
    }

    static ProgramSession& p() { return *program_; }

    // A left click on each point, apart in time so that none makes a double-click.
    static void clickEach(const std::vector<POINTAPI>& points) { p().clickEach(points); }

    // A press, the moves of `path` in one burst with the button held, a release.
    static void drag(int button, POINTAPI from, const Path& path) {
        p().input.move(from.X, from.Y);
        p().input.down(button);
        p().input.moves(path);
        p().input.up(button);
    }

    // Ctrl+C, then the clipboard as another program reads it, until it holds
    // the polygon `expected` (canvas pixels); says what it held otherwise.
    // Each caller's text differs from the one copied before, so an old text
    // left on the clipboard is never taken for the new one.
    static ::testing::AssertionResult copiedPolygonIs(const std::vector<POINTAPI>& expected, const std::string& name) {
        std::vector<POINTAPI> want;
        for (const POINTAPI& q : expected) want.push_back({q.X - kOffsetX, q.Y - kOffsetY - kCanvasTop});
        p().input.key("ctrl+c");
        std::string text;
        CopiedPolygon got;
        const bool same = waitUntil(
            [&] {
                text = readClipboard();
                got = parsePolygon(text);
                return got.wellFormed && got.declared == static_cast<int>(want.size()) && got.points == want;
            },
            5s);
        if (same) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        failure << "the clipboard declares " << got.declared << " points and holds " << describe(got.points)
                << (got.wellFormed ? "" : " (out of order)") << "\nexpected " << describe(want);
        for (size_t i = 0; i < std::min(got.points.size(), want.size()); ++i)
            if (!(got.points[i] == want[i])) {
                failure << "\nfirst difference at point " << i << ": (" << got.points[i].X << "," << got.points[i].Y
                        << ") for (" << want[i].X << "," << want[i].Y << ")";
                break;
            }
        if (text.empty()) failure << "\nthe clipboard is empty";
        return failure << " " << keepScreenshot(p().shot(), "tools-" + name);
    }

    // The arc tool from an empty shape: the centre clicked, then a click on
    // the start point, whose release brings the option buttons to `placed`.
    static ::testing::AssertionResult startArc(POINTAPI centre, POINTAPI start, POINTAPI placed,
                                               const std::string& name) {
        p().input.key("a");
        std::this_thread::sleep_for(300ms);
        clickEach({centre, start});
        if (p().waitFor([&](const Screenshot& s) { return buttonsShownAt(s, placed); }))
            return ::testing::AssertionSuccess();
        const Rect area = aroundButtons(placed);
        return ::testing::AssertionFailure()
               << "the option buttons are not at " << describe(intersect(arcButtonsAt(placed).all(), area))
               << "; what is not canvas there spans " << describe(nonWhiteBounds(p().last, area)) << " "
               << keepScreenshot(p().last, "tools-" + name);
    }

    static inline std::unique_ptr<ProgramSession> program_;
    static inline bool optionsChanged_ = false;
};

// Every reported move with the left button held adds one vertex: 200 moves
// in one burst are 200 vertices, none lost to merging and none added by the
// press or the release.
TEST_F(ToolsTest, FreeHandAddsOneVertexPerMoveAndARightClickTakesBackTheLastStroke) {
    p().input.key("f");
    Path first;
    for (int i = 1; i <= 200; ++i)
        first.push_back({150 + 2 * i, 450 + static_cast<int>(std::lround(60 * std::sin(i / 30.0)))});
    drag(1, {150, 450}, first);
    const std::vector<POINTAPI> firstPoints = pointsOf(first);
    const auto strokeShows = [&](const Screenshot& s, const Path& path) {
        for (auto [x, y] : path)
            if (!blackNear(s, x, y)) return false;
        return true;
    };
    ASSERT_TRUE(p().waitFor([&](const Screenshot& s) { return strokeShows(s, first); }))
        << "the stroke is not drawn along the path " << keepScreenshot(p().last, "tools-freehand-stroke");
    // Nothing else: no segment from the press point or from an old pen position.
    const auto strays = [&](const Screenshot& s, const std::vector<POINTAPI>& chain) {
        int n = 0;
        for (int y = kCanvasFrom; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                if (s.at(x, y) == kWhite) continue;
                double nearest = 1e9;
                for (size_t i = 0; i + 1 < chain.size(); ++i)
                    nearest = std::min(nearest, distanceToSegment(x + 0.5, y + 0.5, chain[i], chain[i + 1]));
                if (nearest > 2) ++n;
            }
        return n;
    };
    EXPECT_EQ(strays(p().last, firstPoints), 0) << keepScreenshot(p().last, "tools-freehand-strays");

    // A second stroke continues the chain from the end of the first.
    std::this_thread::sleep_for(600ms);
    Path second;
    for (int i = 1; i <= 60; ++i) second.push_back({600 + 3 * i, 640 - i});
    drag(1, {600, 640}, second);
    std::vector<POINTAPI> both = firstPoints;
    for (auto [x, y] : second) both.push_back({x, y});
    const POINTAPI join[] = {firstPoints.back(), both[200]};
    EXPECT_TRUE(p().waitFor([&](const Screenshot& s) {
        return strokeShows(s, second) && blackNear(s, (join[0].X + join[1].X) / 2.0, (join[0].Y + join[1].Y) / 2.0);
    })) << "the second stroke or its joining segment is missing " << keepScreenshot(p().last, "tools-freehand-second");
    EXPECT_TRUE(copiedPolygonIs(both, "freehand-both"));

    // A right click takes the second stroke back; Enter closes the first alone.
    std::this_thread::sleep_for(600ms);
    p().input.click(3);
    EXPECT_TRUE(p().waitFor([&](const Screenshot& s) {
        for (auto [x, y] : second)
            if (!whiteAround(s, x, y)) return false;
        return strokeShows(s, first);
    })) << "the second stroke did not go " << keepScreenshot(p().last, "tools-freehand-undo");
    p().input.key("Return");
    const POINTAPI a = firstPoints.front(), b = firstPoints.back();
    EXPECT_TRUE(p().waitFor([&](const Screenshot& s) { return blackNear(s, (a.X + b.X) / 2.0, (a.Y + b.Y) / 2.0); }))
        << "the closing edge is missing " << keepScreenshot(p().last, "tools-freehand-closed");
    EXPECT_TRUE(copiedPolygonIs(firstPoints, "freehand-closed"));
}

// The ellipse is centred on the first click with a corner of its bounding
// box at the second; a second click 10 pixels across from the centre is too
// narrow and completes nothing.
TEST_F(ToolsTest, CircleClicksMakeTheEllipseThatThePreviewCutsTheWindowTo) {
    const POINTAPI centre{500, 400}, tooNarrow{510, 450}, corner{600, 460};
    p().input.key("e");
    std::this_thread::sleep_for(300ms);
    clickEach({centre, tooNarrow});
    p().input.moves({{560, 430}, {corner.X, corner.Y}});
    clickEach({corner});
    ASSERT_TRUE(p().waitFor([&](const Screenshot& s) {
        return blackNear(s, 400, 400) && blackNear(s, 600, 400) && blackNear(s, 500, 340) && blackNear(s, 500, 460);
    })) << "no ellipse through the corner " << keepScreenshot(p().last, "tools-circle-drawn");

    int taskbarTop = XSession::kHeight;
    for (unsigned long w : p().probe.windowsNamed("TaskBar"))
        if (p().probe.viewable(w)) taskbarTop = std::min(taskbarTop, p().probe.geometry(w).y);
    const int shownTo = taskbarTop - 2;
    // Sampled pixels clear of the outline: the designer inside, the desktop outside.
    const auto wrongPixels = [&](const Screenshot& s) {
        int wrong = 0;
        for (int y = 0; y < shownTo; y += 4)
            for (int x = 0; x < s.width; x += 4) {
                const double d = std::hypot((x + 0.5 - centre.X) / 100.0, (y + 0.5 - centre.Y) / 60.0);
                if (d > 0.95 && d < 1.05) continue;
                if ((s.at(x, y) == XSession::kDesktopColor) != (d > 1)) ++wrong;
            }
        return wrong;
    };
    p().input.key("Return");
    EXPECT_TRUE(p().waitFor([&](const Screenshot& s) { return wrongPixels(s) == 0; }))
        << wrongPixels(p().last) << " sampled pixels wrong " << keepScreenshot(p().last, "tools-circle-preview");
    // Every pixel of the designer left on screen lies in the box from (400, 340)
    // up to, not including, (600, 460), and it fills that box to its edges.
    const Rect shown = boundsOf(p().last, {0, 0, XSession::kWidth, shownTo},
                                [](uint32_t c) { return c != XSession::kDesktopColor; });
    EXPECT_GE(shown.left, 400) << describe(shown);
    EXPECT_GE(shown.top, 340) << describe(shown);
    EXPECT_LE(shown.right, 600) << describe(shown);
    EXPECT_LE(shown.bottom, 460) << describe(shown);
    EXPECT_LE(shown.left, 401) << describe(shown);
    EXPECT_LE(shown.top, 341) << describe(shown);
    EXPECT_GE(shown.right, 599) << describe(shown);
    EXPECT_GE(shown.bottom, 459) << describe(shown);

    p().input.key("Escape");
    EXPECT_TRUE(p().waitFor([](const Screenshot& s) { return s.at(5, 300) == kWhite && s.at(1000, 700) == kWhite; }))
        << "Esc did not end the preview " << keepScreenshot(p().last, "tools-circle-back");
    // The copied region is the same box, counted from the picture's corner.
    p().input.key("ctrl+c");
    const std::string line = "SetWindowRgn Me.hWnd, CreateEllipticRgn(390,301,590,421), True\r\n";
    std::string text;
    EXPECT_TRUE(waitUntil([&] { return (text = readClipboard()).find(line) != std::string::npos; }, 5s)) << text;
}

// Released near an edge of the screen, the start press brings the buttons
// up where they stay whole on the canvas: the point they gather round is
// kept at least 35 pixels from the left and right, 20 below the top of the
// drawing area and 18 + 29 above the bottom.
TEST_F(ToolsTest, ArcOptionButtonsStayOnTheScreenNearItsEdges) {
    struct Case {
        const char* where;
        POINTAPI centre, start, placed;
    };
    const Case cases[] = {
        {"right", {500, 400}, {1015, 400}, {989, 400}},
        {"bottom-left", {300, 500}, {12, 760}, {35, 721}},
        {"top", {600, 300}, {600, 40}, {600, 49}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_TRUE(startArc(c.centre, c.start, c.placed, std::string("arc-edge-") + c.where));
        // A right press on the canvas takes the start point back and the buttons away.
        p().input.move(kFreeSpot.X, kFreeSpot.Y);
        p().input.click(3);
        EXPECT_TRUE(p().waitFor([&](const Screenshot& s) { return buttonsGoneFrom(s, c.placed, {}); }))
            << "the buttons stayed " << keepScreenshot(p().last, std::string("tools-arc-edge-undo-") + c.where);
        p().input.key("ctrl+z");
    }
}

// Each move with a button held is one step along the circle, wherever the
// pointer goes; closing counts the pending last point. The clockwise button
// makes the angle grow (downwards from the right on screen), the other one
// makes it shrink.
TEST_F(ToolsTest, ArcStepsOncePerMoveAlongTheCircleInTheChosenDirection) {
    struct Case {
        const char* button;
        int direction;
    };
    for (const Case& c : {Case{"clockwise", 1}, Case{"counter-clockwise", 2}}) {
        SCOPED_TRACE(c.button);
        const std::string name = std::string("arc-") + c.button;
        p().input.key("ctrl+z");
        std::this_thread::sleep_for(300ms);
        // 150 pixels up and to the left of the centre: the angle starts in
        // the upper half turn.
        const POINTAPI centre{500, 400}, start{380, 310};
        ASSERT_TRUE(startArc(centre, start, start, name + "-buttons"));
        // Moves before a direction is chosen add nothing; the pointer
        // stays clear of the buttons.
        drag(1, {300, 650}, wander(5, {300, 650}));
        std::this_thread::sleep_for(600ms);
        const ArcButtons buttons = arcButtonsAt(start);
        p().clickAt(middleOf(c.direction == 1 ? buttons.clockwise : buttons.counterClockwise));
        ASSERT_TRUE(p().waitFor([&](const Screenshot& s) {
            return arcHintShown(s) && buttonsGoneFrom(s, start, {start});
        }))
            << "no hint, or the buttons stayed " << keepScreenshot(p().last, "tools-" + name + "-chosen");
        std::this_thread::sleep_for(600ms);

        constexpr int kMoves = 40;
        drag(1, {300, 700}, wander(kMoves, {300, 700}));
        const Arc arc = stepArc(centre, start, c.direction, 0, kMoves);
        ASSERT_EQ(arc.points.size(), kMoves + 1u);
        EXPECT_TRUE(p().waitFor([&](const Screenshot& s) {
            for (const POINTAPI& q : arc.points)
                if (!blackNear(s, q.X, q.Y)) return false;
            return true;
        })) << "the arc is not drawn through its points " << describe(arc.points) << " "
            << keepScreenshot(p().last, "tools-" + name + "-drawn");
        p().input.key("Return");
        EXPECT_TRUE(copiedPolygonIs(arc.points, name + "-closed"));
    }
}

// "更多的设置" opens the options dialog over the designer. Cancelled, it
// leaves the buttons up and no direction chosen; confirmed with an inward
// spiral of 5 pixels from a radius of 12, two steps at radii 7 and 2 follow
// and the next move ends the arc without a point.
TEST_F(ToolsTest, ArcOptionsDialogCancelsWithoutADirectionAndConfirmsAnInwardSpiral) {
    const POINTAPI centre{500, 400}, start{512, 400};
    ASSERT_TRUE(startArc(centre, start, start, "options-buttons"));
    const ArcButtons buttons = arcButtonsAt(start);

    // The dialog, its client area centred on the screen; controls in pixels of it.
    struct Opened {
        unsigned long window = 0;
        WindowGeometry at;
    };
    const auto openDialog = [&](const char* how) {
        SCOPED_TRACE(how);
        std::this_thread::sleep_for(600ms);
        p().clickAt(middleOf(buttons.more));
        Opened d;
        d.window = p().focusedWindow(kOptionsTitle);
        EXPECT_NE(d.window, 0u) << "no dialog " << keepScreenshot(p().shot(), "tools-options-none") << "\n"
                                << p().log();
        if (d.window) d.at = p().probe.geometry(d.window);
        std::this_thread::sleep_for(300ms);
        return d;
    };
    const auto clickIn = [&](const Opened& d, int x, int y) {
        p().clickAt({d.at.x + x, d.at.y + y});
        std::this_thread::sleep_for(300ms);
    };
    const auto closes = [&] { return waitUntil([&] { return p().shownWindows(kOptionsTitle).empty(); }, 5s); };
    const auto buttonsStay = [&](const char* how) {
        // Long enough for a key that also reached the designer to have acted.
        std::this_thread::sleep_for(800ms);
        const Screenshot s = p().shot();
        EXPECT_TRUE(buttonsShownAt(s, start)) << how << " " << keepScreenshot(s, "tools-options-cancelled");
        EXPECT_FALSE(arcHintShown(s)) << how << " printed the hint";
    };

    {
        const Opened d = openDialog("for Esc");
        ASSERT_NE(d.window, 0u);
        EXPECT_EQ(d.at.width, 200);
        EXPECT_EQ(d.at.height, 217);
        EXPECT_NEAR(d.at.x + d.at.width / 2, XSession::kWidth / 2, 2);
        EXPECT_NEAR(d.at.y + d.at.height / 2, XSession::kHeight / 2, 30);  // the frame's caption shifts it
        p().input.key("Escape");
        ASSERT_TRUE(closes()) << keepScreenshot(p().shot(), "tools-options-esc");
        buttonsStay("Esc");
    }
    {
        const Opened d = openDialog("for Cancel");
        ASSERT_NE(d.window, 0u);
        clickIn(d, 160, 64);  // "取 消"
        ASSERT_TRUE(closes()) << keepScreenshot(p().shot(), "tools-options-cancel");
        buttonsStay("Cancel");
    }
    // Still no direction: moves with the button held add nothing to the
    // start point, which is pending and not yet counted.
    std::this_thread::sleep_for(600ms);
    drag(1, {700, 600}, wander(10, {700, 600}));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(copiedPolygonIs({}, "options-no-direction"));

    {
        const Opened d = openDialog("for OK");
        ASSERT_NE(d.window, 0u);
        clickIn(d, 30, 168);   // "向内旋转"
        clickIn(d, 110, 177);  // the step's field, enabled by it
        p().input.key("ctrl+a");
        p().input.run({"type", "--delay", "40", "5"});
        std::this_thread::sleep_for(200ms);
        optionsChanged_ = true;
        clickIn(d, 160, 24);  // "确 定"
        ASSERT_TRUE(closes()) << keepScreenshot(p().shot(), "tools-options-ok");
    }
    EXPECT_TRUE(p().waitFor([&](const Screenshot& s) {
        return arcHintShown(s) && buttonsGoneFrom(s, start, {centre, start});
    }))
        << "no hint, or the buttons stayed " << keepScreenshot(p().last, "tools-options-confirmed");

    std::this_thread::sleep_for(600ms);
    drag(1, {700, 600}, wander(5, {700, 600}));
    const Arc spiral = stepArc(centre, start, 1, -5, 5);
    ASSERT_TRUE(spiral.finished);
    ASSERT_EQ(spiral.points.size(), 3u);
    EXPECT_TRUE(copiedPolygonIs(spiral.points, "options-spiral"));
}

}  // namespace
}  // namespace framlet::test
