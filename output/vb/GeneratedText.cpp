#include "output/vb/GeneratedText.h"

#include <algorithm>
#include <utility>

namespace framlet {

GeneratedText::GeneratedText(Drain drain, size_t pieceBytes)
    : drain_(std::move(drain)), pieceBytes_(std::max<size_t>(pieceBytes, 1)) {
    text_.reserve(pieceBytes_ + 4096);
}

GeneratedText::~GeneratedText() {
    // The helper must be done with the buffer before the buffer is freed.
    warmer_.finish();
}

void GeneratedText::reserve(size_t bytes) {
    // A drained text never grows much beyond one piece.
    if (drain_) {
        text_.reserve(std::min(bytes, pieceBytes_ + 4096));
        return;
    }
    warmer_.finish();
    const char* before = text_.data();
    text_.reserve(bytes);
    // Only a new block has pages still to be faulted in.
    if (text_.data() != before && bytes > text_.size())
        warmer_.start(text_.data() + text_.size(), bytes - text_.size());
}

void GeneratedText::drainPiece() {
    drain_(text_);
    text_.clear();
}

std::vector<std::string_view> GeneratedText::lines() const& {
    std::vector<std::string_view> result;
    std::string_view rest = text_;
    for (size_t end; (end = rest.find(kLineEnd)) != std::string_view::npos;) {
        result.push_back(rest.substr(0, end));
        rest.remove_prefix(end + kLineEnd.size());
    }
    return result;
}

std::vector<std::string> GeneratedText::lines() && {
    std::vector<std::string> result;
    for (std::string_view line : std::as_const(*this).lines()) result.emplace_back(line);
    return result;
}

}  // namespace framlet
