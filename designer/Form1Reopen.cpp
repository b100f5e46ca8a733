// Reopening a written shape: a form file (dropped on the canvas or named on
// the command line) or the clipboard code (Ctrl+V). The text is read and
// placed in full before anything changes, so that a bad one changes nothing.
#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "designer/Form1.h"
#include "output/vb/ClipboardCodeReader.h"
#include "output/vb/FormFileReader.h"
#include "platform/Error.h"
#include "platform/FileBytes.h"
#include "platform/FileError.h"
#include "platform/Host.h"
#include "platform/text/Excerpt.h"

namespace framlet {

namespace {

// A million vertices take 58 MB; this is far beyond any shape drawn by hand.
constexpr size_t kMaxFormFileBytes = size_t{1} << 30;

const char* const kOpenQuestion = "是否放弃当前作业而打开窗体文件？";
const char* const kPasteQuestion = "是否放弃当前作业而粘贴剪贴板中的图形？";

// The user reads Chinese; the system's own words follow in brackets.
std::string ReadFailureReason(const FileError& error) {
    std::string why;
    switch (error.systemError()) {
    case ENOENT: why = "文件不存在"; break;
    case ENOTDIR: why = "路径中的文件夹不存在"; break;
    case EACCES:
    case EPERM: why = "没有读取权限"; break;
    case EISDIR: why = "这是文件夹，不是文件"; break;
    case EINVAL: why = "不是普通文件"; break;
    case EFBIG: why = "文件太大"; break;
    default: why = "文件无法读取"; break;
    }
    return why + "（" + text::excerpt(error.reason(), text::kQuotedPathCharacters) + "）";
}

std::string OpenFailureMessage(const std::string& path, const std::string& why) {
    return "无法打开窗体文件：\n" + text::pathExcerpt(path) + "\n\n原因：" + why;
}

std::string PasteFailureMessage(const std::string& why) { return "无法粘贴剪贴板中的图形代码。\n\n原因：" + why; }

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void Form1::openShapeFile(const std::string& path) {
    // The start-up tick would reset whatever was opened before it.
    if (!started_) {
        openAfterStart_ = path;
        return;
    }
    ReopenedShape shape;
    try {
        shape = readFormFile(ReadFileBytes(path, kMaxFormFileBytes));
    } catch (const FileError& e) {
        host().MsgBox(OpenFailureMessage(path, ReadFailureReason(e)), MsgBoxStyle::Critical);
        return;
    } catch (const ShapeTextError& e) {
        host().MsgBox(OpenFailureMessage(path, e.what()), MsgBoxStyle::Critical);
        return;
    }
    reopenShape(
        shape, kOpenQuestion, [&path](const std::string& why) { return OpenFailureMessage(path, why); }, FolderOf(path));
}

void Form1::PasteFromClipBoard() {
    ReopenedShape shape;
    try {
        shape = readClipboardCode(host().clipboardGetText());
    } catch (const ShapeTextError& e) {
        host().MsgBox(PasteFailureMessage(e.what()), MsgBoxStyle::Exclamation);
        return;
    }
    reopenShape(shape, kPasteQuestion, PasteFailureMessage, "");
}

void Form1::openFile(const std::string& path) {
    if (!started_) {
        openAfterStart_ = path;
        return;
    }
    if (IsPictureFile(path)) openPictureFile(path);
    else openShapeFile(path);
}

// Of several files, the first is opened.
void Form1::Form_OLEDragDrop(const std::vector<std::string>& files, int shift, float x, float y) {
    if (!files.empty()) openFile(files.front());
}

// A closed shape that went to a file or the clipboard loses nothing; any
// other shape on the canvas, open ones included, is work to ask about.
bool Form1::hasUnexportedWork() const {
    const bool work = state.VertexCount > 0 || state.ShapeClosed ||
                      (state.DrawTool == ToolId::Circle && state.AnchorX != kNoCentre);
    return work && !(state.ShapeClosed && state.Exported);
}

void Form1::reopenShape(const ReopenedShape& shape, const std::string& question,
                        const std::function<std::string(const std::string&)>& failure,
                        const std::string& pictureFolder) {
    // Placed with the offsets as they stand: building again with them
    // writes the same numbers.
    std::vector<POINTAPI> vertices;
    OutlinePlacement::Ellipse ellipse{};
    try {
        const OutlinePlacement placement(Text2->Text(), Text1->Text(), state.CanvasTop);
        if (shape.ellipse) {
            const auto placed = placement.ellipse(shape.box);
            if (!placed) {
                host().MsgBox(failure("椭圆放到画布上后超出了坐标范围"), MsgBoxStyle::Critical);
                return;
            }
            ellipse = *placed;
        } else {
            vertices.reserve(shape.points.size());
            for (size_t i = 0; i < shape.points.size(); ++i) {
                const auto x = placement.vertexX(shape.points[i].X);
                const auto y = placement.vertexY(shape.points[i].Y);
                if (!x || !y) {
                    host().MsgBox(failure("顶点 " + std::to_string(i) + " 放到画布上后超出了坐标范围"),
                                  MsgBoxStyle::Critical);
                    return;
                }
                vertices.push_back(POINTAPI{*x, *y});
            }
        }
    } catch (const RuntimeError&) {
        host().MsgBox(failure("图像位置的数值超出范围"), MsgBoxStyle::Critical);
        return;
    }
    if (hasUnexportedWork() && ask(question, MsgBoxStyle::YesNo + MsgBoxStyle::Question) != MsgBoxResult::Yes)
        return;

    // A relative picture name is looked for beside the form file as well; the
    // name stays as written, for the next Build.
    Picture picture;
    std::string pictureWhy;
    bool pictureLoaded = false;
    if (!shape.picturePath.empty()) {
        pictureLoaded = loadNamedPicture(shape.picturePath, picture, pictureWhy);
        if (!pictureLoaded && !pictureFolder.empty() && shape.picturePath.front() != '/') {
            std::string besideWhy;
            pictureLoaded = loadNamedPicture(pictureFolder + "/" + shape.picturePath, picture, besideWhy);
        }
    }

    // A running preview shows the old shape's outline: it ends first.
    if (previewRunning()) Form2->Unload();
    if (previewRunning() || state.Previewing) {
        state.Previewing = false;
        ReturnForm();
    }
    placeShape(shape, std::move(vertices), ellipse);
    // The shape is in the file or on the clipboard it came from.
    state.Exported = true;
    if (shape.colour) {
        setBackColor(RGB(shape.colour->red, shape.colour->green, shape.colour->blue));
        state.ColorChosen = true;
    } else if (shape.colourStated) {
        // No colour line where one would stand: none was chosen.
        setBackColor(RGB(255, 255, 255));
        state.ColorChosen = false;
    }
    switchPicture(pictureLoaded ? shape.picturePath : std::string(), std::move(picture));
    if (!shape.picturePath.empty() && !pictureLoaded)
        host().MsgBox("图形已打开，但背景图片无法装入：\n" + text::pathExcerpt(shape.picturePath) + "\n\n原因：" + pictureWhy,
                      MsgBoxStyle::Exclamation);
    workSaved();
}

// The state a shape has once closed: as after DrawOK for a polygon (in the
// Line tool) and as after the second click of the Circle tool for an ellipse.
// Whether it counts as exported is the caller's to say.
void Form1::placeShape(const ReopenedShape& shape, std::vector<POINTAPI> vertices,
                       const OutlinePlacement::Ellipse& ellipse) {
    showArcButtons(false);
    state.ArcCenterX = kNoCentre;
    state.ArcState = 0;
    state.RubberBandOn = false;
    state.RubberBandErased = true;
    if (shape.ellipse) {
        state.DrawTool = ToolId::Circle;
        pressToolButton(ToolId::Circle);
        state.VertexCount = 0;
        state.resizeVertices(0, false);
        state.AnchorX = ellipse.AnchorX;
        state.AnchorY = ellipse.AnchorY;
        state.PointerX = ellipse.PointerX;
        state.PointerY = ellipse.PointerY;
    } else {
        state.DrawTool = ToolId::Line;
        pressToolButton(ToolId::Line);
        state.VertexCount = static_cast<int32_t>(vertices.size());
        state.Vertices = std::move(vertices);
        const POINTAPI last = state.lastVertex();
        state.AnchorX = state.PointerX = last.X;
        state.AnchorY = state.PointerY = last.Y;
    }
    state.ShapeClosed = true;
    enableOK(false);
    enableCancel(true);
    enableOutputs(true);
    enableToolButtons(false);
}

}  // namespace framlet
