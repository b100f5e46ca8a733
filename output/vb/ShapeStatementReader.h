#pragma once
// The statements of a Form_Load procedure or of a clipboard block that give
// a window its shape, read line by line: the Points array and its vertices,
// the region call, the background colour and picture. Other statements are
// passed over; a line that starts like one of these must read as one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/vb/ReopenedShape.h"

namespace framlet {

class CodePage;

class ShapeStatementReader {
public:
    // decoder turns the text's string literals into UTF-8 (null: the text is
    // UTF-8); textBytes, the whole text's size, bounds the vertices it can hold.
    ShapeStatementReader(CodePage* decoder, size_t textBytes);

    // One line without its end, numbered from 1; throws ShapeTextError.
    void readLine(std::string_view line, size_t number);
    // A line outside the procedure, where only the array's declaration counts.
    void readDeclaration(std::string_view line, size_t number);

    // The shape the lines describe; throws ShapeTextError for what is missing
    // or does not agree. whereRegion says where the region call was looked
    // for ("Form_Load 过程中"), for the message.
    ReopenedShape finish(std::string_view whereRegion);

private:
    enum class Region { None, Polygon, Ellipse };
    [[noreturn]] void fail(size_t number, std::string_view line, const std::string& what) const;
    void readVertex(std::string_view line, size_t& pos, size_t number);
    void readDeclarationFrom(std::string_view line, size_t& pos, size_t number);
    void readRegion(std::string_view line, size_t& pos, size_t number);
    void readColour(std::string_view line, size_t& pos, size_t number);
    void readPicture(std::string_view line, size_t& pos, size_t number);

    CodePage* decoder_;
    size_t maxVertices_;
    std::vector<POINTAPI> points_;
    std::vector<uint8_t> given_;  // per vertex: bit 0 X, bit 1 Y written
    std::optional<int64_t> upperBound_;  // Dim Points(n)
    size_t declarationLine_ = 0;
    Region region_ = Region::None;
    size_t regionLine_ = 0;
    int64_t polygonCount_ = 0;
    OutlineCoordinates::Box box_{};
    std::string picturePath_;
    size_t pictureLine_ = 0;
    std::optional<ReopenedShape::Colour> colour_;
    size_t colourLine_ = 0;
};

// Blanks (spaces and tabs) at text[pos] skipped; a word matched whatever its
// case, lowerWord in lower case. Shared with the readers of whole texts.
void skipBlanks(std::string_view text, size_t& pos);
bool consumeWord(std::string_view text, size_t& pos, std::string_view lowerWord);
// Nothing but blanks and a comment follows pos.
bool atStatementEnd(std::string_view text, size_t pos);

}  // namespace framlet
