/*
 * Ties the entries of the save dialog to the export writers through one table. The filter text,
 * the format of a chosen index and the extension are all read from kEntries, so they stay in step
 * when a row is added; a new format also needs its case in generateExport.
 */
#include "output/exports/BuildFormats.h"

#include <stdexcept>

#include "output/exports/CssExporter.h"
#include "output/exports/QtCodeExporter.h"
#include "output/exports/SvgExporter.h"
#include "output/exports/Win32CodeExporter.h"

namespace framlet {

namespace {

struct Entry {
    BuildFormat format;
    const char* extension;
    const char* filter;  // "description|pattern"
};

// In the dialog's order; the first two are the form file's.
constexpr Entry kEntries[] = {
    {BuildFormat::FormFile, "frm", " VB 5.0 窗体文件(*.frm)|*.frm"},
    {BuildFormat::FormFile, "frm", "所有文件(*.*)|*.*"},
    {BuildFormat::Svg, "svg", "SVG 图形(*.svg)|*.svg"},
    {BuildFormat::Css, "css", "CSS 样式表 clip-path(*.css)|*.css"},
    {BuildFormat::QtCpp, "cpp", "Qt C++ 代码(*.cpp)|*.cpp"},
    {BuildFormat::Win32C, "c", "Win32 C 代码(*.c)|*.c"},
};

}  // namespace

// Each entry already holds one bar between description and pattern, so joining with another gives
// the flat list of pairs.
const std::string& buildFilter() {
    static const std::string filter = [] {
        std::string f;
        for (const Entry& e : kEntries) {
            if (!f.empty()) f += '|';
            f += e.filter;
        }
        return f;
    }();
    return filter;
}

BuildFormat buildFormatAt(int filterIndex) {
    // Index 3 is the third row, Svg; 0 and 7 both fall back to the form file.
    if (filterIndex < 1 || filterIndex > int(std::size(kEntries))) return BuildFormat::FormFile;
    return kEntries[filterIndex - 1].format;
}

const char* buildExtension(BuildFormat format) {
    for (const Entry& e : kEntries) {
        if (e.format == format) return e.extension;
    }
    return "frm";
}

std::string pathForFormat(const std::string& path, BuildFormat format) {
    if (format == BuildFormat::FormFile) return path;
    // The last name of the path, whichever separator the system uses.
    const size_t nameStart = path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1;
    const size_t dot = path.find_last_of('.');
    // A dot in a folder name is no extension, nor is one that starts the name: "a.b/shape" becomes
    // "a.b/shape.svg" and ".frm" becomes ".frm.svg".
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    std::string base = path;
    if (hasExtension) {
        std::string extension = path.substr(dot + 1);
        for (char& c : extension) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // Compared in lower case, so "Shape.FRM" becomes "Shape.svg", while "shape.txt" is
        // returned untouched.
        if (extension != "frm") return path;
        base.resize(dot);
    }
    if (base.size() == nameStart) return path;  // no name left to carry the extension
    return base + '.' + buildExtension(format);
}

void generateExport(BuildFormat format, const ExportOutline& outline, GeneratedText& out) {
    switch (format) {
    case BuildFormat::Svg: generateSvg(outline, out); return;
    case BuildFormat::Css: generateCss(outline, out); return;
    case BuildFormat::QtCpp: generateQtCode(outline, out); return;
    case BuildFormat::Win32C: generateWin32Code(outline, out); return;
    case BuildFormat::FormFile: break;
    }
    // Reached before anything is written to out.
    throw std::logic_error("generateExport: the form file has its own generator");
}

}  // namespace framlet
