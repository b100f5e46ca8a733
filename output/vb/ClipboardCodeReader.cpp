#include "output/vb/ClipboardCodeReader.h"

#include "output/vb/FormFileReader.h"
#include "output/vb/ShapeStatementReader.h"
#include "output/shared/TextLines.h"

namespace framlet {

namespace {

bool holdsFormLoad(std::string_view text) {
    TextLines lines(text);
    std::string_view line;
    while (lines.next(line))
        if (isFormLoadLine(line)) return true;
    return false;
}

}  // namespace

ReopenedShape readClipboardCode(std::string_view utf8) {
    if (utf8.find_first_not_of(" \t\r\n") == std::string_view::npos) throw ShapeTextError("剪贴板中没有文本");
    // A form's text copied whole reads as the form it is.
    if (holdsFormLoad(utf8)) return readFormText(utf8);

    ShapeStatementReader reader(nullptr, utf8.size());
    TextLines lines(utf8);
    std::string_view line;
    while (lines.next(line)) reader.readLine(line, lines.number());
    ReopenedShape shape = reader.finish("剪贴板的文本中");
    // The clipboard code writes the colour of an ellipse whenever one was
    // chosen, never that of a polygon.
    shape.colourStated = shape.ellipse;
    return shape;
}

}  // namespace framlet
