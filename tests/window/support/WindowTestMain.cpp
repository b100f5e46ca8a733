// The main of every windowed test program: one private X display with a
// window manager for all its tests, then a QApplication on it for the tests
// that make windows in-process.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/qt/QtStartup.h"
#include "support/WindowTest.h"
#include "tests/support/TempFolder.h"

namespace framlet::test {

namespace {
XSession* theSession = nullptr;
}

XSession& session() { return *theSession; }

bool setBeforeQApplication(const char* name, const char* value) { return setenv(name, value, 1) == 0; }

std::string keepScreenshot(const Screenshot& shot, const std::string& name) {
    const std::string path = framlet::testing::KeptFolder() + "/" + name + ".png";
    shot.writePng(path);
    return path;
}

}  // namespace framlet::test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<framlet::test::XSession> session;
    try {
        session = std::make_unique<framlet::test::XSession>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot start the test display: %s\n", e.what());
        return 1;
    }
    framlet::test::theSession = session.get();
    session->exportEnvironment();
    framlet::prepareQtEnvironment();
    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        result = RUN_ALL_TESTS();
    }
    framlet::test::theSession = nullptr;
    session.reset();
    if (result == 0) framlet::testing::RemoveKeptFolder();
    return result;
}
