#pragma once
// Text in an ANSI code page of the target system, converted from and to
// UTF-8 through iconv. Like the Windows conversion, a character the code page
// cannot represent becomes '?'; so does each malformed piece of UTF-8, and
// each byte sequence that is no character of the code page.
#include <string>
#include <string_view>

namespace framlet {

// The files are read on Simplified Chinese Windows: GBK.
constexpr int kDefaultCodePage = 936;

class CodePage {
public:
    // Throws RuntimeError InvalidProperty when the system has no converter for it.
    explicit CodePage(int number = kDefaultCodePage);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    int number() const { return number_; }
    // Appends the code-page bytes of utf8 to out.
    void encode(std::string_view utf8, std::string& out);
    std::string encode(std::string_view utf8);
    // Appends the UTF-8 of the code-page bytes to out.
    void decode(std::string_view bytes, std::string& out);
    std::string decode(std::string_view bytes);

private:
    void encodeRun(std::string_view run, std::string& out);
    void decodeRun(std::string_view run, std::string& out);

    int number_;
    void* converter_;  // iconv_t, UTF-8 to the code page
    void* decoder_;    // iconv_t, the code page to UTF-8
};

// The bytes of utf8 in the code page, e.g. to count a file's size.
std::string EncodeCodePage(std::string_view utf8, int codePage = kDefaultCodePage);

}  // namespace framlet
