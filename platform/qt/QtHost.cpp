#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/controls/Timer.h"
#include "platform/qt/QtCanvasPick.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtToolbarView.h"
#include "platform/qt/X11Window.h"
#include "platform/text/Excerpt.h"

// X11 last: its macros (None, Bool, ...) would break Qt's headers.
#include <X11/Xlib.h>

namespace framlet {

QtHost::QtHost() {
    // Every motion the X server reports reaches the canvas. QApplication's
    // constructor turns merging on, so this must come after it.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
    // The interface is Chinese: so are Qt's own dialogs.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

QtHost::~QtHost() {
    // The clipboard outlives us (a clipboard manager may read it at exit): it
    // gets a copy of its own.
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard && clipboardBuffer_ && clipboard->ownsClipboard()) {
        const QByteArray bytes(clipboardBuffer_->data(), static_cast<qsizetype>(clipboardBuffer_->size()));
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
        data->setData(QStringLiteral("text/plain"), bytes);
        clipboard->setMimeData(data, QClipboard::Clipboard);
    }
    for (auto& [form, window] : windows_) {
        window->retire();
        delete window;
    }
    for (auto& [timer, qtimer] : timers_) delete qtimer;
}

ScreenMetrics QtHost::screen() const {
    ScreenMetrics m;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QSize size = s->geometry().size();
        // With no output switched on Qt makes up a screen of no size, on
        // which no window would ever map: the X screen's own size stands.
        if (size.isEmpty()) size = s->virtualSize();
        if (size.isEmpty()) size = x11::screenSize();
        m.widthTwips = size.width() * 15;
        m.heightTwips = size.height() * 15;
    }
    return m;
}

QtFormWindow* QtHost::windowOf(const Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second;
}

QtFormWindow& QtHost::windowFor(Form& form) {
    if (QtFormWindow* w = windowOf(form)) return *w;
    auto* w = new QtFormWindow(*this, form);
    windows_[&form] = w;
    return *w;
}

void QtHost::showForm(Form& form, bool modal) {
    if (ended_) return;
    QtFormWindow& window = windowFor(form);
    const bool picks = modal && form.canvasPickSource && windowOf(*form.canvasPickSource);
    if (modal && !window.isVisible() && !picks) window.setWindowModality(Qt::ApplicationModal);
    window.present();
    flushCanvases();
    if (!modal) return;
    // Qt's modality would block the canvas it picks from as well.
    std::unique_ptr<QtCanvasPick> pick;
    if (picks) pick = std::make_unique<QtCanvasPick>(*this, form);
    QEventLoop loop;
    modalLoops_.emplace_back(&form, &loop);
    // Returns when the form is hidden or unloaded, or the program ends.
    if (form.Visible() && form.loaded() && !ended_) loop.exec();
    std::erase_if(modalLoops_, [&](const auto& entry) { return entry.second == &loop; });
    if (QtFormWindow* w = windowOf(form)) w->setWindowModality(Qt::NonModal);
}

void QtHost::hideForm(Form& form) {
    if (QtFormWindow* w = windowOf(form)) {
        w->hide();
        w->setWindowModality(Qt::NonModal);
    }
    for (auto& [f, loop] : modalLoops_)
        if (f == &form) loop->quit();
}

void QtHost::forget(Form& form) {
    for (auto& [f, loop] : modalLoops_)
        if (f == &form) loop->quit();
    auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    QtFormWindow* w = it->second;
    windows_.erase(it);
    w->retire();
    // The window may be the one whose event is being handled right now.
    w->deleteLater();
}

void QtHost::unloadForm(Form& form) { forget(form); }

Picture QtHost::toolbarPicture(Toolbar& toolbar, int firstButton, int lastButton, int widthPixels,
                               int heightPixels) {
    Form* form = toolbar.form();
    QtFormWindow* window = form ? windowOf(*form) : nullptr;
    auto* view = window ? dynamic_cast<QtToolbarView*>(window->viewOf(&toolbar)) : nullptr;
    if (!view) return {};
    return view->picture(firstButton, lastButton, QSize(widthPixels, heightPixels));
}

Picture QtHost::toolbarPicture(Toolbar& toolbar) {
    Form* form = toolbar.form();
    QtFormWindow* window = form ? windowOf(*form) : nullptr;
    auto* view = window ? dynamic_cast<QtToolbarView*>(window->viewOf(&toolbar)) : nullptr;
    return view ? view->picture() : Picture{};
}

bool QtHost::showOpenDialog(CommonDialog& dialog) {
    if (ended_) return false;
    const bool ok = runFileDialog(dialogParent(), dialog, false);
    flushCanvases();
    return ok;
}

bool QtHost::showSaveDialog(CommonDialog& dialog) {
    if (ended_) return false;
    const bool ok = runFileDialog(dialogParent(), dialog, true);
    flushCanvases();
    return ok;
}

bool QtHost::showColorDialog(CommonDialog& dialog) {
    if (ended_) return false;
    const bool ok = runColorDialog(dialogParent(), dialog);
    flushCanvases();
    return ok;
}

int QtHost::msgBox(const std::string& text, int style, const std::string& title) {
    if (ended_) return MsgBoxResult::Cancel;
    flushCanvases();
    const int answer = runMessageBox(dialogParent(), text, style, title.empty() ? appTitle() : title);
    flushCanvases();
    return answer;
}

void QtHost::setBusy(bool busy) {
    if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else QGuiApplication::restoreOverrideCursor();
    if (::_XDisplay* display = x11::display()) XFlush(display);
}

QWidget* QtHost::dialogParent() const {
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible()) return active;
    for (const auto& [form, window] : windows_)
        if (window->isVisible() && !window->isMinimized()) return window;
    return nullptr;
}

bool QtHost::clipboardClear() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->clear(QClipboard::Clipboard);
    clipboardBuffer_.reset();
    return true;
}

bool QtHost::clipboardSetText(std::string text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    // Served from our own UTF-8 buffer: a text of tens of megabytes is neither
    // copied nor widened to UTF-16 here (a paste converts what it asks for).
    auto held = std::make_shared<const std::string>(std::move(text));
    const QByteArray bytes = QByteArray::fromRawData(held->data(), static_cast<qsizetype>(held->size()));
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
    data->setData(QStringLiteral("text/plain"), bytes);
    clipboard->setMimeData(data, QClipboard::Clipboard);
    // The old buffer goes only now that the data pointing into it has gone.
    clipboardBuffer_ = std::move(held);
    // Setting fails when the selection could not be owned.
    return clipboard->ownsClipboard();
}

std::string QtHost::clipboardGetText() {
    // Our own text is read from our buffer, not through a round trip to the
    // X server and a conversion to UTF-16 and back.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return {};
    if (clipboardBuffer_ && clipboard->ownsClipboard()) return *clipboardBuffer_;
    return clipboard->text(QClipboard::Clipboard).toStdString();
}

void QtHost::timerChanged(Timer& timer) {
    auto it = timers_.find(&timer);
    if (ended_ || !timer.running()) {
        if (it != timers_.end()) {
            it->second->stop();
            it->second->deleteLater();  // it may be the one ticking now
            timers_.erase(it);
        }
        return;
    }
    QTimer* q = nullptr;
    if (it != timers_.end()) {
        q = it->second;
    } else {
        q = new QTimer(this);
        timers_[&timer] = q;
        Timer* t = &timer;
        connect(q, &QTimer::timeout, this, [this, t, q] {
            auto found = timers_.find(t);
            if (found == timers_.end() || found->second != q) return;
            // Ticks missed while serving come as one afterwards, as they
            // would after a busy handler.
            if (serving_ > 0) {
                if (std::find(heldTicks_.begin(), heldTicks_.end(), t) == heldTicks_.end()) heldTicks_.push_back(t);
                return;
            }
            deliver([t] { t->raiseTick(); });
        });
    }
    q->setTimerType(timer.Interval() < 20 ? Qt::PreciseTimer : Qt::CoarseTimer);
    q->start(timer.Interval());  // starting again restarts the count
}

void QtHost::endProgram() {
    if (ended_) return;
    ended_ = true;
    for (auto& [timer, q] : timers_) {
        q->stop();
        q->deleteLater();
    }
    timers_.clear();
    for (auto& [form, window] : windows_) {
        window->retire();
        window->deleteLater();
    }
    windows_.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
    for (auto& [form, loop] : modalLoops_) loop->quit();
    // Every running event loop returns; main's exec() gives the exit code.
    QCoreApplication::exit(exitCode_);
}

void QtHost::runtimeError(int number, const std::string& description) {
    std::fprintf(stderr, "framlet: run-time error %d: %s\n", number, description.c_str());
    // The description may quote a path of any length.
    runMessageBox(dialogParent(),
                  "运行时错误 '" + std::to_string(number) + "':\n\n" + text::excerpt(description, 2 * text::kQuotedPathCharacters),
                  MsgBoxStyle::Critical, appTitle());
    exitCode_ = 1;
    endProgram();
}

void QtHost::deliver(const std::function<void()>& action) {
    if (ended_) return;
    if (serving_ > 0) {
        held_.push_back(action);
        return;
    }
    try {
        action();
    } catch (const RuntimeError& e) {
        runtimeError(e.number(), e.what());
    } catch (const std::exception& e) {
        runtimeError(0, e.what());
    }
    flushCanvases();
}

void QtHost::serveWhile(const std::function<void()>& work) {
    QEventLoop loop;
    std::exception_ptr failure;
    ++serving_;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Repaints, the window manager's pings and the clipboard's requests are
    // served; the X server keeps user input queued until the loop is left.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (--serving_ == 0) releaseHeld();
    if (failure) std::rethrow_exception(failure);
}

// What arrived while serving goes in, in order, once the handler that
// waited has finished.
void QtHost::releaseHeld() {
    std::vector<std::function<void()>> actions;
    actions.swap(held_);
    std::vector<Timer*> ticks;
    ticks.swap(heldTicks_);
    if (actions.empty() && ticks.empty()) return;
    QTimer::singleShot(0, this, [this, actions = std::move(actions), ticks = std::move(ticks)] {
        for (const auto& action : actions) deliver(action);
        for (Timer* t : ticks)
            if (timers_.count(t) && t->running()) deliver([t] { t->raiseTick(); });
    });
}

void QtHost::flushCanvases() {
    for (auto& [form, window] : windows_) window->flushCanvas();
}

void QtHost::focusChanged(QWidget* now) {
    if (!now || ended_) return;
    auto* window = dynamic_cast<QtFormWindow*>(now->window());
    if (!window || !window->form()) return;
    Control* control = window->controlAt(now);
    if (!control) return;
    Form* form = window->form();
    deliver([form, control] { form->setFocus(control); });
}

}  // namespace framlet
