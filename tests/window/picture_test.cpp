// Pictures of today in the real program: a PNG with transparency named on
// the command line, or typed into the real open dialog whatever file type
// it shows, appears blended over the white canvas; and while a picture of
// 16384 x 16384 pixels decodes, the designer keeps repainting and answering
// the window manager's pings.
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "support/ScreenPixels.h"
#include "support/WindowTest.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempFolder.h"

// X11 last: its macros (None, Bool, ...) would break Qt's headers.
#include <X11/Xlib.h>

namespace framlet::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool coversTheScreen(const Screenshot& s) { return s.at(XSession::kWidth / 2, XSession::kHeight - 5) == kWhite; }

// 200 x 100: opaque red on the left, blue at alpha 128 on the right, clear
// below row 80.
std::string HalfClearPng() {
    QImage image(200, 100, QImage::Format_ARGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixel(x, y, y >= 80 ? qRgba(0, 0, 0, 0) : x < 100 ? qRgb(255, 0, 0) : qRgba(0, 0, 255, 128));
    return framlet::testing::Encode(image, "png");
}

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlueOverWhite = 0x7F7FFF;

// Where the red part shows: its top-left corner on the screen.
std::optional<POINTAPI> RedCorner(const Screenshot& s) {
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) == kRed && x + 99 < s.width && s.at(x + 99, y) == kRed) return POINTAPI{x, y};
    return std::nullopt;
}

// The blended half right of the red one, and the clear rows under both.
bool ShowsHalfClear(const Screenshot& s) {
    const auto corner = RedCorner(s);
    if (!corner) return false;
    const int x = corner->X, y = corner->Y;
    return s.at(x + 150, y + 10) == kBlueOverWhite && s.at(x + 50, y + 79) == kRed && s.at(x + 50, y + 85) == kWhite &&
           s.at(x + 150, y + 85) == kWhite && s.at(x - 1, y + 10) == kWhite;
}

bool isGreen(uint32_t p) { return (p >> 16) < 0x10 && ((p >> 8) & 0xFF) >= 0x98 && (p & 0xFF) < 0x50; }

// Sends the window manager's ping to `window` every few milliseconds and
// times each answer, which the program sends to the root window.
class Pinger {
public:
    Pinger(const std::string& display, unsigned long window) : window_(window) {
        d_ = XOpenDisplay(display.c_str());
        if (!d_) return;
        root_ = DefaultRootWindow(d_);
        // Qt sends its answer for the root window's structure listeners.
        XSelectInput(d_, root_, StructureNotifyMask | SubstructureNotifyMask);
        protocols_ = XInternAtom(d_, "WM_PROTOCOLS", False);
        ping_ = XInternAtom(d_, "_NET_WM_PING", False);
    }
    ~Pinger() {
        if (d_) XCloseDisplay(d_);
    }
    bool ok() const { return d_ != nullptr; }

    // Pings until `done` holds (checked every 50 ms) or the time is up.
    void runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        auto nextLook = Clock::now();
        while (Clock::now() < end) {
            send();
            const auto wake = Clock::now() + 5ms;
            while (Clock::now() < wake) {
                while (XPending(d_)) take();
                std::this_thread::sleep_for(1ms);
            }
            if (Clock::now() >= nextLook) {
                if (done()) return;
                nextLook = Clock::now() + 50ms;
            }
        }
    }
    // Once the last look has passed: the pings still unanswered count until now.
    std::chrono::milliseconds longestSilence() const {
        auto longest = longest_;
        for (const auto& [serial, sent] : outstanding_)
            longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent));
        return longest;
    }
    int answered() const { return answered_; }

private:
    void send() {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window_;
        e.xclient.message_type = protocols_;
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(ping_);
        e.xclient.data.l[1] = long(++serial_);  // the ping's time stamp: our serial
        e.xclient.data.l[2] = long(window_);
        XSendEvent(d_, window_, False, NoEventMask, &e);
        XFlush(d_);
        outstanding_[serial_] = Clock::now();
    }
    void take() {
        XEvent e;
        XNextEvent(d_, &e);
        if (e.type != ClientMessage || Atom(e.xclient.data.l[0]) != ping_) return;
        const auto it = outstanding_.find(static_cast<unsigned long>(e.xclient.data.l[1]));
        if (it == outstanding_.end()) return;
        longest_ = std::max(longest_, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - it->second));
        outstanding_.erase(it);
        ++answered_;
    }

    Display* d_ = nullptr;
    unsigned long window_;
    Window root_ = 0;
    Atom protocols_ = 0, ping_ = 0;
    unsigned long serial_ = 0;
    std::map<unsigned long, Clock::time_point> outstanding_;
    std::chrono::milliseconds longest_{0};
    int answered_ = 0;
};

// Covers part of the screen with a black window of our own for a moment
// and gives how long the designer took to paint the uncovered canvas white
// again; nullopt when it did not within two seconds.
std::optional<std::chrono::milliseconds> RepaintAfterExpose(ProgramSession& program, const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return std::nullopt;
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = BlackPixel(d, DefaultScreen(d));
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), 300, 600, 200, 100, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, cover);
    XSync(d, False);
    std::this_thread::sleep_for(100ms);
    const bool covered = program.shot().at(400, 650) == 0;
    XDestroyWindow(d, cover);
    XSync(d, False);
    const auto uncovered = Clock::now();
    const bool white = waitUntil([&] { return program.shot().at(400, 650) == kWhite; }, 2s);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - uncovered);
    XCloseDisplay(d);
    if (!covered || !white) return std::nullopt;
    return took;
}

class PictureProgramTest : public ::testing::Test {
protected:
    framlet::testing::TempFolder folder_{"framlet-window-picture"};
};

TEST_F(PictureProgramTest, APngNamedOnTheCommandLineShowsBlendedOverTheCanvas) {
    const std::string png = folder_.write("art.png", HalfClearPng());
    ProgramSession program(session(), "picture-command-line");
    ASSERT_TRUE(program.start({png}, ShowsHalfClear)) << program.log();
    const Screenshot s = program.shot();
    const auto corner = RedCorner(s);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->X, 10) << "at the design offset";
    program.stop();
}

TEST_F(PictureProgramTest, APngTypedIntoTheOpenDialogLoadsWhateverTypeItShows) {
    // Named .jpg, and the dialog shows its first type: the bytes decide.
    const std::string png = folder_.write("art-named.jpg", HalfClearPng());
    const std::string other = folder_.write("art.png", HalfClearPng());
    ProgramSession program(session(), "picture-dialog");
    ASSERT_TRUE(program.start());
    for (const std::string& path : {png, other}) {
        program.input.key("ctrl+o");
        ASSERT_TRUE(program.chooseInFileDialog("打开", path));
        EXPECT_TRUE(program.waitFor(ShowsHalfClear)) << keepScreenshot(program.last, "picture-dialog");
        EXPECT_TRUE(program.shownWindows("Framlet").empty()) << "no message";
        program.input.key("ctrl+o");
        ASSERT_TRUE(program.focusedWindow("打开"));
        program.input.key("Escape");
        ASSERT_TRUE(waitUntil([&] { return program.shownWindows("打开").empty(); }, 5s));
    }
    program.stop();
}

// The load of each picture decodes off the window's thread: the pings are
// answered all along, while the picture is not yet shown.
TEST_F(PictureProgramTest, TheDesignerAnswersPingsWhileAHugePictureDecodes) {
    const struct {
        const char* name;
        std::string bytes;
    } pictures[] = {
        {"huge-rle.bmp", framlet::testing::HugeRleBitmap(16384)},
        {"huge-progressive.jpg", framlet::testing::HugeProgressiveJpeg(16384)},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const std::string path = folder_.write(picture.name, picture.bytes);
        ProgramSession program(session(), std::string("picture-") + picture.name);
        const auto started = Clock::now();
        // Shown already would mean that the window came up only once the load was over.
        ASSERT_TRUE(program.start({path}, [](const Screenshot& s) { return coversTheScreen(s) || isGreen(s.at(500, 500)); }))
            << program.log();
        // The canvas is painted again while the picture is still decoding.
        const auto repaint = RepaintAfterExpose(program, session().display());
        ASSERT_TRUE(repaint) << keepScreenshot(program.shot(), std::string("picture-expose-") + picture.name);
        EXPECT_FALSE(isGreen(program.shot().at(500, 500))) << "the load was over before the expose";
        Pinger pinger(session().display(), program.window);
        ASSERT_TRUE(pinger.ok());
        Screenshot last;
        bool shown = false;
        pinger.runUntil(
            [&] {
                last = program.shot();
                return shown = isGreen(last.at(500, 500));
            },
            60s);
        const auto loaded = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        ASSERT_TRUE(shown) << keepScreenshot(last, std::string("picture-not-shown-") + picture.name);
        std::printf("%s (%zu bytes): shown %lld ms after the start, expose repainted in %lld ms, %d pings answered "
                    "meanwhile, longest silence %lld ms\n",
                    picture.name, picture.bytes.size(), static_cast<long long>(loaded.count()),
                    static_cast<long long>(repaint->count()), pinger.answered(),
                    static_cast<long long>(pinger.longestSilence().count()));
        EXPECT_GE(pinger.answered(), 10) << "the load was over before the pings began: nothing was shown";
        EXPECT_LT(pinger.longestSilence(), 250ms);
        program.stop();
    }
}

}  // namespace
}  // namespace framlet::test
