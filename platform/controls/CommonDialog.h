#pragma once
#include "platform/Control.h"

namespace framlet {

// Open, save and colour dialogs, shown modally by the form's host. Values
// stay on the control for its next use. With CancelError (on by default) a
// cancelled dialog raises RuntimeError DialogCancelled (32755) to the caller
// and changes nothing; without it a cancel returns quietly.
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
    bool CancelError = true;

    // A dialog on a control that is on no form raises RuntimeError
    // InvalidProperty (380): there is no host to show it.
    void ShowOpen();
    void ShowSave();
    void ShowColor();

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    struct Fields {
        std::string fileName, filter, dialogTitle, defaultExt;
        int flags, filterIndex;
        Color color;
        bool cancelError;
    };
    void finish(bool ok);
    std::optional<Fields> design_;
};

namespace DialogFlags {
constexpr int ColorRGBInit = 0x1;      // colour dialog starts at Color
constexpr int OverwritePrompt = 0x2;   // save: ask before replacing
constexpr int HideReadOnly = 0x4;
constexpr int PathMustExist = 0x800;
constexpr int FileMustExist = 0x1000;
}  // namespace DialogFlags

}  // namespace framlet
