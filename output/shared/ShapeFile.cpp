/*
 * Maps each format to a generator and a code page, so the form file and the exports share one path
 * from snapshot to bytes. When writing a file, the generated lines drain straight into it.
 */
#include "output/shared/ShapeFile.h"

#include <string_view>

#include "output/vb/FormFileGenerator.h"
#include "platform/CodePage.h"
#include "platform/TextFile.h"

namespace framlet {

int codePageFor(BuildFormat format) { return format == BuildFormat::FormFile ? kDefaultCodePage : kExportCodePage; }

void generateShapeText(BuildFormat format, const ShapeSnapshot& shape, PictureSize picture, GeneratedText& out) {
    if (format == BuildFormat::FormFile) {
        generateFormFile(shape, out);
    } else {
        // Without a picture path the caller's size is replaced by an empty one, so the export gets
        // no size for a picture the shape lacks.
        generateExport(format, ExportOutline(shape, shape.PicturePath.empty() ? PictureSize{} : picture), out);
    }
}

void writeShapeFile(const std::string& path, BuildFormat format, const ShapeSnapshot& shape, PictureSize picture,
                    FileSystem* fileSystem) {
    // An error anywhere drops the temporary file.
    TextFile file(path, codePageFor(format), fileSystem);
    GeneratedText out([&file](std::string_view lines) { file.writeText(lines); });
    generateShapeText(format, shape, picture, out);
    file.commit();
}

}  // namespace framlet
