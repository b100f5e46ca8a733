// Starts Framlet on the X display: the Qt host, then the start-up window.
// The arguments are read first, so --help and --version answer without a display.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/EmergencySave.h"
#include "app/MainWindow.h"
#include "app/TraceCommand.h"
#include "platform/FileError.h"
#include "platform/Form.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtStartup.h"
#include "recovery/RecoveryFolder.h"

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

// The user's state folder for recovery files; without one the program runs
// on, keeping nothing.
std::unique_ptr<framlet::RecoveryFolder> openRecoveryFolder() {
    const std::string folder = framlet::RecoveryFolder::locate(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    try {
        return std::make_unique<framlet::RecoveryFolder>(folder);
    } catch (const framlet::FileError& e) {
        std::fprintf(stderr, "framlet: unexported work cannot be kept for recovery: %s\n", e.what());
        return nullptr;
    }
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

    const std::unique_ptr<framlet::RecoveryFolder> recovery = openRecoveryFolder();
    framlet::QtHost host;
    std::unique_ptr<framlet::Form> window = framlet::createMainWindow(host);
    // Dialogs and message boxes show the program's icon.
    QApplication::setWindowIcon(framlet::toWindowIcon(window->icon, window->iconSizes));
    if (recovery) framlet::keepRecovery(*window, *recovery);
    framlet::EmergencySave emergency([&window] { framlet::saveWorkNow(*window); });
    window->Show();
    if (command.file) framlet::openShapeFileAtStart(*window, *command.file);
    else framlet::offerRecoveredWorkAtStart(*window);
    if (!host.ended()) app.exec();
    // An error that no handler caught ended it: the work stays for the next start.
    if (host.exitCode() != 0) emergency.saveNow();
    emergency.disarm();
    window.reset();
    return host.exitCode();
}
