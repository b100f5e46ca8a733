// The preview of a big freehand shape on real windows, side by side with
// its peers in one run:
//   PreviewRegion          building the region of a 10^6-vertex freehand outline alone (the peer);
//   PreviewShapeAndPaint   building it, shaping the window to it and one full repaint, until the
//                          server has the painted window ("vs_region"; "apply_ms" is the part after the build);
//   PreviewRepaintUnshaped a repaint of 400 x 300 pixels of the window without a shape (the peer);
//   PreviewRepaintShaped   the same repaint while the window has the shape ("vs_unshaped");
//   PreviewEnter           the designer from Enter until its shaped window is painted: region, shape,
//                          the canvas's full redraw of the outline and the repaint ("vs_region").
//
// Windows need an X server: the rows start a private Xvfb of 1920 x 1080 and
// run the windows in a second copy of this program on it (a process can
// hold only one Qt application, and the text rows make one without a
// display). That copy times each measurement itself, with the Qt events
// processed and the X server's answer received (XSync), and the rows report
// those times as manual time (the CPU column is this process's, idle while
// it waits). The peer rows are timed in that copy too. Without Xvfb the rows
// are skipped.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/PeerTiming.h"
#include "designer/Form1.h"
#include "platform/Form.h"
#include "platform/Region.h"
#include "platform/qt/QtCanvasWidget.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtStartup.h"

// xcb last: Qt's headers must not see its macros.
#include <xcb/xcb.h>

using framlet::POINTAPI;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kVertices = 1000000;
const QRect kRepaintArea(760, 390, 400, 300);
// Set in the copy that runs the windows: "<read fd>,<write fd>" of its pipes.
const char* const kWorkerVariable = "FRAMLET_PREVIEW_WORKER";

// A closed random walk of 1 to 3 pixels a step, turned back at the screen's edges.
std::vector<POINTAPI> FreehandWalk(int count) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(-3, 3);
    int x = kWidth / 2, y = kHeight / 2;
    std::vector<POINTAPI> p;
    p.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int dx = 0, dy = 0;
        while (dx == 0 && dy == 0) {
            dx = step(rng);
            dy = step(rng);
        }
        if (x + dx < 0 || x + dx >= kWidth) dx = -dx;
        if (y + dy < 0 || y + dy >= kHeight) dy = -dy;
        x += dx;
        y += dy;
        p.push_back({x, y});
    }
    return p;
}

const std::vector<POINTAPI>& Walk() {
    static const std::vector<POINTAPI> walk = FreehandWalk(kVertices);
    return walk;
}

framlet::Region WalkRegion() {
    return framlet::Region::Polygon(Walk().data(), static_cast<int>(Walk().size()), framlet::FillMode::Alternate);
}

// ---------------------------------------------------------------- the windows' copy

// An answer: numbers in full precision, apart by blanks.
std::string Numbers(std::initializer_list<double> values) {
    std::ostringstream out;
    out.precision(17);
    for (double v : values) out << (out.tellp() > 0 ? " " : "") << v;
    return out.str();
}

class WindowBench {
public:
    WindowBench() : region_(WalkRegion()) {}

    // One command, one answer line: times in seconds, or "error ...".
    std::string handle(const std::string& command) {
        if (command == "form") return showForm();
        if (command == "designer") return showDesigner();
        if (!current_) return "error no window";
        if (command == "shape") return settle([&] { current_->SetWindowRgn(region_); });
        if (command == "unshape") return settle([&] { current_->SetWindowRgn(std::nullopt); });
        if (command == "region") return buildRegion();
        if (command == "shape-and-paint") return shapeAndPaint();
        if (command == "repaint") return repaint();
        if (command == "enter") return enter();
        if (command == "band-short") return prepareBand(false);
        if (command == "band-long") return prepareBand(true);
        if (command == "band-move") return bandMove();
        return "error unknown command " + command;
    }

private:
    // Counts the canvas's paint events: once processEvents returns after one,
    // Qt has painted and handed the pixels to the X server.
    class PaintCounter : public QObject {
    public:
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    };

    static void xsync() {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    framlet::QtFormWindow* window() const { return host_.windowOf(*current_); }

    // Runs Qt's events until the canvas has painted once more, then waits
    // for the server; false when no paint came.
    bool paintedAfter(int paintsBefore) {
        QElapsedTimer waited;
        waited.start();
        while (counter_.paints == paintsBefore) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (waited.elapsed() > 5000) return false;
        }
        xsync();
        return true;
    }

    template <typename Change>
    std::string settle(Change change) {
        const int before = counter_.paints;
        change();
        window()->canvasWidget().update();
        return paintedAfter(before) ? "ok" : "error no paint";
    }

    // Until the window is on screen with a first paint.
    std::string waitShown() {
        framlet::QtFormWindow* w = window();
        if (!w) return "error no window";
        w->canvasWidget().installEventFilter(&counter_);
        QElapsedTimer waited;
        waited.start();
        while (!(w->windowHandle() && w->windowHandle()->isExposed() && counter_.paints > 0)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (waited.elapsed() > 10000) return "error the window never showed";
        }
        // The rows' sizes assume a window over the whole screen.
        if (w->size() != QSize(kWidth, kHeight))
            return "error the window is " + std::to_string(w->width()) + " x " + std::to_string(w->height());
        return settle([] {});
    }

    std::string showForm() {
        designer_.reset();
        form_ = std::make_unique<framlet::Form>(host_, "Preview");
        form_->caption = "Preview";
        form_->borderStyle = framlet::BorderStyle::None;
        form_->showInTaskbar = false;
        form_->setBackColor(framlet::RGB(255, 255, 255));
        form_->Move(0, 0, kWidth * 15, kHeight * 15);
        current_ = form_.get();
        form_->Show();
        return waitShown();
    }

    std::string showDesigner() {
        form_.reset();
        designer_ = std::make_unique<framlet::Form1>(host_);
        current_ = designer_.get();
        designer_->Show();
        // The start-up tick (a 1 ms timer) initialises the designer.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        framlet::Form1& d = *designer_;
        host_.deliver([&] {
            d.FreeDraw();
            d.state.Vertices = Walk();
            d.state.VertexCount = static_cast<int32_t>(Walk().size());
            d.DrawOK();
        });
        return waitShown();
    }

    // The peer: the region alone, in this same process.
    std::string buildRegion() {
        const auto start = Clock::now();
        const framlet::Region region = WalkRegion();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return Numbers({seconds, static_cast<double>(region.spans().size())});
    }

    std::string shapeAndPaint() {
        const std::string unshaped = settle([&] { current_->SetWindowRgn(std::nullopt); });
        if (unshaped != "ok") return unshaped;
        const int before = counter_.paints;
        const auto start = Clock::now();
        framlet::Region region = WalkRegion();
        const auto built = Clock::now();
        current_->SetWindowRgn(std::move(region));
        // The full repaint that the preview's redraw of the canvas asks for.
        window()->canvasWidget().update();
        if (!paintedAfter(before)) return "error no paint";
        const auto end = Clock::now();
        return Numbers({std::chrono::duration<double>(end - start).count(),
                        std::chrono::duration<double>(end - built).count()});
    }

    std::string repaint() {
        const int before = counter_.paints;
        const auto start = Clock::now();
        window()->canvasWidget().update(kRepaintArea);
        if (!paintedAfter(before)) return "error no paint";
        return Numbers({std::chrono::duration<double>(Clock::now() - start).count()});
    }

    // Enter as the key handler gets it, until the shaped window is painted;
    // Esc first (untimed) ends the last preview.
    std::string enter() {
        framlet::Form1& d = *designer_;
        if (d.state.Previewing) {
            const std::string ended =
                settle([&] { host_.deliver([&] { d.dispatchKeyDown(framlet::Key::Escape, 0); }); });
            if (ended != "ok") return ended;
        }
        const int before = counter_.paints;
        const auto start = Clock::now();
        host_.deliver([&] { d.dispatchKeyDown(framlet::Key::Return, 0); });
        if (!paintedAfter(before)) return "error no paint";
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!d.state.Previewing || !d.windowRegion()) return "error no preview";
        return Numbers({seconds});
    }

    // A Line tool band from one vertex: 20 pixels long, or from corner to
    // corner of the screen; the moves swing its free end between two places.
    std::string prepareBand(bool corners) {
        if (!designer_) return "error no designer";
        framlet::Form1& d = *designer_;
        const framlet::POINTAPI anchor = corners ? framlet::POINTAPI{1, 30} : framlet::POINTAPI{960, 540};
        bandEnds_[0] = corners ? QPoint(kWidth - 2, kHeight - 2) : QPoint(980, 540);
        bandEnds_[1] = corners ? QPoint(kWidth - 12, kHeight - 12) : QPoint(960, 560);
        host_.deliver([&] {
            // Esc ends a preview left running by an earlier row.
            d.dispatchKeyDown(framlet::Key::Escape, 0);
            d.Wrong();
            d.LineDraw();
            d.state.Vertices = {anchor};
            d.state.VertexCount = 1;
            d.state.AnchorX = anchor.X;
            d.state.AnchorY = anchor.Y;
            d.state.RubberBandOn = true;
            d.state.RubberBandErased = true;
            d.Refurbish();
        });
        if (d.state.Previewing) return "error the preview did not end";
        const std::string first = bandMove();  // arms the band: from here every move erases one
        return first.rfind("error", 0) == 0 ? first : "ok";
    }

    // One pointer move over the canvas, until the canvas has painted it.
    std::string bandMove() {
        framlet::Form1& d = *designer_;
        bandIndex_ ^= 1;
        const QPoint to = bandEnds_[bandIndex_];
        // A band is shown by a paint or by flipping its pixels on the window.
        framlet::QtFormWindow* w = window();
        if (!w) return "error no window";
        const int before = w->canvasWidget().presentations();
        const auto start = Clock::now();
        host_.deliver([&] { d.dispatchMouseMove(0, 0, static_cast<float>(to.x()), static_cast<float>(to.y())); });
        QElapsedTimer waited;
        waited.start();
        while (w->canvasWidget().presentations() == before) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (waited.elapsed() > 5000) return "error no paint";
        }
        xsync();
        return Numbers({std::chrono::duration<double>(Clock::now() - start).count()});
    }

    framlet::QtHost host_;
    QPoint bandEnds_[2];
    int bandIndex_ = 0;
    framlet::Region region_;
    PaintCounter counter_;
    std::unique_ptr<framlet::Form> form_;
    std::unique_ptr<framlet::Form1> designer_;
    framlet::Form* current_ = nullptr;
};

// The body of the windows' copy: answers commands until its input closes.
void ServeWindows(benchmark::State& state) {
    int in = -1, out = -1;
    if (std::sscanf(std::getenv(kWorkerVariable), "%d,%d", &in, &out) != 2) {
        state.SkipWithError("bad worker descriptors");
        return;
    }
    for (auto _ : state) {
        framlet::prepareQtEnvironment();
        static int argc = 1;
        static char name[] = "framlet_bench_windows";
        static char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        FILE* commands = fdopen(in, "r");
        FILE* answers = fdopen(out, "w");
        WindowBench bench;
        char line[256];
        while (std::fgets(line, sizeof line, commands)) {
            std::string command(line);
            while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.pop_back();
            if (command == "quit") break;
            std::fprintf(answers, "%s\n", bench.handle(command).c_str());
            std::fflush(answers);
        }
        std::fclose(answers);
        std::fclose(commands);
    }
}

// ---------------------------------------------------------------- the rows' side

// Starts a program with extra environment, its output going to `log`; only
// `keep` of our descriptors go with it. It dies with us.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
            const std::vector<int>& keep, const std::string& log) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (int fd : keep) fcntl(fd, F_SETFD, 0);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    const int null = open("/dev/null", O_RDWR);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, STDIN_FILENO);
    dup2(out >= 0 ? out : null, STDOUT_FILENO);
    dup2(out >= 0 ? out : null, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// The private X server and the windows' copy of this program, started by
// the first row that needs them and stopped at exit.
class Windows {
public:
    static Windows& get() {
        static Windows windows;
        return windows;
    }

    // Empty when running; otherwise why not.
    const std::string& failure() const { return failure_; }

    // Sends a command and returns its answer ("error ..." when the copy is gone).
    std::string ask(const std::string& command) {
        if (!failure_.empty()) return "error " + failure_;
        const std::string line = command + "\n";
        if (write(toWorker_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "error the windows' copy ended (" + dir_ + "/windows.log)";
        std::string answer;
        char c = 0;
        while (read(fromWorker_, &c, 1) == 1 && c != '\n') answer += c;
        if (answer.empty()) return "error the windows' copy ended (" + dir_ + "/windows.log)";
        return answer;
    }

    ~Windows() {
        if (toWorker_ >= 0) {
            (void)!write(toWorker_, "quit\n", 5);
            close(toWorker_);
        }
        if (fromWorker_ >= 0) close(fromWorker_);
        for (pid_t pid : {worker_, server_}) {
            if (pid <= 0) continue;
            if (pid == server_) kill(pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(20000);
            if (waitpid(pid, &status, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

private:
    Windows() { failure_ = start(); }

    std::string start() {
        char pattern[] = "/tmp/framlet-bench-XXXXXX";
        if (!mkdtemp(pattern)) return "no temporary directory";
        dir_ = pattern;
        // Xvfb picks a free display number itself and writes it to the pipe.
        int number[2];
        if (pipe2(number, O_CLOEXEC) != 0) return "no pipe";
        server_ = Spawn({"Xvfb", "-displayfd", std::to_string(number[1]), "-screen", "0",
                         std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", "-nolisten", "tcp",
                         "-noreset"},
                        {}, {number[1]}, dir_ + "/xvfb.log");
        close(number[1]);
        std::string display;
        for (int waited = 0; waited < 200 && display.find('\n') == std::string::npos; ++waited) {
            pollfd p{number[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[32];
            const ssize_t n = read(number[0], buf, sizeof buf);
            if (n <= 0) break;
            display.append(buf, static_cast<size_t>(n));
        }
        close(number[0]);
        if (display.find('\n') == std::string::npos) return "no display: Xvfb did not start (" + dir_ + "/xvfb.log)";
        display = ":" + display.substr(0, display.find('\n'));

        int commands[2], answers[2];
        if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) return "no pipe";
        worker_ = Spawn({"/proc/self/exe", "--benchmark_filter=^PreviewWindows/"},
                        {{"DISPLAY", display},
                         {"QT_QPA_PLATFORM", "xcb"},
                         {"XDG_RUNTIME_DIR", dir_},
                         {kWorkerVariable, std::to_string(commands[0]) + "," + std::to_string(answers[1])}},
                        {commands[0], answers[1]}, dir_ + "/windows.log");
        close(commands[0]);
        close(answers[1]);
        toWorker_ = commands[1];
        fromWorker_ = answers[0];
        signal(SIGPIPE, SIG_IGN);
        return {};
    }

    std::string failure_;
    std::string dir_;  // logs and the runtime directory
    pid_t server_ = -1, worker_ = -1;
    int toWorker_ = -1, fromWorker_ = -1;
};

// The window the rows ask for, shown once ("form" or "designer") and then
// with the shape they need.
bool Prepare(benchmark::State& state, const std::string& window, const char* shape) {
    Windows& w = Windows::get();
    if (!w.failure().empty()) {
        state.SkipWithError(w.failure().c_str());
        return false;
    }
    static std::string shown;
    for (const std::string& command : {shown == window ? std::string() : window, std::string(shape ? shape : "")}) {
        if (command.empty()) continue;
        const std::string answer = w.ask(command);
        if (answer != "ok") {
            state.SkipWithError((command + ": " + answer).c_str());
            return false;
        }
    }
    shown = window;
    return true;
}

// One measurement of the windows' copy as the iteration's time; its other
// numbers in `rest`. False (and the row skipped) on an error.
bool Measure(benchmark::State& state, const std::string& command, double& seconds,
             std::vector<double>* rest = nullptr) {
    const std::string answer = Windows::get().ask(command);
    std::istringstream in(answer);
    if (answer.rfind("error", 0) == 0 || !(in >> seconds)) {
        state.SkipWithError((command + ": " + answer).c_str());
        return false;
    }
    for (double v; rest && in >> v;) rest->push_back(v);
    state.SetIterationTime(seconds);
    return true;
}

framlet::bench::PeerTimes<> peers;

void BM_PreviewRegion(benchmark::State& state) {
    if (!Prepare(state, "form", nullptr)) return;
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        std::vector<double> spans;
        if (!Measure(state, "region", seconds, &spans)) return;
        total += seconds;
        if (!spans.empty()) state.counters["spans"] = spans[0];
    }
    peers.record(state, "region", total / static_cast<double>(state.iterations()));
}

void BM_PreviewShapeAndPaint(benchmark::State& state) {
    if (!Prepare(state, "form", nullptr)) return;
    double total = 0, applied = 0;
    for (auto _ : state) {
        double seconds = 0;
        std::vector<double> rest;
        if (!Measure(state, "shape-and-paint", seconds, &rest)) return;
        total += seconds;
        applied += rest.empty() ? 0 : rest[0];
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["apply_ms"] = applied / n * 1e3;
    peers.compare(state, "region", "vs_region", total / n);
}

void Repaint(benchmark::State& state, bool shaped) {
    if (!Prepare(state, "form", shaped ? "shape" : "unshape")) return;
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!Measure(state, "repaint", seconds)) return;
        total += seconds;
    }
    const double perIteration = total / static_cast<double>(state.iterations());
    if (shaped)
        peers.compare(state, "unshaped", "vs_unshaped", perIteration);
    else
        peers.record(state, "unshaped", perIteration);
}

void BM_PreviewRepaintUnshaped(benchmark::State& state) { Repaint(state, false); }
void BM_PreviewRepaintShaped(benchmark::State& state) { Repaint(state, true); }

void BM_PreviewEnter(benchmark::State& state) {
    if (!Prepare(state, "designer", nullptr)) return;
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!Measure(state, "enter", seconds)) return;
        total += seconds;
    }
    peers.compare(state, "region", "vs_region", total / static_cast<double>(state.iterations()));
}

// A rubber-band move, repaint included: a 20-pixel band, then one from corner
// to corner ("vs_short").
void BandMove(benchmark::State& state, bool corners) {
    if (!Prepare(state, "designer", corners ? "band-long" : "band-short")) return;
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!Measure(state, "band-move", seconds)) return;
        total += seconds;
    }
    const double perIteration = total / static_cast<double>(state.iterations());
    if (corners)
        peers.compare(state, "band20", "vs_short", perIteration);
    else
        peers.record(state, "band20", perIteration);
}

void BM_BandMoveShort(benchmark::State& state) { BandMove(state, false); }
void BM_BandMoveCorners(benchmark::State& state) { BandMove(state, true); }

// In the windows' copy only its server registers; everywhere else the rows.
const bool kRegistered = [] {
    if (std::getenv(kWorkerVariable)) {
        benchmark::RegisterBenchmark("PreviewWindows", ServeWindows)->Iterations(1);
        return true;
    }
    auto manual = [](benchmark::internal::Benchmark* b, benchmark::TimeUnit unit) {
        b->UseManualTime()->Unit(unit)->Apply(framlet::bench::Repeated);
    };
    manual(benchmark::RegisterBenchmark("BM_PreviewRegion", BM_PreviewRegion), benchmark::kMillisecond);
    manual(benchmark::RegisterBenchmark("BM_PreviewShapeAndPaint", BM_PreviewShapeAndPaint), benchmark::kMillisecond);
    manual(benchmark::RegisterBenchmark("BM_PreviewRepaintUnshaped", BM_PreviewRepaintUnshaped),
           benchmark::kMicrosecond);
    manual(benchmark::RegisterBenchmark("BM_PreviewRepaintShaped", BM_PreviewRepaintShaped), benchmark::kMicrosecond);
    manual(benchmark::RegisterBenchmark("BM_PreviewEnter", BM_PreviewEnter), benchmark::kMillisecond);
    manual(benchmark::RegisterBenchmark("BM_BandMoveShort", BM_BandMoveShort), benchmark::kMicrosecond);
    manual(benchmark::RegisterBenchmark("BM_BandMoveCorners", BM_BandMoveCorners), benchmark::kMicrosecond);
    return true;
}();

}  // namespace
