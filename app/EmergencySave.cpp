#include "app/EmergencySave.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace framlet {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

EmergencySave* gInstance = nullptr;
int gWakeFds[2] = {-1, -1};
QtMessageHandler gPreviousHandler = nullptr;

// Async-signal-safe: only the signal's number goes through the pipe.
void OnSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(gWakeFds[1], &byte, 1);
    errno = saved;
}

bool OnWindowThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Qt says so before it exits on a broken X connection.
void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (gInstance && OnWindowThread() &&
        (type == QtFatalMsg || message.contains(QLatin1String("X11 connection broke"))))
        gInstance->saveNow();
    if (gPreviousHandler) gPreviousHandler(type, context, message);
}

// Any other exit that is not the program's own end (Xlib's I/O error
// handler, a library giving up).
void AtExit() {
    if (gInstance && OnWindowThread()) gInstance->saveNow();
}

}  // namespace

EmergencySave::EmergencySave(std::function<void()> save) : save_(std::move(save)) {
    gInstance = this;
    if (gWakeFds[0] < 0 && ::pipe2(gWakeFds, O_CLOEXEC | O_NONBLOCK) != 0) gWakeFds[0] = gWakeFds[1] = -1;
    if (gWakeFds[0] >= 0) {
        notifier_ = new QSocketNotifier(gWakeFds[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { signalled(); });
        struct sigaction action{};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // A second signal while the first waits for the window's thread ends
        // the program at once.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        for (int number : kSignals) sigaction(number, &action, nullptr);
    }
    gPreviousHandler = qInstallMessageHandler(OnMessage);
    static const bool registered = std::atexit(AtExit) == 0;
    (void)registered;
}

EmergencySave::~EmergencySave() {
    for (int number : kSignals) std::signal(number, SIG_DFL);
    qInstallMessageHandler(gPreviousHandler);
    gInstance = nullptr;
}

void EmergencySave::saveNow() {
    if (!armed_ || saved_) return;
    saved_ = true;
    save_();
}

void EmergencySave::signalled() {
    unsigned char byte = 0;
    if (::read(gWakeFds[0], &byte, 1) != 1) return;
    const int number = byte;
    saveNow();
    std::signal(number, SIG_DFL);
    std::raise(number);
}

}  // namespace framlet
