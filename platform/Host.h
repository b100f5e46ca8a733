#pragma once
// What a host (headless or Qt) provides to the windows: screen metrics, the
// realisation of forms, dialogs, message boxes, the clipboard, timers and
// program end. The windows' logic reaches the system only through this.
#include <functional>
#include <string>

#include "platform/Picture.h"

namespace framlet {

class Form;
class CommonDialog;
class Timer;
class Toolbar;

struct ScreenMetrics {
    int widthTwips = 0;
    int heightTwips = 0;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
    int widthPixels() const { return widthTwips / twipsPerPixelX; }
    int heightPixels() const { return heightTwips / twipsPerPixelY; }
};

namespace MsgBoxStyle {
constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
}  // namespace MsgBoxStyle

namespace MsgBoxResult {
constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}  // namespace MsgBoxResult

class Host {
public:
    virtual ~Host() = default;

    virtual ScreenMetrics screen() const = 0;
    // The application's title, used for message boxes without a title.
    virtual std::string appTitle() const { return "Framlet"; }

    // Forms. The form model calls these; the host realises the window.
    // showForm is also called for a form that is shown already: bring it to
    // the front. The model has set Visible, the window state and the canvas
    // size before the call. unloadForm is also called for a form being
    // destroyed, and for forms the host never showed: the host drops every
    // reference to the form (and its controls) there.
    virtual void showForm(Form& form, bool modal) = 0;  // modal returns when the form is hidden or unloaded
    virtual void hideForm(Form& form) = 0;
    virtual void unloadForm(Form& form) = 0;

    // A picture of part of a toolbar as it looks on screen: from the left
    // edge of button firstButton to the right edge of button lastButton
    // (1-based, with the controls that placeholders in between host), the
    // toolbar's full height, scaled smoothly to widthPixels x heightPixels.
    // The toolbar's window must be shown. Empty when there is nothing to take.
    virtual Picture toolbarPicture(Toolbar& toolbar, int firstButton, int lastButton, int widthPixels,
                                   int heightPixels) {
        return {};
    }
    // The whole toolbar as it is drawn now, at its own size in pixels, with
    // the controls it hosts, without a hovered or half-pressed button. The
    // toolbar's window must be shown. Empty when there is nothing to take.
    virtual Picture toolbarPicture(Toolbar& toolbar) { return {}; }

    // Common dialogs: true on OK (the dialog's fields then hold the choice),
    // false when cancelled.
    virtual bool showOpenDialog(CommonDialog& dialog) = 0;
    virtual bool showSaveDialog(CommonDialog& dialog) = 0;
    virtual bool showColorDialog(CommonDialog& dialog) = 0;

    // While work that keeps the UI thread waiting runs (a picture loading),
    // the pointer shows that the program is busy; set and cleared in pairs.
    virtual void setBusy(bool busy) {}

    // Runs work, which only waits (for a picture's decoder), off the
    // windows' thread and returns once it has returned, rethrowing what it
    // threw. Meanwhile the windows are repainted and the window manager and
    // the clipboard are answered, but nothing reaches the windows' logic:
    // input, drops and timer ticks wait until the work is done, as they
    // would behind a busy handler, so the logic finds its state as it left
    // it. The headless host runs work at once.
    virtual void serveWhile(const std::function<void()>& work) { work(); }

    // Modal message box; style gives buttons and icon; returns MsgBoxResult.
    virtual int msgBox(const std::string& text, int style, const std::string& title) = 0;
    // The runtime's MsgBox: without a title it is titled with appTitle().
    int MsgBox(const std::string& text, int style = MsgBoxStyle::OKOnly, const std::string& title = {}) {
        return msgBox(text, style, title.empty() ? appTitle() : title);
    }

    // Clipboard; false when the system clipboard could not be set.
    virtual bool clipboardClear() = 0;
    // Takes the text over: a huge shape's text is handed on, not copied.
    virtual bool clipboardSetText(std::string utf8) = 0;
    // The clipboard's plain text in UTF-8; empty when it holds none.
    virtual std::string clipboardGetText() = 0;

    // Timers: called when a timer's Enabled or Interval changes, when it is
    // created, when its form loads or unloads, and when it is destroyed. The
    // host (re)starts the count when timer.running(), else forgets the timer.
    virtual void timerChanged(Timer& timer) = 0;

    // Work that must not hold up the UI thread (a large file written): jobs
    // run one at a time in the order given, away from the UI thread, and
    // touch no form or control. Without a thread of its own a host runs the
    // job at once.
    virtual void runInBackground(std::function<void()> job) { job(); }
    // Returns once every job handed over so far has run.
    virtual void finishBackground() {}

    // End the program at once: no further events run.
    virtual void endProgram() = 0;
    virtual bool ended() const = 0;
};

}  // namespace framlet
