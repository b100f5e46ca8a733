#pragma once
// Generated lines in one growing buffer, each line followed by CR LF: exactly
// the clipboard text, and the form file before its conversion to the ANSI code
// page. No line holds a CR or LF of its own.
//
// With a drain the text is handed on in pieces of whole lines as it grows
// (for instance straight into the file being written), so a huge polygon never
// needs the whole text in memory. Without one, a large text's memory is made
// ready beside the generation (see PageWarmer).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PageWarmer.h"

namespace framlet {

class GeneratedText {
public:
    static constexpr std::string_view kLineEnd = "\r\n";
    using Drain = std::function<void(std::string_view wholeLines)>;

    GeneratedText() = default;
    explicit GeneratedText(Drain drain, size_t pieceBytes = size_t(256) << 10);
    ~GeneratedText();
    GeneratedText(const GeneratedText&) = default;
    GeneratedText(GeneratedText&&) noexcept = default;
    GeneratedText& operator=(const GeneratedText&) = default;
    GeneratedText& operator=(GeneratedText&&) noexcept = default;

    // Room for the whole text, so that it is allocated once: the generators
    // pass the size they are about to write. A drained text keeps one piece.
    void reserve(size_t bytes);
    bool drains() const { return static_cast<bool>(drain_); }
    // Empties the text but keeps the buffer for the next one.
    void clear() {
        text_.clear();
        lineCount_ = 0;
    }

    // The pieces of the current line are appended here, then endLine().
    std::string& buffer() { return text_; }
    void endLine() {
        text_.append(kLineEnd);
        ++lineCount_;
        drainIfFull();
    }
    // For lines appended to buffer() with their CR LF already.
    void countLines(size_t n) {
        lineCount_ += n;
        drainIfFull();
    }
    void addLine(std::string_view line) {
        text_.append(line);
        endLine();
    }
    // Hands what is left to the drain; the generators end with it.
    void flush() {
        warmer_.finish();
        if (drain_ && !text_.empty()) drainPiece();
    }

    // UTF-8, CR LF after every line, the last included. With a drain: only
    // what has not been handed on yet.
    const std::string& text() const { return text_; }
    // Hands the text over, leaving this one empty.
    std::string takeText() {
        warmer_.finish();
        lineCount_ = 0;
        std::string out = std::move(text_);
        text_.clear();
        return out;
    }
    // Every line generated, drained ones included.
    size_t lineCount() const { return lineCount_; }
    // The lines of text() without their ends, as views into it.
    std::vector<std::string_view> lines() const&;
    // A temporary's lines are copied, so that they outlive it.
    std::vector<std::string> lines() &&;

private:
    void drainIfFull() {
        if (drain_ && text_.size() >= pieceBytes_) drainPiece();
    }
    void drainPiece();

    // First, so that assigning to a text stops the warming of its old
    // buffer before that buffer goes.
    PageWarmer warmer_;
    std::string text_;
    size_t lineCount_ = 0;
    Drain drain_;
    size_t pieceBytes_ = 0;
};

}  // namespace framlet
