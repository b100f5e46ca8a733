#pragma once
// The common dialogs and the message box on Qt's own widgets, in the
// runtime's terms: filters "description|pattern;pattern|...", colours
// 0x00BBGGRR, message box styles and answer codes.
#include <QStringList>
#include <string>

class QWidget;

namespace framlet {

class CommonDialog;

// "Pictures|*.bmp;*.jpg|All|*.*" → {"Pictures (*.bmp *.jpg)", "All (*.*)"}.
QStringList qtNameFilters(const std::string& filter);

bool runFileDialog(QWidget* parent, CommonDialog& dialog, bool save);
bool runColorDialog(QWidget* parent, CommonDialog& dialog);
int runMessageBox(QWidget* parent, const std::string& text, int style, const std::string& title);

}  // namespace framlet
