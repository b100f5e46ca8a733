#pragma once
// A host without a display: a virtual screen of any size, scripted dialog and
// message-box answers, an in-memory clipboard and timers that the test
// advances. Every logic test runs on it. Make the host before the forms on
// it (forms tell their host when they go away).
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Types.h"

namespace framlet {

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(int screenWidthPixels = 1024, int screenHeightPixels = 768, int twipsPerPixel = 15);
    ~HeadlessHost() override;

    ScreenMetrics screen() const override { return screen_; }
    void setScreen(int widthPixels, int heightPixels, int twipsPerPixel = 15);

    void showForm(Form& form, bool modal) override;
    void hideForm(Form& form) override;
    void unloadForm(Form& form) override;
    // Forms currently shown, in showing order (a form shown again, brought to
    // the front, moves to the end).
    std::vector<Form*> shownForms() const;
    bool isShown(const Form& form) const;
    // There is no screen to take it from: a plain picture of the asked size
    // in the toolbar's BackColor.
    Picture toolbarPicture(Toolbar& toolbar, int firstButton, int lastButton, int widthPixels,
                           int heightPixels) override;
    // The same at the toolbar's own size.
    Picture toolbarPicture(Toolbar& toolbar) override;
    // Shown, minimised and with a taskbar button.
    bool inTaskbar(const Form& form) const;
    // Called when a form is shown modally; it plays the user's part and must
    // hide or unload the form (else std::logic_error). Without one, a modal
    // show returns at once.
    std::function<void(Form&)> onModal;
    // Forms shown modally, in order.
    std::vector<std::string> modalShows;

    // The user acts on a window, as through the taskbar and the frame.
    // Restoring a minimised form returns it to its restore state and raises
    // Resize (through Form::hostStateChanged); so does minimising.
    void restoreFromTaskbar(Form& form);
    void minimize(Form& form);
    void closeFromFrame(Form& form);  // the window manager's close request

    // Dialogs: each answer is taken from the front of its queue; an empty
    // queue answers Cancel. An answer sets the dialog's fields before OK.
    struct DialogAnswer {
        bool ok = false;
        std::string fileName;
        Color color = 0;
        int filterIndex = 0;  // the filter entry chosen (1-based); 0 leaves the dialog's
    };
    std::deque<DialogAnswer> openAnswers, saveAnswers, colorAnswers;
    bool showOpenDialog(CommonDialog& dialog) override;
    bool showSaveDialog(CommonDialog& dialog) override;
    bool showColorDialog(CommonDialog& dialog) override;
    // Every dialog shown, with the fields it was shown with.
    struct DialogRecord {
        std::string kind;  // "open", "save", "color"
        std::string fileName, filter, title;
        int flags = 0;
        Color color = 0;
        int filterIndex = 1;
    };
    std::vector<DialogRecord> dialogs;

    // Message boxes: answers from the front of the queue; an empty queue
    // answers the first button of the style (OK, Yes, Abort, Retry).
    std::deque<int> msgBoxAnswers;
    struct MsgBoxRecord {
        std::string text;
        int style;
        std::string title;
    };
    std::vector<MsgBoxRecord> msgBoxes;
    int msgBox(const std::string& text, int style, const std::string& title) override;
    // Called while a message box is up (after it is recorded), before it
    // answers; lets a test look at the program's state at that moment.
    std::function<void(const MsgBoxRecord&)> onMsgBox;

    // The busy pointer: each change in order, and whether it shows now.
    void setBusy(bool busy) override;
    std::vector<bool> busyChanges;
    bool busy() const { return busy_; }
    // Runs work at once; records whether the busy pointer was on.
    void serveWhile(const std::function<void()>& work) override;
    std::vector<bool> busyWhileServing;

    // Clipboard.
    bool clipboardClear() override;
    bool clipboardSetText(std::string utf8) override;
    std::string clipboardGetText() override;
    std::string clipboardText;
    bool clipboardFails = false;  // while set, every clipboard call fails and changes nothing

    // Timers: advance virtual time, firing due ticks in time order (equal
    // times in the order the timers were started). A tick may enable,
    // disable or restart timers, or destroy forms, including its own timer's.
    void timerChanged(Timer& timer) override;
    void advance(int milliseconds);
    long long now() const { return now_; }
    // Timers currently counting, in no particular order.
    std::vector<Timer*> runningTimers() const;

    // Background jobs run at once, unless holdBackground keeps them in
    // heldJobs until finishBackground (or runHeldJobs) runs them in order.
    void runInBackground(std::function<void()> job) override;
    void finishBackground() override { runHeldJobs(); }
    void runHeldJobs();
    bool holdBackground = false;
    std::deque<std::function<void()>> heldJobs;

    // Ends the program: no further events run, no window stays, no timer ticks.
    void endProgram() override;
    bool ended() const override { return ended_; }

private:
    struct TimerEntry {
        Timer* timer;
        long long due;
        long long order;  // breaks ties between equal due times
    };
    void record(const char* kind, const CommonDialog& dialog);
    ScreenMetrics screen_;
    std::vector<Form*> shown_;
    std::vector<TimerEntry> timers_;
    long long now_ = 0;
    long long nextOrder_ = 0;
    bool ended_ = false;
    bool busy_ = false;
};

}  // namespace framlet
