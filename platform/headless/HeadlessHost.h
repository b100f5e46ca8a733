#pragma once
// A host without a display: a virtual screen of any size, scripted dialog and
// message-box answers, an in-memory clipboard and timers that the test
// advances. Every logic test runs on it.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Host.h"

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
    // Forms currently shown, in showing order.
    std::vector<Form*> shownForms() const;
    // Called when a form is shown modally; it plays the user's part and must
    // hide or unload the form. Without one, a modal show returns at once.
    std::function<void(Form&)> onModal;

    // Dialogs: each answer is taken from the front of its queue; an empty
    // queue answers Cancel. An answer sets the dialog's fields before OK.
    struct DialogAnswer {
        bool ok = false;
        std::string fileName;
        Color color = 0;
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

    // Clipboard.
    bool clipboardClear() override;
    bool clipboardSetText(const std::string& utf8) override;
    std::string clipboardText;
    bool clipboardFails = false;  // make the next calls fail

    // Timers: advance virtual time, firing due ticks in time order.
    void timerChanged(Timer& timer) override;
    void advance(int milliseconds);
    long long now() const { return now_; }

    void endProgram() override { ended_ = true; }
    bool ended() const override { return ended_; }

private:
    struct TimerEntry {
        Timer* timer;
        long long due;
    };
    ScreenMetrics screen_;
    std::vector<Form*> shown_;
    std::vector<TimerEntry> timers_;
    long long now_ = 0;
    bool ended_ = false;
};

}  // namespace framlet
