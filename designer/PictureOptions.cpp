// The background picture, its offsets, the grid switch and the canvas colour.
// Setting Check1 or an offset text from code runs its handler at once, inside
// the running one; the error paths below rely on that.
#include <functional>
#include <string>
#include <utility>

#include "designer/Form1.h"
#include "platform/Error.h"
#include "platform/Host.h"
#include "platform/Numeric.h"
#include "platform/Picture.h"

namespace framlet {

namespace {

// The six pairs of the forms runtime's days first, as they always were; the
// formats read since follow. The type chosen only filters the list: a file
// is read by its first bytes, whatever its name.
const char* const kPictureFilter =
    "所有图形文件|*.bmp;*.jpg;*.gif;*.wmf;*.emf;*.dib|JPEG文件(*.JPG)|*.jpg|位图文件(*.BMP *.DIB)|*.bmp;*.dib|"
    "GIF文件(*.GIF)|*.gif|元文件(*.WMF *.EMF)|*.wmf;*.emf|所有文件(*.*)|*.*|"
    "所有支持的图形文件|*.bmp;*.dib;*.jpg;*.jpeg;*.gif;*.wmf;*.emf;*.png;*.webp;*.tif;*.tiff;*.svg|"
    "PNG文件(*.PNG)|*.png|WebP文件(*.WEBP)|*.webp|TIFF文件(*.TIF *.TIFF)|*.tif;*.tiff|SVG文件(*.SVG)|*.svg";

// The busy pointer while a picture loads (up to seconds for a large one),
// gone before any message about it. An empty name loads nothing.
class BusyPointer {
public:
    BusyPointer(Host& host, bool shown) : host_(host), shown_(shown) {
        if (shown_) host_.setBusy(true);
    }
    ~BusyPointer() {
        if (shown_) host_.setBusy(false);
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Host& host_;
    bool shown_;
};

std::string TooLargeMessage(const PictureTooLarge& e) {
    return "图像太大，无法装入！（" + std::to_string(e.width()) + " × " + std::to_string(e.height()) + " 像素）";
}

// Decoded off the window's thread: the window repaints and answers the
// window manager meanwhile, while input waits behind the busy pointer.
Picture LoadWhileServing(Host& host, const std::string& path) {
    const BusyPointer busy(host, !path.empty());
    return LoadPicture(path, [&host](const std::function<void()>& wait) { host.serveWhile(wait); });
}

}  // namespace

void Form1::OpenPicture() {
    const std::string shownBefore = LoadDialog->FileName;
    // The steps run in order under one handler; an invalid picture resumes
    // at the step that failed, as the runtime's Resume does.
    int step = 1;
    for (;;) {
        try {
            switch (step) {
            case 1:
                LoadDialog->Filter = kPictureFilter;
                step = 2;
                [[fallthrough]];
            case 2:
                LoadDialog->ShowOpen();  // Cancel raises an error
                step = 3;
                [[fallthrough]];
            case 3:
                Picture1->setPicture(LoadWhileServing(host(), LoadDialog->FileName));
                step = 4;
                [[fallthrough]];
            case 4:
                state.PictureFile = LoadDialog->FileName;
                step = 5;
                [[fallthrough]];
            case 5:
                // If it was unchecked, its Click restores the name and redraws.
                Check1->setValue(1);
                step = 6;
                [[fallthrough]];
            default:
                Refurbish();
                return;
            }
        } catch (const RuntimeError& e) {
            if (e.number() == ErrorNumber::InvalidPicture) {
                host().msgBox("打开了无效的图像文件!", 16, "");
                LoadDialog->FileName.clear();
                // With the name gone, checking Check1 again in step 5 finds no
                // picture and opens the dialog anew.
                Check1->setValue(0);
                continue;
            }
            // A picture too large to hold is no invalid file: it is said so,
            // then it goes as the other load errors do. The picture shown
            // before stays, and the dialog does not open again, since choosing
            // the same file would only fail again.
            if (const auto* large = dynamic_cast<const PictureTooLarge*>(&e))
                host().msgBox(TooLargeMessage(*large), 16, "");
            // A file that could not be read must not stay the active picture
            // name: the canvas and the generated code would point at it.
            if (step <= 3) LoadDialog->FileName = shownBefore;
            if (state.PictureFile.empty()) Check1->setValue(0);
            return;
        }
    }
}

bool Form1::loadNamedPicture(const std::string& path, Picture& picture, std::string& why) {
    try {
        picture = LoadWhileServing(host(), path);
        return true;
    } catch (const PictureTooLarge& e) {
        why = TooLargeMessage(e);
    } catch (const RuntimeError& e) {
        why = e.number() == ErrorNumber::InvalidPicture ? "不是有效的图像文件" : "文件无法读取";
    }
    return false;
}

// As a picture chosen in the open dialog: a file that is no picture gets
// the dialog's message, one too large its own; other failures say why.
void Form1::openPictureFile(const std::string& path) {
    Picture picture;
    try {
        picture = LoadWhileServing(host(), path);
    } catch (const PictureTooLarge& e) {
        host().msgBox(TooLargeMessage(e), 16, "");
        return;
    } catch (const RuntimeError& e) {
        if (e.number() == ErrorNumber::InvalidPicture) {
            host().msgBox("打开了无效的图像文件!", 16, "");
            return;
        }
        const char* why = "文件无法读取";
        if (e.number() == ErrorNumber::FileNotFound) why = "文件不存在";
        if (e.number() == ErrorNumber::PathNotFound) why = "路径中的文件夹不存在";
        if (e.number() == ErrorNumber::PermissionDenied) why = "没有读取权限";
        host().MsgBox("图片无法装入：\n" + path + "\n\n原因：" + why, MsgBoxStyle::Critical);
        return;
    }
    switchPicture(path, std::move(picture));
}

// As a picture chosen in the open dialog is shown, and as unchecking Check1
// hides one: the name the picture had stays in PictureFile.
void Form1::switchPicture(const std::string& path, Picture picture) {
    if (path.empty()) {
        if (Check1->Value() == 0) Refurbish();
        else Check1->setValue(0);  // its Click keeps the old name and redraws
        return;
    }
    Picture1->setPicture(std::move(picture));
    state.PictureFile = path;
    LoadDialog->FileName = path;
    if (Check1->Value() == 1) Refurbish();
    else Check1->setValue(1);  // its Click shows the name just set and redraws
}

void Form1::Check1_Click() {
    if (Check1->Value() == 0) {
        // Hidden: the name is kept for switching it on again.
        state.PictureFile = LoadDialog->FileName;
        LoadDialog->FileName.clear();
    } else if (state.PictureFile.empty()) {
        OpenPicture();
    } else {
        LoadDialog->FileName = state.PictureFile;
    }
    Refurbish();
}

void Form1::Check2_Click() { Refurbish(); }

void Form1::Text1_Change() { offsetChanged(*Text1); }

void Form1::Text2_Change() { offsetChanged(*Text2); }

void Form1::offsetChanged(TextBox& field) {
    try {
        // Each clamp re-enters this handler, which redraws; this one then goes on.
        if (Val(field.Text()) > 1000) field.setText("1000");
        if (Val(field.Text()) < -999) field.setText("-999");
        Refurbish();
    } catch (const RuntimeError&) {
        host().msgBox("只能输入数字！", 48, "");
    }
}

void Form1::SelectColor() {
    try {
        SaveDialog->ShowColor();  // Cancel raises an error: nothing changes
        state.ColorChosen = true;
        setBackColor(SaveDialog->color);
        Refurbish();
    } catch (const RuntimeError&) {
    }
}

}  // namespace framlet
