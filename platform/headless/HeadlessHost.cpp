/*
 * Stands in for a real windowing host without drawing or waiting: it tracks which forms are shown,
 * logs what the program asks for, and replies from queues and callbacks filled beforehand. Dialogs
 * and message boxes first record the request, then take the next queued answer, or a fixed default
 * when the queue is empty. Time is a counter that moves only through advance(), which fires due
 * timers in order on the calling thread. Once endProgram() has run, showForm, timerChanged and the
 * loop in advance() do nothing more.
 */
#include "platform/headless/HeadlessHost.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Form.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/Timer.h"
#include "platform/controls/Toolbar.h"

namespace framlet {

HeadlessHost::HeadlessHost(int screenWidthPixels, int screenHeightPixels, int twipsPerPixel) {
    setScreen(screenWidthPixels, screenHeightPixels, twipsPerPixel);
}

HeadlessHost::~HeadlessHost() = default;

// Sizes come in pixels and are kept in twips: 800 pixels at 15 twips per pixel become 12000. A
// size of zero is accepted, but the density must be above zero because toolbarPicture divides by
// it.
void HeadlessHost::setScreen(int widthPixels, int heightPixels, int twipsPerPixel) {
    if (widthPixels < 0 || heightPixels < 0 || twipsPerPixel <= 0)
        throw std::invalid_argument("screen size and density must be positive");
    screen_.widthTwips = widthPixels * twipsPerPixel;
    screen_.heightTwips = heightPixels * twipsPerPixel;
    screen_.twipsPerPixelX = twipsPerPixel;
    screen_.twipsPerPixelY = twipsPerPixel;
}

// Forms -----------------------------------------------------------------------

void HeadlessHost::showForm(Form& form, bool modal) {
    if (ended_) return;
    // Removing the form before appending it keeps one entry per form and puts the one shown last
    // at the end.
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
    shown_.push_back(&form);
    if (!modal) return;
    modalShows.push_back(form.name());
    // With no handler a modal show returns at once, leaving the form in the shown list.
    if (!onModal) return;
    onModal(form);
    // A real modal show returns only when the form is closed, so the handler must hide or unload
    // it, or end the program, before it returns.
    if (!ended_ && form.loaded() && form.Visible())
        throw std::logic_error("onModal left the modal form " + form.name() + " open");
}

// Timers stay scheduled, since they depend on the form being loaded, not visible. A form that is
// not listed is left as it is.
void HeadlessHost::hideForm(Form& form) {
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
}

void HeadlessHost::unloadForm(Form& form) {
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
    // The form's timers reported themselves before; drop any left regardless,
    // so nothing here can point into a form that is going away.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const TimerEntry& e) { return e.timer->form() == &form; }),
                  timers_.end());
}

Picture HeadlessHost::toolbarPicture(Toolbar& toolbar, int, int, int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) return {};
    const Color c = toolbar.BackColor();
    // Color keeps red in the lowest byte while the picture wants opaque ARGB, so red and blue swap
    // places: 0x00C08040 becomes 0xFF4080C0.
    const uint32_t argb = 0xFF000000u | (uint32_t(RedOf(c)) << 16) | (uint32_t(GreenOf(c)) << 8) | uint32_t(BlueOf(c));
    return Picture(widthPixels, heightPixels, std::vector<uint32_t>(size_t(widthPixels) * size_t(heightPixels), argb));
}

Picture HeadlessHost::toolbarPicture(Toolbar& toolbar) {
    // Whole pixels only: 1000 twips at 15 per pixel give 66.
    const int width = toolbar.Width() / screen_.twipsPerPixelX, height = toolbar.Height() / screen_.twipsPerPixelY;
    return toolbarPicture(toolbar, 1, toolbar.count(), width, height);
}

std::vector<Form*> HeadlessHost::shownForms() const { return shown_; }

bool HeadlessHost::isShown(const Form& form) const {
    return std::find(shown_.begin(), shown_.end(), &form) != shown_.end();
}

bool HeadlessHost::inTaskbar(const Form& form) const {
    return isShown(form) && form.showInTaskbar && form.windowState() == WindowState::Minimized;
}

void HeadlessHost::restoreFromTaskbar(Form& form) {
    if (!isShown(form))
        throw std::logic_error("restoreFromTaskbar: " + form.name() + " is not shown");
    // A form that is not minimized keeps its state and gets no notification.
    if (form.windowState() != WindowState::Minimized) return;
    form.hostStateChanged(form.restoreState());
}

void HeadlessHost::minimize(Form& form) {
    if (!isShown(form)) throw std::logic_error("minimize: " + form.name() + " is not shown");
    form.hostStateChanged(WindowState::Minimized);
}

// Only passes the request on; the shown list changes when the form is hidden or unloaded through
// this host.
void HeadlessHost::closeFromFrame(Form& form) { form.dispatchCloseRequest(); }

// Dialogs ---------------------------------------------------------------------

void HeadlessHost::record(const char* kind, const CommonDialog& dialog) {
    dialogs.push_back({kind, dialog.FileName, dialog.Filter, dialog.DialogTitle, dialog.Flags, dialog.color,
                       dialog.FilterIndex});
}

namespace {
HeadlessHost::DialogAnswer takeAnswer(std::deque<HeadlessHost::DialogAnswer>& queue) {
    if (queue.empty()) return {};  // Cancel
    HeadlessHost::DialogAnswer a = queue.front();
    queue.pop_front();
    return a;
}
}  // namespace

bool HeadlessHost::showOpenDialog(CommonDialog& dialog) {
    // Recorded before the answer is applied, so the log holds the values the caller set, not the
    // chosen file.
    record("open", dialog);
    const DialogAnswer a = takeAnswer(openAnswers);
    if (a.ok) dialog.FileName = a.fileName;
    return a.ok;
}

bool HeadlessHost::showSaveDialog(CommonDialog& dialog) {
    record("save", dialog);
    const DialogAnswer a = takeAnswer(saveAnswers);
    if (a.ok) {
        dialog.FileName = a.fileName;
        // Zero in the answer means the filter was not touched, so the dialog keeps its own index.
        if (a.filterIndex != 0) dialog.FilterIndex = a.filterIndex;
    }
    return a.ok;
}

bool HeadlessHost::showColorDialog(CommonDialog& dialog) {
    record("color", dialog);
    const DialogAnswer a = takeAnswer(colorAnswers);
    if (a.ok) dialog.color = a.color;
    return a.ok;
}

// Message boxes -----------------------------------------------------------------

int HeadlessHost::msgBox(const std::string& text, int style, const std::string& title) {
    msgBoxes.push_back({text, style, title.empty() ? appTitle() : title});
    // Runs before the answer queue is read, so the callback can still queue the reply to this very
    // box.
    if (onMsgBox) onMsgBox(msgBoxes.back());
    if (!msgBoxAnswers.empty()) {
        const int answer = msgBoxAnswers.front();
        msgBoxAnswers.pop_front();
        return answer;
    }
    // The low three bits select the button set; the other bits do not affect the default answer. A
    // style of 0x24 is matched as 4.
    switch (style & 0x7) {
    case MsgBoxStyle::AbortRetryIgnore:
        return MsgBoxResult::Abort;
    case MsgBoxStyle::YesNoCancel:
    case MsgBoxStyle::YesNo:
        return MsgBoxResult::Yes;
    case MsgBoxStyle::RetryCancel:
        return MsgBoxResult::Retry;
    default:
        return MsgBoxResult::OK;
    }
}

// Busy pointer --------------------------------------------------------------------

void HeadlessHost::serveWhile(const std::function<void()>& work) {
    // Notes whether the busy pointer was on when the wait began; the work then runs to its end
    // before this returns.
    busyWhileServing.push_back(busy_);
    work();
}

void HeadlessHost::setBusy(bool busy) {
    busy_ = busy;
    // Logs each call, even one that repeats the current state.
    busyChanges.push_back(busy);
}

// Clipboard -----------------------------------------------------------------------

bool HeadlessHost::clipboardClear() {
    if (clipboardFails) return false;
    clipboardText.clear();
    return true;
}

bool HeadlessHost::clipboardSetText(std::string utf8) {
    if (clipboardFails) return false;
    clipboardText = std::move(utf8);
    return true;
}

// A clipboard held by another program has nothing to give.
std::string HeadlessHost::clipboardGetText() { return clipboardFails ? std::string() : clipboardText; }

// Timers ------------------------------------------------------------------------

void HeadlessHost::timerChanged(Timer& timer) {
    // Dropping the old entry first leaves at most one per timer and restarts its count: an
    // interval of 500 reported at time 200 is due at 700. A timer that is no longer running is
    // just removed, so its pointer is not kept.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const TimerEntry& e) { return e.timer == &timer; }),
                  timers_.end());
    if (!ended_ && timer.running()) timers_.push_back({&timer, now_ + timer.Interval(), nextOrder_++});
}

// Ticks due exactly at the end time still fire. A 100 ms timer started at 0 ticks at 100 and 200
// during advance(250), and stays due at 300.
void HeadlessHost::advance(int milliseconds) {
    if (milliseconds < 0) throw std::invalid_argument("advance: time runs forwards");
    const long long until = now_ + milliseconds;
    while (!ended_) {
        // The entries change under every tick, so pick the next one afresh.
        auto next = std::min_element(timers_.begin(), timers_.end(), [](const TimerEntry& a, const TimerEntry& b) {
            // Timers due at the same moment fire in the order they were scheduled.
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == timers_.end() || next->due > until) break;
        now_ = next->due;
        Timer* timer = next->timer;
        // Due again one interval on; a tick that restarts or stops the timer
        // replaces this entry through timerChanged.
        next->due = now_ + timer->Interval();
        next->order = nextOrder_++;
        // The entry must be updated before this call: the handler can add or remove timers, after
        // which next may no longer be valid.
        timer->raiseTick();
    }
    now_ = until;
}

// Listed in the order of their entries, not by due time.
std::vector<Timer*> HeadlessHost::runningTimers() const {
    std::vector<Timer*> out;
    for (const auto& e : timers_) out.push_back(e.timer);
    return out;
}

// Unless jobs are held, the job finishes before this returns.
void HeadlessHost::runInBackground(std::function<void()> job) {
    if (holdBackground) heldJobs.push_back(std::move(job));
    else job();
}

void HeadlessHost::runHeldJobs() {
    while (!heldJobs.empty()) {
        // Taken off the queue before it runs, so a job may queue further ones; this loop runs
        // those too.
        std::function<void()> job = std::move(heldJobs.front());
        heldJobs.pop_front();
        job();
    }
}

// Also stops an advance() in progress: its loop checks the flag after each tick.
void HeadlessHost::endProgram() {
    ended_ = true;
    shown_.clear();
    timers_.clear();
}

}  // namespace framlet
