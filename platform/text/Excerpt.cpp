#include "platform/text/Excerpt.h"

namespace framlet::text {

namespace {

bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte where the character after the first `characters` ones starts,
// or npos when the text has no more than that.
size_t afterCharacters(std::string_view text, size_t characters) {
    size_t counted = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (continues(text[i])) continue;
        if (counted++ == characters) return i;
    }
    return std::string_view::npos;
}

// The byte where the last `characters` characters start.
size_t lastCharacters(std::string_view text, size_t characters) {
    size_t i = text.size(), counted = 0;
    while (i > 0 && counted < characters) {
        --i;
        if (!continues(text[i])) ++counted;
    }
    return i;
}

}  // namespace

std::string excerpt(std::string_view utf8, size_t maxCharacters) {
    const size_t cut = afterCharacters(utf8, maxCharacters);
    if (cut == std::string_view::npos) return std::string(utf8);
    std::string text(utf8.substr(0, cut));
    text += "…";
    return text;
}

std::string pathExcerpt(std::string_view path, size_t maxCharacters) {
    if (afterCharacters(path, maxCharacters) == std::string_view::npos) return std::string(path);
    // The end names the file: it gets the larger part.
    const size_t head = maxCharacters / 3, tail = maxCharacters - head - 1;
    std::string text(path.substr(0, afterCharacters(path, head)));
    text += "…";
    text.append(path.substr(lastCharacters(path, tail)));
    return text;
}

}  // namespace framlet::text
