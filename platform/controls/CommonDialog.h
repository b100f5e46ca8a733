#pragma once
#include "platform/Control.h"

namespace framlet {

// Open, save and colour dialogs. Values stay on the control for its next use.
// A cancelled dialog raises RuntimeError DialogCancelled (32755) to the caller.
class CommonDialog : public Control {
public:
    explicit CommonDialog(std::string name) : Control(ControlKind::CommonDialog, std::move(name)) {}
    std::string FileName;
    std::string Filter;      // "description|pattern|description|pattern..."
    std::string DialogTitle;
    std::string DefaultExt;
    int Flags = 0;
    int FilterIndex = 1;
    Color color = 0;         // 0x00BBGGRR; 0 before the first choice

    void ShowOpen();
    void ShowSave();
    void ShowColor();
};

namespace DialogFlags {
constexpr int ColorRGBInit = 0x1;      // colour dialog starts at Color
constexpr int OverwritePrompt = 0x2;   // save: ask before replacing
constexpr int HideReadOnly = 0x4;
constexpr int PathMustExist = 0x800;
constexpr int FileMustExist = 0x1000;
}  // namespace DialogFlags

}  // namespace framlet
