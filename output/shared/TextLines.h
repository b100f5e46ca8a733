#pragma once
// The lines of a text, whatever ends them: CR LF, LF or CR alone.
#include <cstddef>
#include <cstring>
#include <string_view>

namespace framlet {

class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text), nextCr_(find('\r')), nextLf_(find('\n')) {}

    // The next line without its end; false after the last one. A text that
    // ends with a line end has no empty line after it.
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        // The next CR and the next LF are each searched for once and kept
        // until passed, so a text of CR-only or LF-only lines is read in
        // linear time.
        if (nextCr_ < pos_) nextCr_ = find('\r');
        if (nextLf_ < pos_) nextLf_ = find('\n');
        const size_t end = nextCr_ < nextLf_ ? nextCr_ : nextLf_;
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (end == nextCr_ && nextLf_ == end + 1) pos_ = end + 2;
        ++number_;
        return true;
    }

    // The number of the line last returned, from 1.
    size_t number() const { return number_; }

private:
    size_t find(char c) const {
        const void* at = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
        return at ? static_cast<size_t>(static_cast<const char*>(at) - text_.data()) : text_.size();
    }

    std::string_view text_;
    size_t pos_ = 0;
    size_t nextCr_;  // where the next CR and LF are; the size when none follows
    size_t nextLf_;
    size_t number_ = 0;
};

}  // namespace framlet
