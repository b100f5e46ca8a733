// Starts Framlet on the X display: the Qt host, then the start-up window.
// The arguments are read first, so --help and --version answer without a display.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/TraceCommand.h"
#include "platform/Form.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtStartup.h"

namespace {

// Prints what the command line asked for; a full disk or a closed pipe is an
// error, as for every GNU program.
int answer(const framlet::CommandLine& command) {
    FILE* out = command.exitStatus() == 0 ? stdout : stderr;
    std::fputs(command.text.c_str(), out);
    if (out == stdout && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        std::fputs("framlet: write error\n", stderr);
        return 1;
    }
    return command.exitStatus();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const framlet::MessageLanguage language =
        framlet::messageLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    const framlet::CommandLine command = framlet::parseCommandLine(args, FRAMLET_VERSION, language);
    if (command.action == framlet::CommandLine::Action::Trace) return framlet::runTraceCommand(command.trace, language);
    if (command.action != framlet::CommandLine::Action::Start) return answer(command);

    framlet::prepareQtEnvironment();
    std::string why;
    if (!framlet::x11DisplayReachable(why)) {
        std::fprintf(stderr, "framlet: %s\n", why.c_str());
        return 1;
    }
    // Qt sees the program name alone, and the resource name that makes
    // every window's WM_CLASS instance the desktop id (the class is the
    // application name): the desktop matches each window to the menu entry.
    // The arguments are ours, and a file named like one of Qt's options must
    // not be taken for it.
    char programName[] = "framlet", nameOption[] = "-name", resourceName[] = FRAMLET_APP_ID;
    char* qtArgv[] = {argc > 0 ? argv[0] : programName, nameOption, resourceName, nullptr};
    int qtArgc = 3;
    QApplication::setApplicationName(QStringLiteral(FRAMLET_APP_ID));
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationVersion(QStringLiteral(FRAMLET_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(FRAMLET_APP_ID));
    // Only the program's own end (Exit) stops it, never a last closed window.
    QApplication::setQuitOnLastWindowClosed(false);

    framlet::QtHost host;
    std::unique_ptr<framlet::Form> window = framlet::createMainWindow(host);
    // Dialogs and message boxes show the program's icon.
    QApplication::setWindowIcon(framlet::toWindowIcon(window->icon, window->iconSizes));
    window->Show();
    if (command.file) framlet::openShapeFileAtStart(*window, *command.file);
    if (!host.ended()) app.exec();
    window.reset();
    return host.exitCode();
}
