#pragma once
// The shape in one of Build's formats, as the file holds it: the form file in
// the system's ANSI code page, the exports in UTF-8. Build and the command
// line's tracing both write through here, so the same shape gives the same
// bytes from either.
#include <string>

#include "output/exports/BuildFormats.h"
#include "output/exports/ExportOutline.h"
#include "output/shared/ShapeSnapshot.h"
#include "output/vb/GeneratedText.h"
#include "platform/FileSystem.h"

namespace framlet {

// Exports are read by today's tools: UTF-8, whatever the system's ANSI code page.
constexpr int kExportCodePage = 65001;

int codePageFor(BuildFormat format);

// The text before its conversion to the file's code page.
void generateShapeText(BuildFormat format, const ShapeSnapshot& shape, PictureSize picture, GeneratedText& out);

// Written to a temporary file that replaces path only once complete; throws
// RuntimeError (FileError for the file) and leaves the old file as it was.
void writeShapeFile(const std::string& path, BuildFormat format, const ShapeSnapshot& shape, PictureSize picture,
                    FileSystem* fileSystem = nullptr);

}  // namespace framlet
