/*
 * Runs the file, colour and message boxes modally and translates their settings and results. The
 * file and colour dialogs read their start values from a CommonDialog and write back to it only
 * when the user accepts, so cancelling leaves it as it was. The file dialog relies on the order of
 * the filter list, which links the 1-based FilterIndex to Qt's type box, and on child widgets of
 * Qt's own dialog, found by object name. The message box instead maps bits of a style number to
 * buttons and returns the answer code of the one chosen.
 */
#include "platform/qt/QtDialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <memory>
#include <vector>

#include "platform/Host.h"
#include "platform/controls/CommonDialog.h"
#include "platform/qt/QtConvert.h"

namespace framlet {

// Each description and pattern pair yields one filter in the same order, which runFileDialog needs
// to turn positions into FilterIndex. A last description without a pattern matches everything:
// "Text|*.txt|All" gives "Text (*.txt)" and "All (*)".
QStringList qtNameFilters(const std::string& filter) {
    const QStringList parts = qs(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Splitting an empty string would still give one empty part, and so a nameless filter.
    if (filter.empty()) return filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i];
        QString patterns = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*");
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        if (patterns.isEmpty()) patterns = QStringLiteral("*");
        // The patterns go in the last parentheses, where Qt reads them; the
        // description is shown as it is (see HideNameFilterDetails).
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

namespace {

// The extensions a Qt name filter names plainly ("*.svg"), in its order;
// wildcards such as "*.*" name none.
QStringList plainExtensions(const QString& filter) {
    QStringList extensions;
    // The last parentheses are the ones qtNameFilters added, so a description may contain its own.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) return extensions;
    for (const QString& pattern : filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!pattern.startsWith(QStringLiteral("*."))) continue;
        // Everything after "*." counts as the extension, so "*.tar.gz" gives "tar.gz".
        const QString extension = pattern.mid(2);
        if (!extension.isEmpty() && !extension.contains(QLatin1Char('*')) && !extension.contains(QLatin1Char('?')) &&
            !extension.contains(QLatin1Char('[')))
            extensions << extension;
    }
    return extensions;
}

// Choosing another file type in a save dialog, Qt gives the typed name that
// type's extension, and for a type of any name ("*.*") the extension "*":
// the name is then left as it was before.
void keepNameOnWildcardType(QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) return;
    // Both handlers below share this string, and it has to outlive this function; it is freed when
    // the last connection goes.
    auto before = std::make_shared<QString>(name->text());
    // textEdited fires for the user's typing but not for setText, so a name changed by the program
    // does not overwrite the remembered one here.
    QObject::connect(name, &QLineEdit::textEdited, name, [before](const QString& text) { *before = text; });
    QObject::connect(&dialog, &QFileDialog::filterSelected, name, [name, before](const QString& filter) {
        // With "a.svg" remembered and the box now holding "a.*", the suffix is "*" and "a.svg" is
        // put back. Either way the resulting name is what the next change of type starts from.
        if (plainExtensions(filter).isEmpty() && QFileInfo(name->text()).suffix().contains(QLatin1Char('*')))
            name->setText(*before);
        *before = name->text();
    });
}

}  // namespace

bool runFileDialog(QWidget* parent, CommonDialog& d, bool save) {
    const QString title = d.DialogTitle.empty() ? (save ? QStringLiteral("另存为") : QStringLiteral("打开")) : qs(d.DialogTitle);
    QFileDialog dialog(parent, title);
    // The lookups of "fileNameEdit" and "fileTypeCombo" need Qt's own dialog; a native one would
    // not offer these widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The option is a negative one: Qt asks before overwriting only when saving with the
    // OverwritePrompt flag set.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && (d.Flags & DialogFlags::OverwritePrompt)));
    const QStringList filters = qtNameFilters(d.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1; a value outside the list leaves Qt's first type selected.
        if (d.FilterIndex >= 1 && d.FilterIndex <= filters.size()) dialog.selectNameFilter(filters[d.FilterIndex - 1]);
    }
    if (!d.DefaultExt.empty()) dialog.setDefaultSuffix(qs(d.DefaultExt));
    if (!d.FileName.empty()) {
        const QFileInfo initial(qs(d.FileName));
        // A path sets both folder and name: "/tmp/b.svg" opens /tmp with "b.svg" filled in. A bare
        // name leaves the dialog's folder alone.
        if (initial.isAbsolute() || d.FileName.find('/') != std::string::npos) {
            dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        } else {
            dialog.selectFile(qs(d.FileName));
        }
    }
    // After the name is placed: what it was before a change of type.
    if (save && filters.size() > 1) keepNameOnWildcardType(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    d.FileName = utf8(QDir::toNativeSeparators(dialog.selectedFiles().first()));
    // With HideNameFilterDetails Qt 6.4 names the chosen type by its
    // description alone, which two types may share: the type box's place in
    // its list says which one it is.
    const auto* type = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    qsizetype chosen = type ? type->currentIndex() : -1;
    // Without a usable place in the list, the type is looked up by its text. If that fails too, as
    // it must when there are no filters, the result is -1 and FilterIndex keeps its value.
    if (chosen < 0 || chosen >= filters.size()) chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0) d.FilterIndex = static_cast<int>(chosen) + 1;
    return true;
}

// An accepted colour is stored as plain 0x00BBGGRR even if the start value was a system colour:
// 0x8000000F accepted unchanged comes back as 0x00C8D0D4.
bool runColorDialog(QWidget* parent, CommonDialog& d) {
    QColorDialog dialog(toQColor(d.color), parent);
    dialog.setWindowTitle(d.DialogTitle.empty() ? QStringLiteral("颜色") : qs(d.DialogTitle));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    d.color = fromQColor(dialog.selectedColor());
    return true;
}

// The style packs three choices: the low three bits pick the buttons, the bits under 0x70 the
// icon, and bits 8 and 9 the default button. An unknown button set shows OK alone, so there is at
// least one button.
int runMessageBox(QWidget* parent, const std::string& text, int style, const std::string& title) {
    struct Choice {
        const char* label;
        QMessageBox::ButtonRole role;
        int answer;
    };
    // The roles also matter for closing the box: where no escape button is set below, Qt takes the
    // only button with a reject or no role, which is No for Yes/No and Abort for
    // Abort/Retry/Ignore.
    const Choice ok{"确定", QMessageBox::AcceptRole, MsgBoxResult::OK};
    const Choice cancel{"取消", QMessageBox::RejectRole, MsgBoxResult::Cancel};
    const Choice abort{"中止(&A)", QMessageBox::RejectRole, MsgBoxResult::Abort};
    const Choice retry{"重试(&R)", QMessageBox::AcceptRole, MsgBoxResult::Retry};
    const Choice ignore{"忽略(&I)", QMessageBox::AcceptRole, MsgBoxResult::Ignore};
    const Choice yes{"是(&Y)", QMessageBox::YesRole, MsgBoxResult::Yes};
    const Choice no{"否(&N)", QMessageBox::NoRole, MsgBoxResult::No};
    std::vector<Choice> choices;
    switch (style & 7) {
        case MsgBoxStyle::OKCancel: choices = {ok, cancel}; break;
        case MsgBoxStyle::AbortRetryIgnore: choices = {abort, retry, ignore}; break;
        case MsgBoxStyle::YesNoCancel: choices = {yes, no, cancel}; break;
        case MsgBoxStyle::YesNo: choices = {yes, no}; break;
        case MsgBoxStyle::RetryCancel: choices = {retry, cancel}; break;
        default: choices = {ok}; break;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (style & 0x70) {
        case MsgBoxStyle::Critical: icon = QMessageBox::Critical; break;
        case MsgBoxStyle::Question: icon = QMessageBox::Question; break;
        case MsgBoxStyle::Exclamation: icon = QMessageBox::Warning; break;
        case MsgBoxStyle::Information: icon = QMessageBox::Information; break;
        default: break;
    }
    QMessageBox box(icon, qs(title), qs(text), QMessageBox::NoButton, parent);
    // Keeps Qt from reading text that looks like markup as rich text.
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (const Choice& c : choices) buttons.emplace_back(box.addButton(QString::fromUtf8(c.label), c.role), c.answer);
    // 256 and 512 make the second or third button the default.
    const size_t defaultIndex = static_cast<size_t>((style >> 8) & 3);
    // Style 256 gives index 1, the second button. An index past the last button, such as 512 with
    // only two, falls back to the first.
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0].first);
    // Escape answers Cancel where there is such a button, and a lone button answers for itself.
    for (auto& [button, answer] : buttons)
        if (answer == MsgBoxResult::Cancel || (buttons.size() == 1)) box.setEscapeButton(button);
    box.exec();
    for (auto& [button, answer] : buttons)
        if (box.clickedButton() == button) return answer;
    // Closed without a button: the answer of its escape button, if it has one.
    for (auto& [button, answer] : buttons)
        if (box.escapeButton() == button) return answer;
    // Reached when neither lookup finds a button; the last one's answer then stands.
    return buttons.back().second;
}

}  // namespace framlet
