// The help window and the demo on screens of 1024 x 768, 800 x 600 and
// 640 x 480 pixels, over the coloured desktop and read with one GetImage of
// the root each: the demo stands and walks where it is placed, also where
// its window reaches past the screen's edge, and shows nothing but its
// footprint; the help window shows its outline and nothing around it, its
// viewport's whole border with the scroll bars flush inside it, and its
// credit labels underlined inside the labels; and the toolbar pictures show
// each control with the designer's own pixels, whichever row holds it, with
// every callout's leader ending on its control.
//
// The taskbar lies along the top here, so that it hides nothing of the
// help window's lower part.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "designer/Form1Layout.h"
#include "designer/MainToolbarButtons.h"
#include "help/Footprints.h"
#include "help/HelpWindow.h"
#include "help/HelpWindowLayout.h"
#include "platform/ControlTable.h"
#include "platform/Region.h"
#include "platform/controls/Toolbar.h"
#include "support/HelpPlaces.h"
#include "support/ScreenPixels.h"
#include "support/ShapeReader.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

// The help window and the demo stand at the same pixels on every screen.

// The viewport Picture1: (0, 1200) twips, 6015 x 6135, a 2-pixel border;
// inside it VScroll1 at (5700, 0), 255 x 5835 and HScroll1 at (0, 5820),
// 5955 x 255 twips.
constexpr int kViewportTop = 80, kViewportWidth = 401, kViewportHeight = 409, kBorder = 2;
constexpr int kVScrollLeft = 380, kVScrollHeight = 389, kHScrollTop = 388, kHScrollWidth = 397, kScrollThickness = 17;
// The help page's client area on screen as Load leaves it: the page at
// (-30, -30) twips in the viewport's client area, its own border outside.
POINTAPI pageToScreen(int x, int y) { return clientToScreen(kBorder + x, kViewportTop + kBorder + y); }

// The credit labels: (120, 7380) 2175 x 375 and (3720, 7380) 2295 x 375
// twips, in &H00FF8080&.
struct LabelPlace {
    const char* name;
    int left, top, width, height;
};
constexpr LabelPlace kCredits[] = {{"Label24", 8, 492, 145, 25}, {"Label25", 248, 492, 153, 25}};
constexpr uint32_t kCreditColor = 0x8080FF;

// Where the pointer rests on every screen: on the designer's canvas, and
// then beside the help window and below the footprints.
constexpr POINTAPI kPointerAway{600, 460};

constexpr int kToolbarHeight = 35;  // 525 twips
constexpr int kPictureTop = 1;      // the toolbar rows the pictures begin with

Region outline(const POINTAPI* points, int count) { return Region::Polygon(points, count, FillMode::Alternate); }

struct Size {
    int width, height;
};
std::string nameOf(const ::testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// A rectangle of the designer's screen that one control occupies.
struct ControlBlock {
    std::string what;
    int left, top, width;
    int toolbarTop;  // the row's top on screen
};

// What the help page calls each control, and where the designer shows it on
// a screen `width` pixels wide: buttons by index, hosted controls from the
// designed tables (a first row and, below 800 pixels, a second one).
class DesignerToolbars {
public:
    explicit DesignerToolbars(int width) : narrow_(width < 800) {
        addButtons(first_, Form1Layout::toolbar1Buttons());
        addButtons(second_, Form1Layout::toolbar2Buttons());
        if (narrow_)
            for (int i : {MainButton::Color, MainButton::Help, MainButton::Exit}) first_.Buttons(i).setVisible(false);
        for (const ControlSpec& s : Form1Layout::controls()) specs_[s.name] = s;
    }

    ControlBlock button(const std::string& what, int index) const {
        return {what, first_.buttonLeft(index), 0, first_.buttonWidth(index), 0};
    }
    ControlBlock movable(const std::string& what, int first, int second) const {
        if (!narrow_) return button(what, first);
        return {what, second_.buttonLeft(second), 0, second_.buttonWidth(second), kToolbarHeight};
    }
    // From the left of one hosted control to the right of another.
    ControlBlock hosted(const std::string& what, const std::string& from, const std::string& to) const {
        const ControlSpec& a = specs_.at(from);
        const ControlSpec& b = specs_.at(to);
        const int left = a.left / 15, right = (b.left + b.width) / 15;
        return {what, left, 0, right - left, a.container == "Toolbar2" ? kToolbarHeight : 0};
    }
    ControlBlock readout() const {
        return narrow_ ? hosted("the pointer readout", "Picture5", "Picture5")
                       : hosted("the pointer readout", "Picture4", "Picture4");
    }

private:
    bool narrow_;
    Toolbar first_{"Toolbar1"}, second_{"Toolbar2"};
    std::map<std::string, ControlSpec> specs_;
};

// A callout's leader, where it meets its picture, and the control it names.
struct Callout {
    const char* leader;
    ControlBlock control;
};

class HelpScreensTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        const Size s = GetParam();
        x_ = std::make_unique<XSession>(s.width, s.height, true);
        program_ = std::make_unique<ProgramSession>(*x_, "helpscreens");
        reader_ = std::make_unique<ShapeReader>(x_->display());
        ASSERT_TRUE(reader_->ready()) << "no X Shape extension or libXext";
        ASSERT_TRUE(program_->start());
        program_->input.move(kPointerAway.X, kPointerAway.Y);
        std::this_thread::sleep_for(400ms);
        designer_ = program_->shot();
        program_->input.key("F1");
        ASSERT_TRUE(waitUntil(
            [&] {
                help_ = program_->probe.viewableWindowNamed(kHelpTitle);
                demo_ = program_->probe.viewableWindowNamed(kDemoName);
                return help_ && demo_;
            },
            10s))
            << keepScreenshot(program_->shot(), "helpscreens-open") << "\n" << program_->log();
        // The title bar is drawn once the window has painted.
        const POINTAPI titleBar{kHelpCorner.X + 200, kHelpCorner.Y + 10};
        ASSERT_TRUE(waitUntil([&] { return program_->shot().at(titleBar.X, titleBar.Y) != XSession::kDesktopColor; }, 5s));
        std::this_thread::sleep_for(300ms);
    }
    void TearDown() override {
        if (program_) program_->stop();
        reader_.reset();
        program_.reset();
        x_.reset();
    }

    int width() const { return GetParam().width; }
    int height() const { return GetParam().height; }
    bool onScreen(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
    std::string kept(const Screenshot& s, const std::string& what) const {
        return keepScreenshot(s, "helpscreens-" + what + "-" + std::to_string(width()));
    }

    std::unique_ptr<XSession> x_;
    std::unique_ptr<ProgramSession> program_;
    std::unique_ptr<ShapeReader> reader_;
    Screenshot designer_;
    unsigned long help_ = 0, demo_ = 0;
};

TEST_P(HelpScreensTest, TheDemoWalksWhereItIsPlacedAndShowsOnlyItsFootprint) {
    const Region left = outline(kLeftFootprint.data(), kLeftFootprintPoints);
    const Region right = outline(kRightFootprint.data(), kRightFootprintPoints);
    std::set<int> seenY, badY;
    int badPlace = 0, badShape = 0, looks = 0;
    bool sawRight = false;
    waitUntil(
        [&] {
            const WindowLook l = reader_->look(demo_);
            ++looks;
            const int dy = l.geometry.y - kDemoCorner.Y;
            if (dy < 0 || dy > kDemoSteps * kDemoStep || dy % kDemoStep != 0)
                badY.insert(l.geometry.y);
            else
                seenY.insert(l.geometry.y);
            if (l.geometry.x != kDemoCorner.X || l.geometry.width != kDemoWidth || l.geometry.height != kDemoHeight)
                ++badPlace;
            if (!(l.shape == left) && !(l.shape == right)) ++badShape;
            sawRight |= l.shape == right;
            return seenY.size() == kDemoSteps + 1 && sawRight;
        },
        5s);
    EXPECT_EQ(seenY.size(), size_t(kDemoSteps + 1)) << "the demo stood at " << seenY.size() << " of its six places";
    EXPECT_TRUE(badY.empty()) << "at y " << (badY.empty() ? 0 : *badY.begin());
    EXPECT_EQ(badPlace, 0) << "of " << looks << " looks, the demo was moved sideways or resized";
    EXPECT_EQ(badShape, 0) << "looks that found neither footprint";
    EXPECT_TRUE(sawRight) << "the right foot never showed";

    // One look under a server grab: in the window's rectangle the footprint
    // in the menu-text black and around it the desktop, where it is on
    // screen; the left foot, which stays on every screen.
    // The demo raises itself on every step: a look taken just as the window
    // manager raised the help window over it is taken again.
    Screenshot s;
    WindowLook l;
    int wrongInside = 0, wrongOutside = 0, inside = 0;
    const auto countPixels = [&] {
        wrongInside = wrongOutside = inside = 0;
        for (int y = 0; y < l.geometry.height; ++y)
            for (int x = 0; x < l.geometry.width; ++x) {
                const int sx = l.geometry.x + x, sy = l.geometry.y + y;
                if (!onScreen(sx, sy)) continue;
                const uint32_t p = s.at(sx, sy);
                if (l.shape.contains(x, y)) {
                    ++inside;
                    wrongInside += p != kBlack;
                } else {
                    wrongOutside += p != XSession::kDesktopColor;
                }
            }
        return inside > 1000 && wrongInside == 0 && wrongOutside == 0;
    };
    EXPECT_TRUE(waitUntil([&] { return (l = reader_->look(demo_, &s)).shape == left && countPixels(); }, 3s));
    EXPECT_GT(inside, 1000) << "no footprint on screen " << kept(s, "demo");
    EXPECT_EQ(wrongInside, 0) << kept(s, "demo");
    EXPECT_EQ(wrongOutside, 0) << kept(s, "demo");
}

TEST_P(HelpScreensTest, TheHelpWindowShowsItsOutlineTheViewportsBorderAndTheUnderlines) {
    const WindowGeometry g = program_->probe.geometry(help_);
    EXPECT_EQ(g.x, kHelpCorner.X);
    EXPECT_EQ(g.y, kHelpCorner.Y);
    const Screenshot s = program_->shot();
    const std::string shot = kept(s, "help");

    // The outline's pixels are the window's, the rest of its rectangle
    // (left of the demo's) the desktop.
    const Region shape = outline(HelpWindow::HelpOutline.data(), static_cast<int>(HelpWindow::HelpOutline.size()));
    int wrongInside = 0, wrongOutside = 0;
    for (int y = 0; y < kHelpHeight; ++y)
        for (int x = 0; x < kDemoCorner.X - kHelpCorner.X; ++x) {
            const int sx = kHelpCorner.X + x, sy = kHelpCorner.Y + y;
            if (!onScreen(sx, sy)) continue;
            const bool desktop = s.at(sx, sy) == XSession::kDesktopColor;
            if (shape.contains(x, y))
                wrongInside += desktop;
            else
                wrongOutside += !desktop;
        }
    EXPECT_EQ(wrongInside, 0) << "desktop inside the outline " << shot;
    EXPECT_EQ(wrongOutside, 0) << "the window outside the outline " << shot;

    // Both rings of the viewport's border, each of one colour all round.
    const POINTAPI v = clientToScreen(0, kViewportTop);
    std::optional<uint32_t> ringColour[kBorder];
    int ringBreaks[kBorder] = {0, 0};
    for (int ring = 0; ring < kBorder; ++ring) {
        const int l = v.X + ring, t = v.Y + ring, r = v.X + kViewportWidth - 1 - ring, b = v.Y + kViewportHeight - 1 - ring;
        auto visit = [&](int x, int y) {
            if (!onScreen(x, y)) return;
            if (!ringColour[ring]) ringColour[ring] = s.at(x, y);
            ringBreaks[ring] += s.at(x, y) != *ringColour[ring];
        };
        for (int x = l; x <= r; ++x) {
            visit(x, t);
            visit(x, b);
        }
        for (int y = t + 1; y < b; ++y) {
            visit(l, y);
            visit(r, y);
        }
        EXPECT_EQ(ringBreaks[ring], 0) << "ring " << ring << " of the viewport's border is covered " << shot;
    }
    // Right inside the border the scroll bars' own edges: one colour along
    // each bar's track (past its arrow and its thumb, which stands at the
    // start), not the border's, with nothing between.
    const POINTAPI inner = pageToScreen(0, 0);
    auto edgeColours = [&](bool vertical) {
        std::set<uint32_t> colours;
        for (int i = 3 * kScrollThickness; i < (vertical ? kVScrollHeight : kVScrollLeft) - 2 * kScrollThickness; ++i) {
            const int x = vertical ? inner.X + kVScrollLeft + kScrollThickness - 1 : inner.X + i;
            const int y = vertical ? inner.Y + i : inner.Y + kHScrollTop + kScrollThickness - 1;
            if (onScreen(x, y)) colours.insert(s.at(x, y));
        }
        return colours;
    };
    ASSERT_EQ(kVScrollLeft + kScrollThickness, kViewportWidth - 2 * kBorder);
    ASSERT_EQ(kHScrollTop + kScrollThickness, kViewportHeight - 2 * kBorder);
    ASSERT_EQ(kHScrollWidth, kViewportWidth - 2 * kBorder);
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "VScroll1" : "HScroll1");
        const std::set<uint32_t> edge = edgeColours(vertical);
        if (edge.empty()) continue;  // below the screen's edge
        EXPECT_EQ(edge.size(), 1u) << "the column or row inside the border is not the bar's edge " << shot;
        EXPECT_FALSE(edge.count(*ringColour[1])) << "the border's colour inside the border " << shot;
        EXPECT_FALSE(edge.count(*ringColour[0])) << shot;
    }

    // The credit labels' underline: a row inside each label that the credit
    // colour fills from the text's first column to its last.
    for (const LabelPlace& label : kCredits) {
        SCOPED_TRACE(label.name);
        const POINTAPI at = clientToScreen(label.left, label.top);
        if (!onScreen(at.X, at.Y + label.height - 1)) continue;  // below the screen's edge
        int first = label.width, last = -1;
        for (int y = 0; y < label.height; ++y)
            for (int x = 0; x < label.width; ++x)
                if (s.at(at.X + x, at.Y + y) == kCreditColor) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        ASSERT_GT(last - first, 30) << "no credit text " << shot;
        std::vector<int> underlineRows;
        for (int y = 0; y < label.height; ++y) {
            int filled = 0;
            for (int x = first; x <= last; ++x) filled += s.at(at.X + x, at.Y + y) == kCreditColor;
            if (filled >= (last - first + 1) * 95 / 100) underlineRows.push_back(y);
        }
        ASSERT_FALSE(underlineRows.empty()) << "no underline inside the label " << shot;
        EXPECT_GE(underlineRows.front(), label.height / 2) << shot;
        // Below the row, nothing of the text: the underline is the last of it.
        for (int y = underlineRows.back() + 1; y < label.height; ++y)
            for (int x = first; x <= last; ++x) EXPECT_NE(s.at(at.X + x, at.Y + y), kCreditColor) << "row " << y;
    }
}

// The pixels of `block` on the designer's screen, cut to its columns that
// differ from the toolbar's face, as `rows` rows from the picture's first.
struct Ink {
    int left = 0, width = 0;  // screen columns of the designer
    int top = 0, rows = 0;
};
Ink inkOf(const Screenshot& designer, const ControlBlock& c, int rows) {
    const uint32_t face = designer.at(0, c.toolbarTop + kToolbarHeight - 1);
    const int top = c.toolbarTop + kPictureTop;
    int first = -1, last = -1;
    for (int x = c.left; x < c.left + c.width; ++x)
        for (int y = top; y < top + rows; ++y)
            if (designer.at(x, y) != face) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    if (first < 0) return {c.left, c.width, top, rows};
    return {first, last - first + 1, top, rows};
}

TEST_P(HelpScreensTest, EveryLeaderEndsOnItsControlShownWithTheDesignersOwnPixels) {
    const DesignerToolbars bars(width());
    struct OnPage {
        HelpWindowLayout::PicturePlace place;
        std::vector<Callout> callouts;
    };
    const OnPage pictures[] = {
        {HelpWindowLayout::kLeftToolbarPicture,
         {{"Line3", bars.button("Open", MainButton::Open)},
          {"Line4", bars.hosted("装入图片", "Check1", "Check1")},
          {"Line5", bars.button("Preview", MainButton::Preview)},
          {"Line6", bars.button("Copy", MainButton::Copy)},
          {"Line7", bars.button("Build", MainButton::Build)},
          {"Line8", bars.hosted("the Y offset", "Picture2", "UpDown1")},
          {"Line9", bars.hosted("the X offset", "Picture3", "UpDown2")},
          {"Line10", bars.hosted("加入网格", "Check2", "Check2")}}},
        {HelpWindowLayout::kRightToolbarPicture,
         {{"Line11", bars.button("Line", MainButton::Line)},
          {"Line12", bars.button("Arc", MainButton::Arc)},
          {"Line13", bars.button("Circle", MainButton::Circle)},
          {"Line14", bars.button("Right", MainButton::Right)},
          {"Line17", bars.button("Wrong", MainButton::Wrong)},
          {"Line18", bars.movable("Color", MainButton::Color, 2)},
          {"Line19", bars.movable("Help", MainButton::Help, 4)},
          {"Line20", bars.readout()},
          {"Line21", bars.movable("Exit", MainButton::Exit, 6)}}},
    };
    const Screenshot s = program_->shot();
    const std::string shot = kept(s, "pictures");
    const std::string designerShot = kept(designer_, "designer");
    // Where a leader line crosses a picture, its pixels are the line's.
    auto onLeader = [&](int pageX, int pageY) {
        for (const HelpWindowLayout::Leader& l : HelpWindowLayout::leaders()) {
            const double y1 = l.y1 / 15.0, y2 = l.y2 / 15.0;
            if (pageY < std::min(y1, y2) - 1 || pageY > std::max(y1, y2) + 1) continue;
            const double t = y2 == y1 ? 0 : (pageY - y1) / (y2 - y1);
            const double x = l.x1 / 15.0 + t * (l.x2 - l.x1) / 15.0;
            if (std::abs(pageX - x) <= 1.5) return true;
        }
        return false;
    };
    for (const OnPage& picture : pictures) {
        SCOPED_TRACE(picture.place.name);
        const int pageLeft = picture.place.left / 15, pageTop = picture.place.top / 15;
        const int pictureWidth = picture.place.width / 15, rows = picture.place.height / 15;
        const POINTAPI origin = pageToScreen(pageLeft, pageTop);
        for (const Callout& c : picture.callouts) {
            SCOPED_TRACE(c.control.what);
            const Ink ink = inkOf(designer_, c.control, std::min(rows, kToolbarHeight - kPictureTop));
            ASSERT_GT(ink.width, 3) << "nothing of the control on the designer's screen " << designerShot;
            // Every place in the picture where the control's pixels stand unscaled.
            std::vector<int> found;
            for (int px = 0; px + ink.width <= pictureWidth; ++px) {
                bool same = true;
                for (int y = 0; y < ink.rows && same; ++y)
                    for (int x = 0; x < ink.width && same; ++x) {
                        if (onLeader(pageLeft + px + x, pageTop + y)) continue;
                        same = s.at(origin.X + px + x, origin.Y + y) == designer_.at(ink.left + x, ink.top + y);
                    }
                if (same) found.push_back(px);
            }
            ASSERT_EQ(found.size(), 1u) << "the control's " << ink.width << " x " << ink.rows << " pixels stand "
                                        << found.size() << " times in the picture " << shot << " " << designerShot;
            const HelpWindowLayout::Leader* leader = HelpWindowLayout::findLeader(c.leader);
            ASSERT_NE(leader, nullptr);
            const int leaderX = leader->topX() / 15 - pageLeft;
            EXPECT_GE(leaderX, found[0]) << "the leader ends left of the control " << shot;
            EXPECT_LT(leaderX, found[0] + ink.width) << "the leader ends right of the control " << shot;
            // The leader's end itself is drawn where it meets the picture.
            const int endY = leader->topY() / 15 - pageTop;
            EXPECT_GT(countPixels(s, {origin.X + leaderX - 1, origin.Y + endY, origin.X + leaderX + 2, origin.Y + endY + 2},
                                  isDark),
                      0)
                << "no leader drawn " << shot;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpScreensTest,
                         ::testing::Values(Size{1024, 768}, Size{800, 600}, Size{640, 480}), nameOf);

}  // namespace
}  // namespace framlet::test
