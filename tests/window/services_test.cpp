// The Qt host's services with real dialogs and a real X clipboard: file,
// colour and message box dialogs answered with X keys, the clipboard read by
// a second process, timers on the UI thread and modal showing.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <thread>
#include <fstream>
#include <memory>

#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/Timer.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtHost.h"
#include "support/WindowTest.h"

namespace framlet::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs `check` once, as soon as a modal window of type T is up, and then
// answers it with real keys. The dialog's own event loop keeps this running.
// A dialog that never comes, or never goes, fails the test instead of hanging it.
template <class T>
void whenModal(XInput& input, std::function<void(T*)> check, std::string keys) {
    // The poll belongs to qApp rather than to the caller, because whenModal returns at once and
    // the polling goes on inside the modal loop that starts later. `input` is held by reference,
    // so it must outlive the dialog.
    auto* poll = new QTimer(qApp);
    // Shared by both lambdas. The QPointer turns null when the dialog is destroyed, so the
    // deadline below can ask about a dialog that is already gone.
    auto answered = std::make_shared<QPointer<T>>();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answered, &input, check, keys] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // The keys go to whatever window has the keyboard, so a dialog that is up but not yet
        // active is left for a later tick. A modal window of another type fails the cast, which
        // lets two polls wait side by side for two nested dialogs.
        if (!dialog || !dialog->isActiveWindow()) return;
        // Stopped before the check and the keys, so that both run once. The deadline also reads a
        // stopped poll as "the dialog came up".
        poll->stop();
        *answered = dialog;
        if (check) check(dialog);
        std::string rest = keys;
        // Sends the keys one by one: "Tab Return" would send Tab, then Return. Without a space,
        // find gives npos, substr takes the whole string and the empty rest ends the loop, so
        // "alt+y" goes out as one chord.
        while (!rest.empty()) {
            const size_t space = rest.find(' ');
            input.key(rest.substr(0, space));
            rest = space == std::string::npos ? "" : rest.substr(space + 1);
        }
    });
    // Runs in the event loop of the blocked dialog. Rejecting the dialog makes the blocking call
    // return, so the test goes on to its own checks after the failure is recorded.
    QTimer::singleShot(15000, poll, [poll, answered] {
        if (poll->isActive()) {
            ADD_FAILURE() << "the dialog did not come up";
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        } else if (*answered && (*answered)->isVisible()) {
            ADD_FAILURE() << "the dialog did not go away";
            (*answered)->reject();
        }
        // An answered poll is only stopped, and it is deleted here once the deadline passes. Since
        // it is also the context object of this single shot, the deadline is dropped if the poll
        // goes first.
        poll->deleteLater();
    });
    poll->start(20);
}

// Every test gets a shown owner form at a known place on the screen, with one CommonDialog on it.
// Calls that show a dialog block, so a test arms whenModal first and reads what its check
// collected after the call has returned.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<Form>(host_, "Owner");
        form_->caption = "Dialog owner";
        form_->borderStyle = BorderStyle::FixedSingle;
        // Sizes and positions are in twips, 15 to the pixel: 400 * 15 = 6000 twips is a client
        // area 400 pixels wide.
        form_->setClientSize(400 * 15, 300 * 15);
        // Move takes a size as well, so the one that setClientSize led to is passed back
        // unchanged.
        form_->Move(100 * 15, 100 * 15, form_->Width(), form_->Height());
        dialog_ = &form_->add<CommonDialog>(nullptr, "LoadDialog");
        form_->Show();
        waitWithQt([&] { return !probe_.windowsNamed("Dialog owner").empty(); }, 10s);
        pumpQtFor(200ms);
        dir_ = session().directory() + "/files";
        // Succeeds when the folder is already there, so the set-up can run again for the next
        // test.
        fs::create_directories(dir_);
    }
    void TearDown() override { form_.reset(); }

    // Declared before form_, which is built on it, so the host is destroyed after the form.
    QtHost host_;
    std::unique_ptr<Form> form_;
    CommonDialog* dialog_ = nullptr;
    XProbe probe_{session().display()};
    XInput input_{session()};
    std::string dir_;
};

TEST_F(ServicesTest, ClipboardTextIsWhatASecondProcessReads) {
    const std::string text = "Dim P(2) As POINTAPI\r\n多边形 \"quoted\"\r\n";
    ASSERT_TRUE(host_.clipboardClear());
    ASSERT_TRUE(host_.clipboardSetText(text));
    // On X the owner of the clipboard hands out the text from its own event loop. Without pumpQt
    // running during the wait, xclip would get no answer from this process and would time out.
    const CommandResult r = runCommand({"xclip", "-o", "-selection", "clipboard"}, 10s,
                                       {{"DISPLAY", session().display()}}, pumpQt);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, text);

    ASSERT_TRUE(host_.clipboardClear());
    const CommandResult cleared = runCommand({"xclip", "-o", "-selection", "clipboard"}, 10s,
                                             {{"DISPLAY", session().display()}}, pumpQt);
    // With nothing on the clipboard xclip may either fail or print nothing, and both count as
    // cleared.
    EXPECT_TRUE(cleared.exitCode != 0 || cleared.output.empty()) << cleared.output;
}

TEST_F(ServicesTest, MessageBoxShowsTheStyleAndAnswersWithTheRuntimeCodes) {
    struct Case {
        int style;
        const char* keys;
        int answer;
        QMessageBox::Icon icon;
        int buttons;
    };
    // A style combines a button set, an icon and optionally the default button. The keys reach the
    // answer in different ways: a button's letter, Return for the default button, and Escape for
    // Cancel.
    const Case cases[] = {
        {MsgBoxStyle::YesNo | MsgBoxStyle::Question, "n", MsgBoxResult::No, QMessageBox::Question, 2},
        {MsgBoxStyle::YesNo | MsgBoxStyle::Question, "y", MsgBoxResult::Yes, QMessageBox::Question, 2},
        {MsgBoxStyle::OKOnly | MsgBoxStyle::Exclamation, "Return", MsgBoxResult::OK, QMessageBox::Warning, 1},
        {MsgBoxStyle::OKCancel | MsgBoxStyle::Critical, "Escape", MsgBoxResult::Cancel, QMessageBox::Critical, 2},
        // 256: the second button is the default one.
        {MsgBoxStyle::YesNoCancel | 256, "Return", MsgBoxResult::No, QMessageBox::NoIcon, 3},
        {MsgBoxStyle::RetryCancel | MsgBoxStyle::Information, "r", MsgBoxResult::Retry, QMessageBox::Information, 2},
    };
    for (const Case& c : cases) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // No case expects 0 buttons, so a check that did not run is noticed even in the case that
        // expects NoIcon.
        qsizetype buttons = 0;
        // Armed before MsgBox, which blocks. The locals captured by reference stay alive because
        // the call returns only after the box is answered.
        whenModal<QMessageBox>(
            input_,
            [&](QMessageBox* box) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                buttons = box->buttons().size();
            },
            c.keys);
        EXPECT_EQ(host_.MsgBox("是否放弃当前作业退出？", c.style), c.answer) << "style " << c.style;
        // The call above passes no title, so this is the default one; the call after the loop
        // passes its own.
        EXPECT_EQ(title.toStdString(), "Framlet");
        EXPECT_EQ(text.toStdString(), "是否放弃当前作业退出？");
        EXPECT_EQ(icon, c.icon) << "style " << c.style;
        EXPECT_EQ(buttons, c.buttons) << "style " << c.style;
    }
    whenModal<QMessageBox>(input_, [&](QMessageBox* box) { EXPECT_EQ(box->windowTitle().toStdString(), "提示"); }, "Return");
    EXPECT_EQ(host_.MsgBox("x", MsgBoxStyle::OKOnly, "提示"), MsgBoxResult::OK);
}

TEST_F(ServicesTest, RuntimeFiltersBecomeQtNameFilters) {
    struct Case {
        std::string filter;
        QStringList expected;
    };
    // The filter alternates descriptions and patterns, separated by bars. Semicolons between
    // patterns become spaces, while parentheses already in a description stay, so the first entry
    // shows its patterns twice. A description without a pattern matches every name.
    const Case cases[] = {
        {"图片文件(*.bmp;*.jpg)|*.bmp;*.jpg|所有文件|*.*",
         {"图片文件(*.bmp;*.jpg) (*.bmp *.jpg)", "所有文件 (*.*)"}},
        {"VB 窗体文件 (*.frm)|*.frm", {"VB 窗体文件 (*.frm) (*.frm)"}},
        {"No pattern", {"No pattern (*)"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(qtNameFilters(c.filter), c.expected) << c.filter;
}

TEST_F(ServicesTest, OpenDialogCancelledRaisesTheCancelErrorAndKeepsTheFields) {
    std::ofstream(dir_ + "/a.bmp") << "x";
    dialog_->Filter = "图片文件|*.bmp;*.jpg|所有文件|*.*";
    dialog_->DialogTitle = "打开图片";
    dialog_->FileName = dir_ + "/a.bmp";
    QStringList filters;
    QString title, selected;
    whenModal<QFileDialog>(
        input_,
        [&](QFileDialog* d) {
            filters = d->nameFilters();
            title = d->windowTitle();
            // value(0) gives an empty string when nothing is selected, where indexing an empty
            // list would be invalid.
            selected = d->selectedFiles().value(0);
        },
        "Escape");
    // Caught by hand rather than with EXPECT_THROW, because the error number is checked too.
    try {
        dialog_->ShowOpen();
        ADD_FAILURE() << "a cancelled dialog must raise the cancel error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::DialogCancelled);
    }
    EXPECT_EQ(title.toStdString(), "打开图片");
    EXPECT_EQ(filters, QStringList({"图片文件 (*.bmp *.jpg)", "所有文件 (*.*)"}));
    EXPECT_EQ(selected.toStdString(), dir_ + "/a.bmp");
    EXPECT_EQ(dialog_->FileName, dir_ + "/a.bmp");
}

TEST_F(ServicesTest, OpenDialogAcceptsAnExistingFile) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // dialog looks for it.
    std::ofstream(dir_ + "/b.jpg") << "x";
    dialog_->Filter = "图片文件|*.bmp;*.jpg";
    dialog_->FileName = dir_ + "/b.jpg";
    whenModal<QFileDialog>(input_, {}, "Return");
    dialog_->ShowOpen();
    EXPECT_EQ(dialog_->FileName, dir_ + "/b.jpg");
}

TEST_F(ServicesTest, SaveDialogAsksBeforeReplacingOnlyWithTheOverwritePrompt) {
    std::ofstream(dir_ + "/Form1.frm") << "old";
    dialog_->Filter = "VB 窗体文件|*.frm";
    dialog_->FileName = dir_ + "/Form1.frm";

    // Without the flag the existing file is chosen at once.
    dialog_->Flags = 0;
    // Only the file dialog has an answer waiting. If a question came up here, nothing would answer
    // it, and the deadline in whenModal would fail the test.
    whenModal<QFileDialog>(input_, {}, "Return");
    dialog_->ShowSave();
    EXPECT_EQ(dialog_->FileName, dir_ + "/Form1.frm");

    // With it, a question comes first; answering Yes chooses the file.
    dialog_->Flags = DialogFlags::OverwritePrompt;
    bool asked = false;
    whenModal<QFileDialog>(input_, {}, "Return");
    // Both polls are armed before the one blocking call. The file dialog is answered first, and
    // its Return brings up the question on top, which only this poll's type matches.
    whenModal<QMessageBox>(input_, [&](QMessageBox*) { asked = true; }, "alt+y");
    dialog_->ShowSave();
    EXPECT_TRUE(asked);
    EXPECT_EQ(dialog_->FileName, dir_ + "/Form1.frm");
}

// Another file type gives the typed name its extension; a type of any name
// ("*.*") leaves the name as it was. The type chosen last is the one the
// dialog reports, by its place in the filter.
TEST_F(ServicesTest, SaveDialogRenamesTheExtensionWithTheFileType) {
    // The combo box counts these types from 0 and FilterIndex counts them from 1: entry 2 is *.svg
    // and is reported as 3.
    dialog_->Filter = "VB 窗体文件|*.frm|所有文件|*.*|SVG 图形|*.svg|Qt C++ 代码|*.cpp";
    dialog_->FileName = dir_ + "/Form1.frm";
    dialog_->FilterIndex = 1;
    QStringList names;
    whenModal<QFileDialog>(
        input_,
        [&](QFileDialog* d) {
            auto* type = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(type && name);
            // What the combo box sends when the user picks an entry.
            auto pick = [type](int entry) {
                // setCurrentIndex does not emit activated or textActivated, which Qt keeps for a
                // choice made by the user, so both are emitted by hand.
                type->setCurrentIndex(entry);
                emit type->activated(entry);
                emit type->textActivated(type->itemText(entry));
            };
            // Starting from Form1.frm, entry 2 gives Form1.svg, entry 1 (*.*) keeps it, entry 3
            // gives Form1.cpp and entry 2 gives Form1.svg again.
            for (int entry : {2, 1, 3, 2}) {
                pick(entry);
                names << name->text();
            }
            name->setText(QStringLiteral("notes.txt"));
            // setText does not emit textEdited, so the signal that typing would cause is sent
            // here. The next pick must then work from the new name: notes.txt becomes notes.cpp.
            emit name->textEdited(name->text());
            pick(3);
            names << name->text();
            name->setText(QStringLiteral("Form1.svg"));
            pick(2);
        },
        "Return");
    dialog_->ShowSave();
    EXPECT_EQ(names, QStringList({"Form1.svg", "Form1.svg", "Form1.cpp", "Form1.svg", "notes.cpp"}));
    EXPECT_EQ(dialog_->FileName, dir_ + "/Form1.svg");
    EXPECT_EQ(dialog_->FilterIndex, 3);
}

TEST_F(ServicesTest, ColorDialogStartsAtTheColorAndReturnsItInRuntimeOrder) {
    // Red and blue differ, so swapping the two on the way in or out would show up as 200, 20, 10.
    dialog_->color = RGB(10, 20, 200);
    dialog_->Flags = DialogFlags::ColorRGBInit;
    QColor shown;
    whenModal<QColorDialog>(input_, [&](QColorDialog* d) { shown = d->currentColor(); }, "Return");
    dialog_->ShowColor();
    EXPECT_EQ(shown, QColor(10, 20, 200));
    EXPECT_EQ(dialog_->color, RGB(10, 20, 200));

    whenModal<QColorDialog>(input_, {}, "Escape");
    EXPECT_THROW(dialog_->ShowColor(), RuntimeError);
    EXPECT_EQ(dialog_->color, RGB(10, 20, 200));
}

TEST_F(ServicesTest, TimersTickOnTheUiThreadWhileEnabledAndLoaded) {
    Timer& timer = form_->add<Timer>(nullptr, "Timer1");
    int ticks = 0;
    const auto ui = std::this_thread::get_id();
    bool otherThread = false;
    timer.Tick = [&] {
        ++ticks;
        otherThread = otherThread || std::this_thread::get_id() != ui;
    };
    timer.setInterval(20);
    timer.setEnabled(true);
    pumpQtFor(300ms);
    // 300 ms at 20 ms make about 15 ticks. The lower bound leaves room for a slow machine, the
    // upper one for a single extra tick.
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 16);
    EXPECT_FALSE(otherThread);

    timer.setEnabled(false);
    const int stopped = ticks;
    pumpQtFor(150ms);
    EXPECT_EQ(ticks, stopped);

    // A one-shot pattern: the handler disables its own timer.
    timer.Tick = [&] {
        ++ticks;
        timer.setEnabled(false);
    };
    timer.setInterval(1);
    timer.setEnabled(true);
    pumpQtFor(100ms);
    // At an interval of 1 ms, 100 ms of pumping would bring many ticks if disabling the timer
    // inside its own handler did not take effect at once.
    EXPECT_EQ(ticks, stopped + 1);

    // An unloaded form's timers stop.
    timer.Tick = [&] { ++ticks; };
    timer.setEnabled(true);
    form_->Unload();
    const int unloaded = ticks;
    pumpQtFor(150ms);
    EXPECT_EQ(ticks, unloaded);
}

// A wait served off the UI thread: the UI thread goes on serving Qt (a
// plain Qt timer fires), while a real click and the model's timer ticks are
// held and come in once the handler that waited has returned, the ticks as
// one.
TEST_F(ServicesTest, ServeWhileHoldsInputAndTicksUntilTheWorkEnds) {
    Timer& timer = form_->add<Timer>(nullptr, "Timer1");
    int ticks = 0, presses = 0;
    timer.Tick = [&] { ++ticks; };
    form_->OnMouseDown = [&](int, int, float, float) { ++presses; };
    timer.setInterval(20);
    timer.setEnabled(true);
    pumpQtFor(100ms);
    ASSERT_GT(ticks, 0);

    const auto ui = std::this_thread::get_id();
    bool workOffThread = false, qtServed = false;
    // The -1 values cannot pass the checks below, so a handler that was not run fails the test.
    int ticksBefore = 0, pressesDuring = -1, ticksDuring = -1;
    // Due at 200 ms, well inside the 600 ms of work. The flag is checked before Qt is pumped
    // again, so it proves that events were served during the wait.
    QTimer::singleShot(200, [&] { qtServed = true; });
    host_.deliver([&] {
        ticksBefore = ticks;
        host_.serveWhile([&] {
            workOffThread = std::this_thread::get_id() != ui;
            // Screen pixels: the owner was moved to 100,100 and its client area is 400 x 300, so
            // this point is well inside.
            input_.move(300, 260);  // inside the owner's client area
            input_.click(1);
            std::this_thread::sleep_for(600ms);
        });
        // Counted while the delivered handler is still running: even after serveWhile has
        // returned, the held click and ticks must not have come in yet.
        pressesDuring = presses;
        ticksDuring = ticks;
    });
    EXPECT_TRUE(workOffThread);
    EXPECT_TRUE(qtServed) << "the UI thread served nothing while the work ran";
    EXPECT_EQ(pressesDuring, 0);
    EXPECT_EQ(ticksDuring, ticksBefore);
    const int ticksAfterWait = ticks;
    pumpQtFor(15ms);
    EXPECT_EQ(presses, 1) << "the click came in afterwards";
    // The work lasted 600 / 20 = 30 intervals. The allowance of two covers the merged tick and a
    // regular one falling into the 15 ms of pumping.
    EXPECT_LE(ticks, ticksAfterWait + 2) << "thirty missed ticks came as one";
    pumpQtFor(200ms);
    EXPECT_GT(ticks, ticksAfterWait + 3) << "the timer goes on";

    // What the work throws reaches the caller.
    EXPECT_THROW(host_.serveWhile([] { throw RuntimeError(ErrorNumber::InvalidPicture, "Invalid picture"); }),
                 RuntimeError);
}

TEST_F(ServicesTest, ModalShowWaitsUntilTheFormIsHidden) {
    Form modal(host_, "Form3");
    modal.caption = "Modal form";
    modal.borderStyle = BorderStyle::FixedDialog;
    modal.setClientSize(200 * 15, 100 * 15);
    int ownerClicks = 0;
    form_->OnClick = [&] { ++ownerClicks; };
    bool ranInside = false;
    // Armed before Show(true), which blocks; the lambda runs in the loop of the modal showing and
    // ends it by hiding the form.
    QTimer::singleShot(300, [&] {
        ranInside = true;
        EXPECT_TRUE(host_.windowOf(modal) && host_.windowOf(modal)->isVisible());
        modal.Hide();
    });
    const auto start = std::chrono::steady_clock::now();
    modal.Show(true);
    EXPECT_TRUE(ranInside);
    // Slightly less than the 300 ms of the timer, to allow for its precision. A Show that returned
    // at once would fail here.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    EXPECT_FALSE(modal.Visible());
    // Unloading ends a modal showing too.
    QTimer::singleShot(100, [&] { modal.Unload(); });
    // Hiding ended the first showing but did not use up the form: the same object is shown modally
    // again, and this time it ends unloaded.
    modal.Show(true);
    EXPECT_FALSE(modal.loaded());
}

}  // namespace
}  // namespace framlet::test
