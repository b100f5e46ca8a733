#include "support/QtPump.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <thread>
#include <xcb/xcb.h>

#include "support/XProbe.h"

namespace framlet::test {

void pumpQt() {
    if (!qApp) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // A running event loop sends its X requests before it sleeps; a test
    // that pumps by hand must send them itself.
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) xcb_flush(x11->connection());
}

void pumpQtFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        pumpQt();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool waitWithQt(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return waitUntil(done, timeout, pumpQt);
}

}  // namespace framlet::test
