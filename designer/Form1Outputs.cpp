// The two code outputs, the form file (or, by the save dialog's choice, an
// export to another toolkit) and the clipboard text, and the help launch.
// Both outputs leave the shape as it is and set only Exported, and only once
// the text has really arrived.
#include <string>
#include <string_view>

#include "designer/Form1.h"
#include "designer/HelpToolbarPictures.h"
#include "help/Demo.h"
#include "help/HelpWindow.h"
#include "output/exports/BuildFormats.h"
#include "output/vb/ClipboardCodeGenerator.h"
#include "output/shared/ShapeFile.h"
#include "output/shared/ShapeSnapshot.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/Host.h"
#include "platform/PosixFileSystem.h"
#include "platform/text/Excerpt.h"

namespace framlet {

namespace {

const char* const kFormFileName = "自定义多边形窗体文件.frm";
const char* const kFormFileTitle = "保存为 VB5.0 的窗体文件";
// Ask before replacing, no read-only box, and the must-exist bit, which a
// save dialog does not enforce: a new name can still be chosen.
constexpr int kFormFileFlags =
    DialogFlags::OverwritePrompt | DialogFlags::HideReadOnly | DialogFlags::FileMustExist;
static_assert(kFormFileFlags == 4102);

// The user reads Chinese; the system's own words follow in brackets.
std::string WhyInChinese(const RuntimeError& error) {
    switch (error.number()) {
    case ErrorNumber::PathNotFound: return "文件夹不存在";
    case ErrorNumber::PermissionDenied: return "没有写入权限";
    case ErrorNumber::DiskFull: return "磁盘空间不足";
    case ErrorNumber::PathFileAccess: return "该位置是文件夹或无法访问";
    case ErrorNumber::BadFileName: return "文件名无效";
    case ErrorNumber::DeviceIO: return "设备读写错误";
    case ErrorNumber::Overflow: return "图像位置的数值超出范围";
    default: return "出现错误";
    }
}

std::string WriteFailureMessage(const std::string& path, const RuntimeError& error, BuildFormat format) {
    const auto* fileError = dynamic_cast<const FileError*>(&error);
    const std::string reason = fileError ? fileError->reason() : std::string(error.what());
    const char* const what = format == BuildFormat::FormFile ? "无法保存窗体文件：\n" : "无法保存导出文件：\n";
    return what + text::pathExcerpt(path) + "\n\n原因：" + WhyInChinese(error) + "（" +
           text::excerpt(reason, text::kQuotedPathCharacters) + "）";
}

}  // namespace

void Form1::CopyInClipBoard() {
    if (state.ColorChosen) GetColors();
    GeneratedText code;
    try {
        generateClipboardCode(ShapeSnapshot::of(state, LoadDialog->FileName, Text2->Text(), Text1->Text()), code);
    } catch (const RuntimeError& e) {
        host().MsgBox("无法生成代码。\n\n原因：" + WhyInChinese(e) + "（" +
                          text::excerpt(e.what(), text::kQuotedPathCharacters) + "）",
                      MsgBoxStyle::Exclamation);
        return;
    }
    // Another program may hold the clipboard; then nothing was copied and
    // the shape counts as not exported.
    if (!host().clipboardClear() || !host().clipboardSetText(code.takeText())) {
        host().MsgBox("无法将代码复制到剪贴板：剪贴板可能正被其他程序占用。\n请稍后再试。",
                      MsgBoxStyle::Exclamation);
        return;
    }
    state.Exported = true;
    workSaved();
}

void Form1::BuildCode() {
    // The settings stay on the dialog, also for the colour choice sharing it.
    // Each Build proposes the form file again, whatever was chosen last, in
    // the folder where the last Build of this session saved.
    SaveDialog->FileName = kFormFileName;
    if (!lastBuildFolder_.empty())
        SaveDialog->FileName = lastBuildFolder_ + (lastBuildFolder_.ends_with('/') ? "" : "/") + kFormFileName;
    SaveDialog->Filter = buildFilter();  // the form file's two entries, then the exports
    SaveDialog->FilterIndex = 1;
    SaveDialog->Flags = kFormFileFlags;
    SaveDialog->DialogTitle = kFormFileTitle;
    try {
        SaveDialog->ShowSave();
    } catch (const RuntimeError&) {
        return;  // Cancel: nothing is written, nothing is said
    }
    const BuildFormat format = buildFormatAt(SaveDialog->FilterIndex);
    const std::string path = pathForFormat(SaveDialog->FileName, format);
    // The dialog asked about the name it returned; a name that got its
    // extension only here is asked about now.
    if (path != SaveDialog->FileName) {
        FileSystem& fs = outputFileSystem ? *outputFileSystem : PosixFileSystem::Instance();
        FileStatus existing;
        if (fs.status(path, existing) == 0 &&
            host().msgBox(text::pathExcerpt(path) + " 已存在。\n要替换它吗？", MsgBoxStyle::YesNo + MsgBoxStyle::Question, "") !=
                MsgBoxResult::Yes) {
            return;
        }
    }

    if (state.ColorChosen) GetColors();
    try {
        // The lines go to a temporary file that replaces the old one only
        // once all of them are on disk; an error anywhere drops it.
        const ShapeSnapshot shape = ShapeSnapshot::of(state, LoadDialog->FileName, Text2->Text(), Text1->Text());
        const Picture& picture = Picture1->picture();
        writeShapeFile(path, format, shape, PictureSize{picture.width(), picture.height()}, outputFileSystem);
    } catch (const RuntimeError& e) {
        host().MsgBox(WriteFailureMessage(path, e, format), MsgBoxStyle::Critical);
        return;
    }
    state.Exported = true;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) lastBuildFolder_ = path.substr(0, slash == 0 ? 1 : slash);
    workSaved();
}

// The help window brings the designer back and unloads the demo when it
// closes, whatever closes it.
void Form1::ShowHelp() {
    if (!demo_) demo_ = std::make_unique<Demo>(host());
    if (!helpWindow_) {
        helpWindow_ = std::make_unique<HelpWindow>(
            host(), HelpWindow::Designer{[this] { Show(); }, [this] { if (demo_) demo_->Unload(); }});
    }
    // Its two pictures of the toolbar are taken while the toolbar is on screen.
    const HelpToolbarPictures pictures = takeHelpToolbarPictures(*this);
    helpWindow_->setToolbarPictures(pictures.left, pictures.right);
    Hide();
    demo_->Show();
    helpWindow_->Show();
}

}  // namespace framlet
