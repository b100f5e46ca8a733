#pragma once
// What Build can write, by the entry chosen in its save dialog: the two form
// file entries first (the form file, and the form file under any name), then
// the exports to other toolkits. Index 1 is the dialog's default.
#include <string>

#include "output/exports/ExportOutline.h"
#include "output/vb/GeneratedText.h"

namespace framlet {

enum class BuildFormat { FormFile, Svg, Css, QtCpp, Win32C };

// The dialog's filter: the form file's two entries exactly as they always
// were, then one entry per export.
const std::string& buildFilter();
// The format of a 1-based filter index; anything outside the list writes the
// form file.
BuildFormat buildFormatAt(int filterIndex);
// "svg", "css", "cpp", "c"; "frm" for the form file.
const char* buildExtension(BuildFormat format);

// The chosen path with the format's extension when it has none, or when it
// still carries the form file's while an export was chosen (the proposed
// name ends in ".frm"). Other names are the user's and stay.
std::string pathForFormat(const std::string& path, BuildFormat format);

// One of the exports into out (not the form file, which has its own input).
void generateExport(BuildFormat format, const ExportOutline& outline, GeneratedText& out);

}  // namespace framlet
