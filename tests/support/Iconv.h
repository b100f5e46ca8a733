#pragma once
// Text converted with iconv directly, apart from the program's own code pages,
// so that a test checks the program's bytes against an independent reading.
#include <iconv.h>

#include <stdexcept>
#include <string>

namespace framlet::testing {

inline std::string convert(const std::string& bytes, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no converter");
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* o = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) throw std::runtime_error(std::string("not ") + from);
    out.resize(out.size() - outLeft);
    return out;
}
inline std::string toCp936(const std::string& utf8) { return convert(utf8, "CP936", "UTF-8"); }
inline std::string fromCp936(const std::string& bytes) { return convert(bytes, "UTF-8", "CP936"); }

}  // namespace framlet::testing
