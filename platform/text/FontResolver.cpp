#include "platform/text/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <tuple>
#include <utility>

namespace framlet::text {

namespace {

// The family replaces the name in the pattern, while the chinese flag decides whether match() adds
// a language to it.
struct Alias {
    const char* name;
    const char* family;
    bool chinese;
};

// Song (Ming) and Kai faces of the arphic packages stand in for the system's
// Chinese fonts; sans names go to fontconfig's sans-serif.
constexpr Alias kAliases[] = {
    {"宋体", "AR PL UMing CN", true},          {"新宋体", "AR PL UMing CN", true},
    {"SimSun", "AR PL UMing CN", true},        {"NSimSun", "AR PL UMing CN", true},
    {"仿宋", "AR PL UMing CN", true},          {"仿宋_GB2312", "AR PL UMing CN", true},
    {"FangSong", "AR PL UMing CN", true},      {"细明体", "AR PL UMing TW", true},
    {"新细明体", "AR PL UMing TW", true},      {"MingLiU", "AR PL UMing TW", true},
    {"PMingLiU", "AR PL UMing TW", true},      {"隶书", "AR PL UKai CN", true},
    {"LiSu", "AR PL UKai CN", true},           {"楷体", "AR PL UKai CN", true},
    {"楷体_GB2312", "AR PL UKai CN", true},    {"KaiTi", "AR PL UKai CN", true},
    {"KaiTi_GB2312", "AR PL UKai CN", true},   {"标楷体", "AR PL UKai TW", true},
    {"黑体", "sans-serif", true},              {"SimHei", "sans-serif", true},
    {"微软雅黑", "sans-serif", true},          {"Microsoft YaHei", "sans-serif", true},
    {"MS Sans Serif", "sans-serif", false},    {"MS Shell Dlg", "sans-serif", false},
    {"System", "sans-serif", false},           {"", "sans-serif", false},
};

// Bytes are compared exactly, so "simsun" misses the row for "SimSun" and goes to fontconfig
// unchanged.
const Alias* aliasOf(const std::string& name) {
    for (const Alias& a : kAliases)
        if (name == a.name) return &a;
    return nullptr;
}

// A name written in Chinese, or one of the Chinese system fonts.
bool isChineseName(const std::string& name) {
    // The table decides first; only a name absent from it is judged by its bytes, where one byte
    // from 0x80 up is enough.
    if (const Alias* a = aliasOf(name)) return a->chinese;
    for (unsigned char c : name)
        if (c >= 0x80) return true;
    return false;
}

// For a charset not listed the result is null, and pattern() then adds no language itself.
const char* languageFor(int charset) {
    switch (charset) {
    case 134: return "zh-cn";
    case 136: return "zh-tw";
    case 128: return "ja";
    case 129: return "ko";
    default: return nullptr;
    }
}

// The value belongs to the pattern, so it is returned as a copy that survives FcPatternDestroy.
std::string stringOf(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

int intOf(FcPattern* p, const char* object, int otherwise) {
    int value = 0;
    return FcPatternGetInteger(p, object, 0, &value) == FcResultMatch ? value : otherwise;
}

std::optional<FontFile> fileOf(FcPattern* p) {
    FontFile f;
    f.path = stringOf(p, FC_FILE);
    // A match that names no file cannot be opened, so it counts as no match; a missing index reads
    // as 0, the first face.
    if (f.path.empty()) return std::nullopt;
    f.index = intOf(p, FC_INDEX, 0);
    f.family = stringOf(p, FC_FAMILY);
    return f;
}

}  // namespace

struct FontResolver::Impl {
    using Key = std::tuple<std::string, bool, bool, int>;
    FcConfig* config = nullptr;
    std::map<Key, std::optional<FontFile>> matches;
    // These sets are owned here and freed by the resolver's destructor; a null set is kept as well
    // and yields no candidates.
    std::map<Key, FcFontSet*> sorted;  // candidates in preference order, for fallbacks
    std::map<std::pair<Key, char32_t>, std::optional<FontFile>> fallbacks;

    // The language joins the pattern for the Chinese names, where it picks
    // the Simplified face of a collection, and for fallbacks; a Western name
    // without it keeps its Western face when the family itself is missing.
    FcPattern* pattern(const Key& key, bool withLanguage) const {
        const auto& [name, bold, italic, charset] = key;
        FcPattern* p = FcPatternCreate();
        std::string family = familyFor(name);
        // Fontconfig copies the string, so the local family may go out of scope.
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(p, FC_SCALABLE, FcTrue);
        const char* lang = withLanguage ? languageFor(charset) : nullptr;
        if (lang)
            FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
        // Fontconfig expects both steps before a match or sort: the first applies the configured
        // rules, the second fills in what is still unset. The caller must destroy the returned
        // pattern.
        FcConfigSubstitute(config, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        return p;
    }
};

FontResolver::FontResolver() : impl_(std::make_unique<Impl>()) {
    impl_->config = FcInitLoadConfigAndFonts();
}

FontResolver::~FontResolver() {
    // The sets hold patterns that come from the configuration, so they are released before it.
    for (auto& [key, set] : impl_->sorted)
        if (set) FcFontSetDestroy(set);
    if (impl_->config) FcConfigDestroy(impl_->config);
}

std::string FontResolver::familyFor(const std::string& name) {
    const Alias* a = aliasOf(name);
    return a ? a->family : name;
}

std::optional<FontFile> FontResolver::match(const std::string& name, bool bold, bool italic, int charset) {
    Impl::Key key{name, bold, italic, charset};
    auto found = impl_->matches.find(key);
    if (found != impl_->matches.end()) return found->second;
    std::optional<FontFile> result;
    if (impl_->config) {
        // With charset 134, "KaiTi" asks for "AR PL UKai CN" with zh-cn, while "Arial" asks for
        // "Arial" with no language added.
        FcPattern* p = impl_->pattern(key, isChineseName(name));
        FcResult r;
        if (FcPattern* m = FcFontMatch(impl_->config, p, &r)) {
            result = fileOf(m);
            FcPatternDestroy(m);
        }
        FcPatternDestroy(p);
    }
    // An empty result is stored too, so a failed search is not repeated.
    impl_->matches.emplace(key, result);
    return result;
}

std::optional<FontFile> FontResolver::fallback(const std::string& name, bool bold, bool italic, int charset,
                                               char32_t c) {
    Impl::Key key{name, bold, italic, charset};
    auto cached = impl_->fallbacks.find({key, c});
    if (cached != impl_->fallbacks.end()) return cached->second;
    if (!impl_->config) return std::nullopt;
    // Sorting all fonts is costly, so one sorted set per name, style and charset serves every
    // character looked up later.
    auto set = impl_->sorted.find(key);
    if (set == impl_->sorted.end()) {
        FcPattern* p = impl_->pattern(key, true);
        FcResult r;
        // FcTrue drops fonts that add no characters to those before them, which shortens the walk
        // without losing coverage.
        FcFontSet* fonts = FcFontSort(impl_->config, p, FcTrue, nullptr, &r);
        FcPatternDestroy(p);
        set = impl_->sorted.emplace(key, fonts).first;
    }
    std::optional<FontFile> result;
    if (FcFontSet* fonts = set->second) {
        // The first candidate that has the character and yields a file wins; if preparing it
        // fails, result stays empty and the loop tries the next.
        for (int i = 0; i < fonts->nfont && !result; ++i) {
            FcCharSet* chars = nullptr;
            if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch) continue;
            if (!FcCharSetHasChar(chars, c)) continue;
            // The sorted set holds font patterns; render them to get file and index.
            FcPattern* p = impl_->pattern(key, true);
            FcPattern* rendered = FcFontRenderPrepare(impl_->config, p, fonts->fonts[i]);
            FcPatternDestroy(p);
            if (rendered) {
                result = fileOf(rendered);
                FcPatternDestroy(rendered);
            }
        }
    }
    impl_->fallbacks.emplace(std::pair{key, c}, result);
    return result;
}

}  // namespace framlet::text
