#include "output/vb/FormFileReader.h"

#include "output/vb/ShapeStatementReader.h"
#include "output/shared/TextLines.h"
#include "platform/CodePage.h"
#include "platform/text/Utf8.h"

namespace framlet {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool isEndSubLine(std::string_view line) {
    size_t pos = 0;
    skipBlanks(line, pos);
    if (!consumeWord(line, pos, "end")) return false;
    const size_t before = pos;
    skipBlanks(line, pos);
    return pos > before && consumeWord(line, pos, "sub") && atStatementEnd(line, pos);
}

// Every form file starts with its format's version line.
bool startsLikeAForm(std::string_view text) {
    TextLines lines(text);
    std::string_view line;
    while (lines.next(line)) {
        size_t pos = 0;
        skipBlanks(line, pos);
        if (pos == line.size()) continue;
        return consumeWord(line, pos, "version ");
    }
    return false;
}

// Lines before Form_Load may declare the array; the statements count only
// inside the procedure.
ReopenedShape readForm(std::string_view text, CodePage* decoder) {
    if (!startsLikeAForm(text)) throw ShapeTextError("这不是 Visual Basic 窗体文件（文件开头没有 VERSION 行）");
    ShapeStatementReader reader(decoder, text.size());
    TextLines lines(text);
    std::string_view line;
    bool inLoad = false, ended = false;
    while (lines.next(line)) {
        if (!inLoad) {
            if (isFormLoadLine(line)) inLoad = true;
            else reader.readDeclaration(line, lines.number());
            continue;
        }
        if (isEndSubLine(line)) {
            ended = true;
            break;
        }
        reader.readLine(line, lines.number());
    }
    if (!inLoad) throw ShapeTextError("文件中没有 Form_Load 过程（Private Sub Form_Load()）");
    if (!ended) throw ShapeTextError("Form_Load 过程没有结束（缺少 End Sub）");
    ReopenedShape shape = reader.finish("Form_Load 过程中");
    // The form file writes the colour of a polygon whenever one was chosen,
    // never that of an ellipse.
    shape.colourStated = !shape.ellipse;
    return shape;
}

}  // namespace

bool isFormLoadLine(std::string_view line) {
    size_t pos = 0;
    skipBlanks(line, pos);
    if (consumeWord(line, pos, "private ") || consumeWord(line, pos, "public ")) skipBlanks(line, pos);
    if (!consumeWord(line, pos, "sub ")) return false;
    skipBlanks(line, pos);
    if (!consumeWord(line, pos, "form_load")) return false;
    skipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != '(') return false;
    ++pos;
    skipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != ')') return false;
    return atStatementEnd(line, pos + 1);
}

ReopenedShape readFormFile(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return readForm(bytes.substr(kUtf8Mark.size()), nullptr);
    // Today's editors write UTF-8 without the mark. Chinese in code page 936
    // is almost never well-formed UTF-8 too, so such a file is taken as UTF-8.
    if (text::isMultiByteUtf8(bytes)) return readForm(bytes, nullptr);
    CodePage page(kDefaultCodePage);
    return readForm(bytes, &page);
}

ReopenedShape readFormText(std::string_view utf8) {
    if (utf8.starts_with(kUtf8Mark)) utf8.remove_prefix(kUtf8Mark.size());
    return readForm(utf8, nullptr);
}

}  // namespace framlet
