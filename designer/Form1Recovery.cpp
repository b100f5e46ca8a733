// Unexported work kept in a recovery file while the program runs, and
// offered again at the next start when the program did not end normally.
#include <algorithm>
#include <ctime>
#include <string>
#include <utility>

#include "designer/Form1.h"
#include "platform/FileBytes.h"
#include "platform/FileError.h"
#include "platform/Host.h"
#include "recovery/RecoveryFolder.h"
#include "recovery/RecoveryFormat.h"
#include "recovery/RecoveryKeeper.h"

namespace framlet {

namespace {

// Far beyond a million vertices (about 14 MB).
constexpr size_t kMaxRecoveryBytes = size_t{1} << 30;

std::string WhenWritten(std::time_t t) {
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&t, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string WhatItHolds(const RecoveryWork& work) {
    if (work.isEllipse()) return work.fields.ShapeClosed ? "椭圆" : "未完成的椭圆";
    return std::string(work.fields.ShapeClosed ? "闭合的多边形，" : "未闭合的多边形，") +
           std::to_string(work.vertices.size()) + " 个顶点";
}

std::string RestoreQuestion(const RecoveryWork& work, std::time_t written) {
    return "是否恢复上次未导出的作业？\n\n（" + WhatItHolds(work) + "，保存于 " + WhenWritten(written) + "）";
}

std::string DamagedMessage(const std::string& file, const std::string& why, const std::string& aside) {
    return "恢复文件已损坏，无法恢复：\n" + file + "\n\n原因：" + why + "\n\n" +
           (aside.empty() ? std::string("该文件已删除。") : "该文件已改名为：\n" + aside);
}

std::string ReadFailure(const FileError& e) { return "文件无法读取（" + e.reason() + "）"; }

// A name quoted in a message stays readable, however long it is: its start
// and its end, cut between characters.
std::string Readable(const std::string& name) {
    constexpr size_t kKeep = 120;
    if (name.size() <= 2 * kKeep + 20) return name;
    const auto atCharacter = [&](size_t i) {
        while (i > 0 && i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) --i;
        return i;
    };
    const size_t head = atCharacter(kKeep), tail = atCharacter(name.size() - kKeep);
    return name.substr(0, head) + "…" + name.substr(tail);
}

}  // namespace

void Form1::keepRecovery(RecoveryFolder& folder, FileSystem* fileSystem) {
    recoveryFolder_ = &folder;
    recovery_ = std::make_unique<RecoveryKeeper>(host(), folder.ownFile(), fileSystem);
    RecoveryTimer = &add<Timer>(nullptr, "RecoveryTimer");
    RecoveryTimer->setInterval(RecoveryKeeper::kLookInterval);
    RecoveryTimer->Tick = [this] { lookAtWork(); };
}

// What a recovery file keeps of the designer: the band's end and the arc
// under way change with every move and are left out.
RecoveryView Form1::recoveryView() const {
    RecoveryView v;
    RecoveryFields& f = v.fields;
    f.DrawTool = state.DrawTool >= ToolId::Line && state.DrawTool <= ToolId::Arc ? state.DrawTool : ToolId::Line;
    f.ShapeClosed = state.ShapeClosed;
    f.CanvasTop = state.CanvasTop;
    if (f.DrawTool == ToolId::Circle) {
        f.AnchorX = state.AnchorX;
        f.AnchorY = state.AnchorX == kNoCentre ? 0 : state.AnchorY;
        // The corner moves with the pointer until the ellipse is complete.
        if (state.ShapeClosed) {
            f.PointerX = state.PointerX;
            f.PointerY = state.PointerY;
        }
    } else {
        const size_t count = std::min(static_cast<size_t>(std::max(state.VertexCount, 0)), state.Vertices.size());
        v.vertices = std::span<const POINTAPI>(state.Vertices.data(), count);
    }
    const size_t strokes = std::min(static_cast<size_t>(std::max(state.StrokeCount, 0)), state.StrokeStarts.size());
    v.strokeStarts = std::span<const int32_t>(state.StrokeStarts.data(), strokes);
    f.PictureShown = Check1->Value() == 1 && !LoadDialog->FileName.empty();
    f.PictureFile = f.PictureShown ? LoadDialog->FileName : state.PictureFile;
    f.OffsetXText = Text2->Text();
    f.OffsetYText = Text1->Text();
    f.ColorChosen = state.ColorChosen;
    f.BackColor = BackColor();
    return v;
}

void Form1::lookAtWork() {
    if (!recovery_ || !started_) return;
    recovery_->look(recoveryView());
    const std::string why = recovery_->takeFailure();
    if (!why.empty())
        host().MsgBox("无法保存恢复文件，程序意外结束时当前作业将无法恢复：\n" + recovery_->file() + "\n\n原因：" + why,
                      MsgBoxStyle::Exclamation);
}

void Form1::workSaved() {
    if (recovery_) recovery_->saved(recoveryView());
}

void Form1::discardRecovery() {
    if (recovery_) recovery_->discard();
}

void Form1::saveRecoveryNow() {
    if (recovery_ && started_) recovery_->writeNow(recoveryView());
}

void Form1::offerRecoveredWork() {
    if (!started_) {
        offerAfterStart_ = true;
        return;
    }
    if (!recoveryFolder_ || !recovery_) return;
    // Newest first; once one is restored the others wait for a later start.
    for (RecoveryFolder::Orphan& orphan : recoveryFolder_->claimOrphans()) {
        RecoveryWork work;
        std::string why;
        try {
            work = parseRecoveryText(ReadFileBytes(orphan.file(), kMaxRecoveryBytes));
        } catch (const FileError& e) {
            why = ReadFailure(e);
        } catch (const RecoveryFormatError& e) {
            why = e.what();
        }
        if (!why.empty()) {
            const std::string file = orphan.file();
            const std::string aside = orphan.setAside();
            host().MsgBox(DamagedMessage(file, why, aside), MsgBoxStyle::Exclamation);
            continue;
        }
        if (ask(RestoreQuestion(work, orphan.modified()), MsgBoxStyle::YesNo + MsgBoxStyle::Question) !=
            MsgBoxResult::Yes) {
            orphan.remove();
            continue;
        }
        const bool moved = orphan.adoptAs(recovery_->file());
        restoreWork(work);
        if (moved) {
            recovery_->adopted();
        } else {
            // Kept under this program's name before the old file goes.
            recovery_->writeNow(recoveryView());
            orphan.remove();
        }
        return;
    }
}

// The work comes back unexported, as the tools left it: a closed shape as
// after DrawOK (or the Circle tool's second click), an open one ready for
// its tool to go on.
void Form1::restoreWork(const RecoveryWork& work) {
    const RecoveryFields& f = work.fields;
    if (previewRunning()) Form2->Unload();
    if (previewRunning() || state.Previewing) {
        state.Previewing = false;
        ReturnForm();
    }
    // The offsets first, while the shape is empty: each field redraws.
    state.VertexCount = 0;
    Text2->setText(f.OffsetXText);
    Text1->setText(f.OffsetYText);
    if (f.ColorChosen) setBackColor(f.BackColor);
    else setBackColor(RGB(255, 255, 255));
    state.ColorChosen = f.ColorChosen;

    // The toolbar may have another height on this screen.
    const int32_t shift = state.CanvasTop - f.CanvasTop;
    showArcButtons(false);
    state.ArcCenterX = kNoCentre;
    state.ArcState = 0;
    state.RubberBandErased = true;
    state.StrokeStarts = work.strokeStarts;
    state.StrokeCount = static_cast<int32_t>(work.strokeStarts.size());
    state.DrawTool = f.DrawTool;
    pressToolButton(f.DrawTool);
    state.ShapeClosed = f.ShapeClosed;
    state.Exported = false;
    if (work.isEllipse()) {
        state.resizeVertices(0, false);
        state.AnchorX = f.AnchorX;
        state.AnchorY = f.AnchorY + shift;
        state.PointerX = f.ShapeClosed ? f.PointerX : f.AnchorX;
        state.PointerY = (f.ShapeClosed ? f.PointerY : f.AnchorY) + shift;
        state.RubberBandOn = false;
    } else {
        state.Vertices = work.vertices;
        for (POINTAPI& p : state.Vertices) p.Y += shift;
        state.VertexCount = static_cast<int32_t>(state.Vertices.size());
        const POINTAPI last = state.lastVertex();
        state.AnchorX = state.PointerX = last.X;
        state.AnchorY = state.PointerY = last.Y;
        // The band comes back with the next move, from the last vertex.
        state.RubberBandOn = !f.ShapeClosed;
    }
    enableOutputs(f.ShapeClosed);
    enableToolButtons(!f.ShapeClosed);
    enableOK(!f.ShapeClosed && !work.isEllipse() && state.VertexCount >= 3);
    enableCancel(true);

    Picture picture;
    std::string why;
    const bool loaded = !f.PictureFile.empty() && loadNamedPicture(f.PictureFile, picture, why);
    if (loaded && f.PictureShown) {
        switchPicture(f.PictureFile, std::move(picture));
    } else {
        switchPicture({}, {});
        if (loaded) {
            // Switched off, as it was: the name waits for Check1.
            Picture1->setPicture(std::move(picture));
            state.PictureFile = f.PictureFile;
        }
    }
    if (!f.PictureFile.empty() && !loaded)
        host().MsgBox("作业已恢复，但背景图片无法装入：\n" + Readable(f.PictureFile) + "\n\n原因：" + why,
                      MsgBoxStyle::Exclamation);
}

}  // namespace framlet
