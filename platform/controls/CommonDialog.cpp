/*
 * Hands each dialog request to the host of the control's form and passes the result to finish,
 * which turns a false one into an error or a quiet return. The public fields hold the dialog's
 * values, so the design copy gathers them into Fields.
 */
#include "platform/controls/CommonDialog.h"

#include "platform/Error.h"
#include "platform/Form.h"
#include "platform/Host.h"

namespace framlet {

namespace {
Host& hostOf(const CommonDialog& dialog) {
    if (!dialog.form())
        throw RuntimeError(ErrorNumber::InvalidProperty, "The dialog is on no form");
    // Evaluated before finish, so a control on no form throws even with CancelError off.
    return dialog.form()->host();
}
}  // namespace

void CommonDialog::finish(bool ok) {
    if (!ok && CancelError) throw RuntimeError(ErrorNumber::DialogCancelled, "Cancel was selected.");
}

void CommonDialog::ShowOpen() { finish(hostOf(*this).showOpenDialog(*this)); }

void CommonDialog::ShowSave() { finish(hostOf(*this).showSaveDialog(*this)); }

void CommonDialog::ShowColor() { finish(hostOf(*this).showColorDialog(*this)); }

void CommonDialog::saveDesign() {
    Control::saveDesign();
    // Values match Fields by position; two strings swapped here would still compile.
    design_ = Fields{FileName, Filter, DialogTitle, DefaultExt, Flags, FilterIndex, color, CancelError};
}

void CommonDialog::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    FileName = design_->fileName;
    Filter = design_->filter;
    DialogTitle = design_->dialogTitle;
    DefaultExt = design_->defaultExt;
    Flags = design_->flags;
    FilterIndex = design_->filterIndex;
    color = design_->color;
    CancelError = design_->cancelError;
}

}  // namespace framlet
