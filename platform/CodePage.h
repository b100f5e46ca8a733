#pragma once
// Text in an ANSI code page of the target system, converted from UTF-8
// through iconv. Like the Windows conversion, a character the code page
// cannot represent becomes '?'; so does each malformed piece of UTF-8.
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

private:
    void encodeRun(std::string_view run, std::string& out);

    int number_;
    void* converter_;  // iconv_t
};

// The bytes of utf8 in the code page, e.g. to count a file's size.
std::string EncodeCodePage(std::string_view utf8, int codePage = kDefaultCodePage);

}  // namespace framlet
