#pragma once
// The host on real windows: Qt widgets on the X11 (xcb) platform. A
// QApplication must exist (see prepareQtEnvironment) before one is made.
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/BackgroundQueue.h"
#include "platform/Host.h"

class QEventLoop;
class QTimer;

namespace framlet {

class QtFormWindow;
class Timer;

class QtHost : public QObject, public Host {
public:
    QtHost();
    ~QtHost() override;

    // The primary screen in logical pixels, 15 twips each.
    ScreenMetrics screen() const override;

    void showForm(Form& form, bool modal) override;
    void hideForm(Form& form) override;
    void unloadForm(Form& form) override;
    Picture toolbarPicture(Toolbar& toolbar, int firstButton, int lastButton, int widthPixels,
                           int heightPixels) override;
    Picture toolbarPicture(Toolbar& toolbar) override;

    bool showOpenDialog(CommonDialog& dialog) override;
    bool showSaveDialog(CommonDialog& dialog) override;
    bool showColorDialog(CommonDialog& dialog) override;
    int msgBox(const std::string& text, int style, const std::string& title) override;
    // Qt's override cursor, sent to the X server at once: the event loop
    // that would send it waits for the work.
    void setBusy(bool busy) override;
    // A nested event loop that leaves user input queued, while work runs
    // on a thread of its own; what would reach the models meanwhile
    // (deliver, timer ticks) is held and goes in afterwards.
    void serveWhile(const std::function<void()>& work) override;

    bool clipboardClear() override;
    bool clipboardSetText(std::string utf8) override;
    std::string clipboardGetText() override;

    void timerChanged(Timer& timer) override;

    void runInBackground(std::function<void()> job) override { background_.run(std::move(job)); }
    void finishBackground() override { background_.finish(); }

    void endProgram() override;
    bool ended() const override { return ended_; }
    // What the process should exit with once the event loop returns: 0
    // after endProgram, 1 after an error no handler caught.
    int exitCode() const { return exitCode_; }

    // Every piece of input enters the models through here: nothing runs once
    // the program has ended, a runtime error no handler caught is reported
    // and ends the program, and afterwards every window repaints what its
    // canvas changed.
    void deliver(const std::function<void()>& action);

    // The window that shows a form, if it is shown or loaded.
    QtFormWindow* windowOf(const Form& form) const;

private:
    QtFormWindow& windowFor(Form& form);
    void forget(Form& form);
    void focusChanged(QWidget* now);
    void flushCanvases();
    QWidget* dialogParent() const;
    void runtimeError(int number, const std::string& description);
    void releaseHeld();

    std::map<const Form*, QtFormWindow*> windows_;
    std::map<Timer*, QTimer*> timers_;
    std::vector<std::pair<const Form*, QEventLoop*>> modalLoops_;
    bool ended_ = false;
    int exitCode_ = 0;
    // Inside serveWhile: actions and timer ticks held until it returns.
    int serving_ = 0;
    std::vector<std::function<void()>> held_;
    std::vector<Timer*> heldTicks_;
    // The clipboard's text while it serves it from our buffer.
    std::shared_ptr<const std::string> clipboardBuffer_;
    // Goes first, after the jobs still queued (they touch nothing else here).
    BackgroundQueue background_;
};

}  // namespace framlet
