#pragma once
// The modality of a form shown modally that picks from another form's
// canvas (Form::canvasPickSource): while it is installed, no other form's
// window takes input, except that a left press on the source's canvas goes
// to the modal form's OnCanvasPick. Qt's own dialogs and message boxes,
// opened from the modal form, keep their own modality.
#include <QObject>

namespace framlet {

class Form;
class QtHost;

class QtCanvasPick : public QObject {
public:
    // Installs itself on the application; the modal form's window must be shown.
    QtCanvasPick(QtHost& host, Form& modal);
    ~QtCanvasPick() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QtHost& host_;
    Form& modal_;
};

}  // namespace framlet
