#pragma once
// Finds font files through fontconfig. The windows name fonts the way the
// system they were designed on does ("宋体", "隶书"); those names are mapped
// to the Debian fonts of the same style before fontconfig chooses.
#include <memory>
#include <optional>
#include <string>

namespace framlet::text {

struct FontFile {
    std::string path;
    int index = 0;        // face index inside a collection (.ttc)
    std::string family;
    friend bool operator==(const FontFile&, const FontFile&) = default;
};

class FontResolver {
public:
    FontResolver();
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // The family fontconfig is asked for: the Debian stand-in for a system
    // font name, or the name itself.
    static std::string familyFor(const std::string& name);

    // The face that draws text in the font. charset is the forms runtime's
    // character set: with 134 (GB 2312) the Chinese font names prefer faces
    // covering Simplified Chinese, and characters missing from a Western face
    // fall back to one. Empty when no font at all is installed.
    std::optional<FontFile> match(const std::string& name, bool bold, bool italic, int charset);

    // The best face for a character that the matched face lacks.
    std::optional<FontFile> fallback(const std::string& name, bool bold, bool italic, int charset, char32_t c);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace framlet::text
