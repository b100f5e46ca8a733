// A seeded storm of real input on the real program: clicks, right clicks,
// drags and double-clicks on the canvas, toolbar clicks, tool letters,
// Enter, Esc, F5, F1, C and Ctrl+Z/C/P/O/B, sent in bursts without pauses.
// After each burst three Esc presses must bring back the whole designer:
// mapped over the whole screen, its X shape the whole window, no other
// window of the program open, and the program still answering.
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "designer/Form1Layout.h"
#include "designer/MainToolbarButtons.h"
#include "output/shared/ShapeSnapshot.h"
#include "output/vb/ClipboardCodeGenerator.h"
#include "platform/ControlTable.h"
#include "platform/Region.h"
#include "platform/controls/Toolbar.h"
#include "support/WindowTest.h"
#include "tests/support/TempFolder.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace framlet::test {
namespace {

using namespace std::chrono_literals;

constexpr int kBursts = 8;
constexpr int kInputsPerBurst = 40;
// Below the toolbar row: canvas clicks never press a toolbar button by chance.
constexpr int kCanvasFrom = 40;
constexpr int kCanvasTop = 29;  // one toolbar row on a screen 800 pixels wide or more
constexpr int kTwipsPerPixel = 15;
// Where the pointer waits between bursts: on the canvas, on no tooltip's way.
constexpr POINTAPI kRestingSpot{700, 650};

int xErrorIgnored(Display*, XErrorEvent*) { return 0; }

// One window of the program as the server sees it.
struct ProgramWindow {
    unsigned long id = 0;
    std::string name;
    bool viewable = false;
    long wmState = -1;  // WM_STATE: 0 withdrawn, 1 normal, 3 iconic; -1 none
    WindowGeometry geometry;
    // Shown, or taken on by the window manager (an iconic window is open too).
    bool open() const { return viewable || wmState == NormalState || wmState == IconicState; }
};

std::string describe(const ProgramWindow& w) {
    std::ostringstream out;
    out << "0x" << std::hex << w.id << std::dec << " \"" << w.name << "\" " << (w.viewable ? "viewable" : "unmapped")
        << ", WM_STATE " << w.wmState << ", " << w.geometry.width << "x" << w.geometry.height << "+"
        << w.geometry.x << "+" << w.geometry.y;
    return out.str();
}

std::string describe(const Region& r) {
    if (r.isEmpty()) return "empty";
    return std::to_string(r.area()) + " pixels in " + std::to_string(r.left()) + ".." + std::to_string(r.right()) +
           " x " + std::to_string(r.top()) + ".." + std::to_string(r.bottom());
}

// Looks at the server through a connection of its own: the program's
// windows by their _NET_WM_PID, X shapes, and a ping that only a program
// still handling its events answers. It also lays a floor over the root
// window: clicks that the storm sends past the program's windows land there,
// not on the desktop, where the window manager would open its menus.
class ServerLook {
public:
    ServerLook() : d_(XOpenDisplay(session().display().c_str())) {
        // A window may go between finding it and reading it.
        XSetErrorHandler(xErrorIgnored);
        library_ = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL);
        if (library_) {
            query_ = reinterpret_cast<QueryExtension>(dlsym(library_, "XShapeQueryExtension"));
            rectangles_ = reinterpret_cast<GetRectangles>(dlsym(library_, "XShapeGetRectangles"));
        }
        if (!d_) return;
        root_ = DefaultRootWindow(d_);
        pidAtom_ = XInternAtom(d_, "_NET_WM_PID", False);
        stateAtom_ = XInternAtom(d_, "WM_STATE", False);
        netNameAtom_ = XInternAtom(d_, "_NET_WM_NAME", False);
        utf8Atom_ = XInternAtom(d_, "UTF8_STRING", False);
        protocolsAtom_ = XInternAtom(d_, "WM_PROTOCOLS", False);
        pingAtom_ = XInternAtom(d_, "_NET_WM_PING", False);
        // Qt sends its ping replies to the root with the structure mask.
        XSelectInput(d_, root_, StructureNotifyMask | SubstructureNotifyMask);
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = XSession::kDesktopColor;
        a.event_mask = ButtonPressMask | ButtonReleaseMask;
        floor_ = XCreateWindow(d_, root_, 0, 0, XSession::kWidth, XSession::kHeight, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
        XMapWindow(d_, floor_);
        XLowerWindow(d_, floor_);
        XSync(d_, False);
    }
    ~ServerLook() {
        if (d_) XCloseDisplay(d_);
        if (library_) dlclose(library_);
    }
    ServerLook(const ServerLook&) = delete;
    ServerLook& operator=(const ServerLook&) = delete;

    long pidOf(unsigned long window) { return cardinal(window, pidAtom_, XA_CARDINAL); }

    bool ready() {
        int event = 0, error = 0;
        return d_ && query_ && rectangles_ && query_(d_, &event, &error);
    }

    // Below every other window again, and the clicks it took thrown away.
    void keepFloorLowest() {
        XLowerWindow(d_, floor_);
        drain();
    }

    std::vector<ProgramWindow> windowsOf(pid_t pid) {
        std::vector<ProgramWindow> found;
        XSync(d_, False);
        collect(root_, pid, found);
        return found;
    }

    // The bounding shape in window coordinates; the whole window when it has none.
    Region shapeOf(unsigned long window) {
        int count = 0, ordering = 0;
        std::vector<Span> spans;
        if (XRectangle* r = rectangles_(d_, window, kShapeBounding, &count, &ordering)) {
            for (int i = 0; i < count; ++i)
                for (int y = r[i].y; y < r[i].y + r[i].height; ++y) spans.push_back({y, r[i].x, r[i].x + r[i].width});
            XFree(r);
        }
        return Region::FromSpans(std::move(spans));
    }

    // _NET_WM_PING: the program answers from its event loop, so an answer
    // within the bound means it is neither gone nor stuck.
    bool answersPing(unsigned long window, std::chrono::milliseconds timeout) {
        drain();
        const long token = ++pings_;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = protocolsAtom_;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(pingAtom_);
        e.xclient.data.l[1] = token;
        e.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(d_, window, False, NoEventMask, &e);
        XFlush(d_);
        bool answered = false;
        waitUntil(
            [&] {
                while (XPending(d_)) {
                    XEvent r;
                    XNextEvent(d_, &r);
                    if (r.type == ClientMessage && r.xclient.message_type == protocolsAtom_ &&
                        static_cast<Atom>(r.xclient.data.l[0]) == pingAtom_ && r.xclient.data.l[1] == token)
                        answered = true;
                }
                return answered;
            },
            timeout);
        return answered;
    }

private:
    using QueryExtension = int (*)(Display*, int*, int*);
    using GetRectangles = XRectangle* (*)(Display*, Window, int, int*, int*);
    static constexpr int kShapeBounding = 0;

    void drain() {
        XSync(d_, False);
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
        }
    }

    long cardinal(Window w, Atom property, Atom type) {
        Atom actual;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        long value = -1;
        if (XGetWindowProperty(d_, w, property, 0, 1, False, type, &actual, &format, &count, &after, &data) ==
                Success &&
            data && count == 1 && format == 32)
            value = *reinterpret_cast<long*>(data);
        if (data) XFree(data);
        return value;
    }

    std::string nameOf(Window w) {
        std::string result;
        Atom actual;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d_, w, netNameAtom_, 0, 1024, False, utf8Atom_, &actual, &format, &count, &after,
                               &data) == Success &&
            data)
            result.assign(reinterpret_cast<char*>(data), count);
        if (data) XFree(data);
        if (!result.empty()) return result;
        char* name = nullptr;
        if (XFetchName(d_, w, &name) && name) {
            result = name;
            XFree(name);
        }
        return result;
    }

    void collect(Window w, pid_t pid, std::vector<ProgramWindow>& out) {
        if (cardinal(w, pidAtom_, XA_CARDINAL) == pid) {
            ProgramWindow p;
            p.id = w;
            p.name = nameOf(w);
            XWindowAttributes attrs{};
            if (XGetWindowAttributes(d_, w, &attrs)) p.viewable = attrs.map_state == IsViewable;
            p.wmState = cardinal(w, stateAtom_, stateAtom_);
            p.geometry = probe_.geometry(w);
            out.push_back(p);
        }
        Window root, parent;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d_, w, &root, &parent, &children, &n)) return;
        for (unsigned int i = 0; i < n; ++i) collect(children[i], pid, out);
        if (children) XFree(children);
    }

    Display* d_;
    XProbe probe_{session().display()};
    Window root_ = 0, floor_ = 0;
    Atom pidAtom_ = 0, stateAtom_ = 0, netNameAtom_ = 0, utf8Atom_ = 0, protocolsAtom_ = 0, pingAtom_ = 0;
    long pings_ = 0;
    void* library_ = nullptr;
    QueryExtension query_ = nullptr;
    GetRectangles rectangles_ = nullptr;
};

// Something on the toolbar row to click, where the program lays it out.
struct Target {
    std::string name;
    POINTAPI at;
    bool opensFileDialog;
};

std::vector<Target> toolbarTargets() {
    Toolbar bar("Toolbar1");
    addButtons(bar, Form1Layout::toolbar1Buttons());
    auto button = [&](const char* name, int index, bool file = false) {
        return Target{name, {bar.buttonLeft(index) + bar.buttonWidth(index) / 2, 2 + Toolbar::kButtonHeight / 2}, file};
    };
    // At a fraction of the control's width and height; its twips are the
    // toolbar's, whose corner is the screen's.
    auto control = [](const char* name, const char* part, double fx, double fy, bool file = false) {
        const std::string label = std::string(name) + part;
        for (const ControlSpec& s : Form1Layout::controls())
            if (s.name == name)
                return Target{label,
                              {static_cast<int32_t>((s.left + fx * s.width) / kTwipsPerPixel),
                               static_cast<int32_t>((s.top + fy * s.height) / kTwipsPerPixel)},
                              file};
        ADD_FAILURE() << "no control " << name;
        return Target{label, {0, 0}, file};
    };
    // Not the Exit button: it ends the program by design. Open, Build and
    // the picture check box bring up a file dialog.
    return {
        button("Open", MainButton::Open, true),
        button("Preview", MainButton::Preview),
        button("Copy", MainButton::Copy),
        button("Build", MainButton::Build, true),
        button("Line", MainButton::Line),
        button("FreeHand", MainButton::FreeHand),
        button("Arc", MainButton::Arc),
        button("Circle", MainButton::Circle),
        button("Right", MainButton::Right),
        button("Wrong", MainButton::Wrong),
        button("Color", MainButton::Color),
        button("Help", MainButton::Help),
        control("Check1", "", 0.1, 0.5, true),
        control("Check2", "", 0.1, 0.5),
        control("Text1", "", 0.5, 0.5),
        control("Text2", "", 0.5, 0.5),
        control("UpDown1", ".up", 0.5, 0.25),
        control("UpDown1", ".down", 0.5, 0.75),
        control("UpDown2", ".up", 0.5, 0.25),
        control("UpDown2", ".down", 0.5, 0.75),
    };
}

// One burst: a single xdotool command, and what it does in words.
struct Burst {
    std::vector<std::string> args;
    std::vector<std::string> inputs;
};

std::string joined(const std::vector<std::string>& words, const char* separator) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : separator) + w;
    return out;
}

// Random input: keys, the toolbar's buttons and fields, and the canvas
// between the toolbar row and the taskbar, which the designer covers when
// whole. A file dialog ends its burst: it gets nothing but the Esc presses,
// so it never saves, opens or changes a file.
class StormMaker {
public:
    StormMaker(uint32_t seed, int lowest) : rng_(seed), lowest_(lowest), toolbar_(toolbarTargets()) {}

    Burst burst(int inputs) {
        Burst b;
        for (int i = 0; i < inputs; ++i)
            if (!add(b)) break;
        return b;
    }

private:
    // From the engine's own numbers, which the standard fixes for a seed:
    // the same storm with any library.
    int pick(int from, int to) { return from + static_cast<int>(rng_() % static_cast<uint32_t>(to - from + 1)); }
    POINTAPI anywhere() { return {pick(0, XSession::kWidth - 1), pick(kCanvasFrom, lowest_)}; }
    // Close to the last place: arc buttons go up beside the release, and a
    // polygon's corners meet.
    POINTAPI nearby() {
        return {std::clamp(pointer_.X + pick(-45, 45), 0, XSession::kWidth - 1),
                std::clamp(pointer_.Y + pick(-45, 45), kCanvasFrom, lowest_)};
    }

    // The middle of an arc button as the Arc tool puts them up after the
    // last left release: 35 x 35 pixels left and right above it, 70 x 27
    // below, kept on the canvas.
    POINTAPI arcButton(int which) const {
        const int x = std::clamp<int>(release_.X, 35, XSession::kWidth - 35);
        const int y = std::clamp<int>(release_.Y, kCanvasTop + 20, XSession::kHeight - 18 - kCanvasTop);
        return which == 1 ? POINTAPI{x - 17, y} : which == 2 ? POINTAPI{x + 17, y} : POINTAPI{x, y + 30};
    }

    void moveTo(Burst& b, POINTAPI p) {
        b.args.insert(b.args.end(), {"mousemove", std::to_string(p.X), std::to_string(p.Y)});
        pointer_ = p;
    }
    void press(Burst& b, int button) { b.args.insert(b.args.end(), {"mousedown", std::to_string(button)}); }
    void release(Burst& b, int button) {
        b.args.insert(b.args.end(), {"mouseup", std::to_string(button)});
        if (button == 1) release_ = pointer_;
    }
    void key(Burst& b, const std::string& k) {
        b.args.insert(b.args.end(), {"key", "--delay", "0", k});
        b.inputs.push_back(k);
    }
    static std::string at(const char* what, POINTAPI p) {
        return std::string(what) + "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
    }

    // False when the input opened a file dialog.
    bool add(Burst& b) {
        static const char* const kToolLetters[] = {"a", "e", "f", "l", "shift+a", "shift+l"};
        const int r = pick(0, 99);
        if (r < 16) {
            const POINTAPI p = r < 10 ? anywhere() : nearby();
            moveTo(b, p);
            press(b, 1);
            release(b, 1);
            b.inputs.push_back(at("click", p));
        } else if (r < 22) {
            const POINTAPI p = r < 19 ? anywhere() : nearby();
            moveTo(b, p);
            press(b, 3);
            release(b, 3);
            b.inputs.push_back(at("rightclick", p));
        } else if (r < 28) {
            const POINTAPI p = r < 25 ? anywhere() : nearby();
            moveTo(b, p);
            for (int k = 0; k < 2; ++k) {
                press(b, 1);
                release(b, 1);
            }
            b.inputs.push_back(at("doubleclick", p));
        } else if (r < 37) {
            const int button = r < 34 ? 1 : 3;
            const POINTAPI from = anywhere();
            moveTo(b, from);
            press(b, button);
            const int moves = pick(2, 14);
            for (int k = 0; k < moves; ++k) moveTo(b, nearby());
            release(b, button);
            b.inputs.push_back(at(button == 1 ? "drag" : "rightdrag", from) + "->" + at("", pointer_));
        } else if (r < 49) {
            std::vector<const Target*> plain;
            for (const Target& t : toolbar_)
                if (!t.opensFileDialog) plain.push_back(&t);
            click(b, *plain[static_cast<size_t>(pick(0, static_cast<int>(plain.size()) - 1))]);
        } else if (r < 56) {
            key(b, kToolLetters[pick(0, 5)]);
        } else if (r < 59) {
            // The Arc tool's centre and start point: its buttons go up at the start.
            key(b, "a");
            const POINTAPI centre = anywhere();
            moveTo(b, centre);
            press(b, 1);
            release(b, 1);
            const POINTAPI start = nearby();
            moveTo(b, start);
            press(b, 1);
            release(b, 1);
            b.inputs.push_back(at("click", centre));
            b.inputs.push_back(at("click", start));
            if (pick(0, 1)) clickArcButton(b);
        } else if (r < 63) {
            clickArcButton(b);
        } else if (r < 69) {
            key(b, "Return");
        } else if (r < 74) {
            key(b, "Escape");
        } else if (r < 77) {
            key(b, "F5");
        } else if (r < 81) {
            key(b, "F1");
        } else if (r < 85) {
            key(b, "ctrl+z");
        } else if (r < 88) {
            key(b, "ctrl+c");
        } else if (r < 93) {
            key(b, "ctrl+p");
        } else if (r < 96) {
            key(b, pick(0, 1) ? "c" : "shift+c");
        } else if (pick(0, 2) > 0) {
            key(b, "F5");
        } else {
            // Rare: a file dialog ends the burst, and so would cut it short.
            if (pick(0, 1)) {
                std::vector<const Target*> file;
                for (const Target& t : toolbar_)
                    if (t.opensFileDialog) file.push_back(&t);
                click(b, *file[static_cast<size_t>(pick(0, static_cast<int>(file.size()) - 1))]);
            } else {
                key(b, pick(0, 1) ? "ctrl+o" : "ctrl+b");
            }
            return false;
        }
        return true;
    }

    // Command3 opens the arc options dialog.
    void clickArcButton(Burst& b) {
        const int which = pick(1, 3);
        const POINTAPI p = arcButton(which);
        moveTo(b, p);
        press(b, 1);
        release(b, 1);
        b.inputs.push_back(at(("Command" + std::to_string(which)).c_str(), p));
    }

    void click(Burst& b, const Target& t) {
        moveTo(b, t.at);
        press(b, 1);
        release(b, 1);
        b.inputs.push_back("toolbar:" + t.name);
    }

    std::mt19937 rng_;
    int lowest_;
    std::vector<Target> toolbar_;
    POINTAPI pointer_{kRestingSpot};
    POINTAPI release_{kRestingSpot};
};

class StormTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        ASSERT_TRUE(look_.ready()) << "no X Shape extension or libXext";
        // The program's working folder: a file dialog it opens starts in an empty one.
        cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        ASSERT_TRUE(program_.start());
        pid_ = static_cast<pid_t>(look_.pidOf(program_.window));
        ASSERT_GT(pid_, 0) << "the designer's window has no _NET_WM_PID";
        for (unsigned long w : program_.probe.windowsNamed("TaskBar"))
            if (program_.probe.viewable(w)) taskbarTop_ = std::min(taskbarTop_, program_.probe.geometry(w).y);
    }
    void TearDown() override {
        program_.stop();
        std::error_code ignored;
        if (!cwd_.empty()) std::filesystem::current_path(cwd_, ignored);
    }

    pid_t pid() const { return pid_; }

    // The program's windows and the keyboard, in a form to compare looks.
    std::string signature() {
        std::ostringstream out;
        for (const ProgramWindow& w : look_.windowsOf(pid()))
            if (w.open()) out << w.id << ":" << w.viewable << ":" << w.wmState << " ";
        out << "focus " << program_.probe.topLevelOf(program_.probe.focusWindow());
        return out.str();
    }

    // Waits, bounded, until the program's windows and the keyboard stay as
    // they are for a while: a dialog opened or closed by the last input is
    // up and has the keyboard before the next key goes.
    void settle(std::chrono::milliseconds bound) {
        const auto end = std::chrono::steady_clock::now() + bound;
        std::string last = signature();
        auto since = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(50ms);
            const std::string now = signature();
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since >= 400ms) {
                return;
            }
        }
    }

    // What is wrong with the designer now; empty when it is whole and alone.
    std::string whatIsWrong() {
        if (const std::optional<int> code = program_.exitCode(0ms))
            return "the program ended with exit code " + std::to_string(*code);
        std::string wrong;
        const unsigned long designer = program_.window;
        bool seen = false;
        for (const ProgramWindow& w : look_.windowsOf(pid())) {
            if (w.id == designer) {
                seen = true;
                if (!w.viewable) wrong += "the designer is not mapped; ";
                const WindowGeometry& g = w.geometry;
                if (g.x != 0 || g.y != 0 || g.width != XSession::kWidth || g.height != XSession::kHeight)
                    wrong += "the designer does not cover the screen: " + describe(w) + "; ";
            } else if (w.open()) {
                wrong += "still open: " + describe(w) + "; ";
            }
        }
        if (!seen) return wrong + "the designer's window is gone";
        const Region whole = Region::Rect(0, 0, XSession::kWidth, XSession::kHeight);
        const Region shape = look_.shapeOf(designer);
        if (!(shape == whole)) wrong += "the designer's X shape is " + describe(shape) + "; ";
        // The window manager's frame carries the shape on to the screen.
        const unsigned long frame = program_.probe.topLevelOf(designer);
        if (frame != designer) {
            const WindowGeometry g = program_.probe.geometry(frame);
            const Region frameShape = look_.shapeOf(frame);
            if (g.x != 0 || g.y != 0 || !(frameShape == Region::Rect(0, 0, g.width, g.height)) ||
                g.width < XSession::kWidth || g.height < XSession::kHeight)
                wrong += "its frame at " + std::to_string(g.x) + "," + std::to_string(g.y) + " " +
                         std::to_string(g.width) + "x" + std::to_string(g.height) + " has the X shape " +
                         describe(frameShape) + "; ";
        }
        return wrong;
    }

    std::string openWindows() {
        std::string out;
        for (const ProgramWindow& w : look_.windowsOf(pid()))
            if (w.open()) out += "\n  " + describe(w);
        return out;
    }

    // Before each burst: what the clipboard holds and keys pressed first;
    // during it, whether the window manager is killed and started again.
    struct Prelude {
        std::vector<std::string> keys;
        bool restartWindowManager = false;
    };
    virtual Prelude prelude(int) { return {}; }

    void storm(uint32_t seed) {
        StormMaker maker(seed, taskbarTop_ - 12);
        std::vector<std::string> history;
        for (int burst = 0; burst < kBursts; ++burst) {
            Burst b = maker.burst(kInputsPerBurst);
            const std::string name = "seed " + std::to_string(seed) + ", burst " + std::to_string(burst);
            look_.keepFloorLowest();
            const Prelude before = prelude(burst);
            for (const std::string& k : before.keys) {
                b.args.insert(b.args.begin(), {"key", "--delay", "0", k});
                b.inputs.insert(b.inputs.begin(), k);
            }
            if (before.restartWindowManager) {
                // In the middle of the burst's input.
                std::vector<std::string> first(b.args.begin(), b.args.begin() + static_cast<long>(b.args.size() / 2));
                b.args.erase(b.args.begin(), b.args.begin() + static_cast<long>(b.args.size() / 2));
                // xdotool's words go in groups; a cut inside one starts the rest with its arguments.
                while (!b.args.empty() && b.args.front() != "mousemove" && b.args.front() != "key" &&
                       b.args.front() != "mousedown" && b.args.front() != "mouseup") {
                    first.push_back(b.args.front());
                    b.args.erase(b.args.begin());
                }
                if (!first.empty()) program_.input.run(first);
                session().restartWindowManager();
                b.inputs.push_back("(the window manager killed and started again halfway)");
            }
            if (!b.args.empty()) program_.input.run(b.args);
            program_.input.move(kRestingSpot.X, kRestingSpot.Y);
            settle(5s);
            const std::string beforeEsc = openWindows();
            for (int k = 0; k < 3; ++k) {
                program_.input.key("Escape");
                settle(3s);
            }
            std::string wrong;
            const bool whole = waitUntil([&] { return (wrong = whatIsWrong()).empty(); }, 10s);
            const bool alive = whole && look_.answersPing(program_.window, 5s);
            if (!whole || !alive) {
                ADD_FAILURE() << name << ": after three Esc presses "
                              << (whole ? "the program does not answer a ping" : wrong) << "\n"
                              << keepScreenshot(program_.shot(), "storm-" + std::to_string(seed) + "-" +
                                                                     std::to_string(burst))
                              << "\nopen before the Esc presses:" << beforeEsc
                              << "\nopen now:" << openWindows() << "\nthe keyboard is at 0x" << std::hex
                              << program_.probe.focusWindow() << std::dec << "\nthe designer's "
                              << program_.probe.xprop(program_.window, "_NET_WM_STATE")
                              << "inputs: " << joined(b.inputs, " ")
                              << "\nxdotool " << joined(b.args, " ") << "\nafter " << history.size()
                              << " earlier bursts of this program:\n"
                              << joined(history, "\n") << "\nlog:\n"
                              << program_.log();
                return;
            }
            history.push_back("xdotool " + joined(b.args, " ") + " ; Esc Esc Esc");
        }
    }

    framlet::testing::TempFolder folder_{"framlet-window-storm"};
    std::filesystem::path cwd_;
    ProgramSession program_{session(), "storm"};
    ServerLook look_;
    int taskbarTop_ = XSession::kHeight;
    pid_t pid_ = 0;
};

TEST_P(StormTest, ThreeEscPressesAfterEveryBurstBringBackTheWholeDesignerAlone) { storm(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Seeds, StormTest, ::testing::Values(1u, 2u, 3u));

// The clipboard as another program holds it: xclip serving a file as one
// target, until the test ends or another owner takes over.
class ClipboardServer {
public:
    void serve(const std::string& file, const std::string& target) {
        server_ = Process({"xclip", "-quiet", "-selection", "clipboard", "-t", target, "-i", file},
                          Process::Options{session().environment(), {}, {}});
        // Until xclip owns the clipboard and answers for it.
        waitUntil(
            [&] {
                const CommandResult r =
                    runCommand({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, 5s, session().environment());
                return r.exitCode == 0 && r.output.find(target) != std::string::npos;
            },
            10s);
    }

private:
    Process server_;
};

// The same storm with huge and odd clipboards pasted with Ctrl+V (and
// previewed with Enter) before each burst: 100 MB of text, binary data as
// text and as a type of its own, the 57 MB code of a million-vertex shape;
// halfway through one burst the window manager is killed and started again.
// Every request the program sends must stay within what the server takes:
// one more than that and the X connection breaks, and the program with it.
class ClipboardStormTest : public StormTest {
protected:
    void SetUp() override {
        StormTest::SetUp();
        std::mt19937 rng(99);
        std::string text;
        text.reserve(size_t{100} << 20);
        while (text.size() < (size_t{100} << 20)) text += "Points(" + std::to_string(rng() % 100000) + ") 不是形状的文字\n";
        files_.push_back({folder_.write("text.txt", text), "UTF8_STRING"});
        text.clear();
        text.shrink_to_fit();
        std::string binary(size_t{4} << 20, '\0');
        for (char& c : binary) c = static_cast<char>(rng() % 7 == 0 ? 0 : rng());
        files_.push_back({folder_.write("binary.txt", binary), "UTF8_STRING"});
        std::string big(size_t{100} << 20, '\0');
        for (size_t i = 0; i < big.size(); i += 4) {
            const uint32_t r = static_cast<uint32_t>(rng());
            std::memcpy(&big[i], &r, 4);
        }
        files_.push_back({folder_.write("binary.bin", big), "application/octet-stream"});
        big.clear();
        big.shrink_to_fit();
        // A walk of a little over a million vertices on the canvas, as the
        // designer copies it: 57 MB of statements.
        std::vector<POINTAPI> walk;
        walk.reserve(1050000);
        POINTAPI p{500, 400};
        for (int i = 0; i < 1050000; ++i) {
            int dx = static_cast<int>(rng() % 7) - 3, dy = static_cast<int>(rng() % 7) - 3;
            if (dx == 0 && dy == 0) dx = 1;
            if (p.X + dx < 40 || p.X + dx > 980) dx = -dx;
            if (p.Y + dy < 80 || p.Y + dy > 700) dy = -dy;
            p = {p.X + dx, p.Y + dy};
            walk.push_back(p);
        }
        ShapeSnapshot shape;
        shape.DrawTool = 2;
        shape.Vertices = walk;
        shape.CanvasTop = kCanvasTop;
        shape.OffsetXText = "10";
        shape.OffsetYText = "10";
        const std::string code = generateClipboardCode(shape).text();
        ASSERT_GT(code.size(), size_t{57000000});
        files_.push_back({folder_.write("shape.txt", code), "UTF8_STRING"});
    }

    Prelude prelude(int burst) override {
        const auto& [file, target] = files_[static_cast<size_t>(burst) % files_.size()];
        clipboard_.serve(file, target);
        Prelude p;
        p.keys = {"ctrl+v"};
        if (burst % 2 == 1) p.keys.push_back("Return");  // previews what was pasted, if it was a shape
        p.restartWindowManager = burst == kBursts / 2;
        return p;
    }

    std::vector<std::pair<std::string, std::string>> files_;
    ClipboardServer clipboard_;
};

TEST_P(ClipboardStormTest, HugeAndBinaryClipboardsAndARestartedWindowManagerLeaveTheDesignerWhole) {
    storm(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ClipboardStormTest, ::testing::Values(4u));

}  // namespace
}  // namespace framlet::test
