// Starts Framlet on the X display: the Qt host, then the start-up window.
#include <QApplication>
#include <cstdio>
#include <string>

#include "app/MainWindow.h"
#include "platform/Form.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtStartup.h"

int main(int argc, char** argv) {
    framlet::prepareQtEnvironment();
    std::string why;
    if (!framlet::x11DisplayReachable(why)) {
        std::fprintf(stderr, "framlet: %s\n", why.c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Framlet"));
    // Only the program's own end (Exit) stops it, never a last closed window.
    QApplication::setQuitOnLastWindowClosed(false);

    framlet::QtHost host;
    std::unique_ptr<framlet::Form> window = framlet::createMainWindow(host);
    window->Show();
    if (!host.ended()) app.exec();
    window.reset();
    return host.exitCode();
}
