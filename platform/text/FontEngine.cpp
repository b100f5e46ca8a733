/*
 * Turns a font and a line of code points into positioned glyph images, and measures fonts in whole
 * pixels. A request is resolved to a primary face, found by the resolver and opened through
 * FreeType; a character which that face lacks is looked up in a fallback face, and the choice is
 * remembered. Faces, resolved fonts and glyphs stay in their maps until the engine is destroyed,
 * so the raw pointers between them hold. The public calls that use these maps take one mutex, and
 * the helpers in Impl rely on it being held.
 */
#include "platform/text/FontEngine.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "platform/text/FontResolver.h"

namespace framlet::text {

namespace {

// Adds half a pixel (32 of 64) before dropping the fraction: 95 gives 127 >> 6 = 1, while 96 gives
// 128 >> 6 = 2.
long roundToPixel(long v26_6) { return (v26_6 + 32) >> 6; }

}  // namespace

// One face at one pixel size with the style it has to synthesise.
struct SizedFace {
    FT_Face face = nullptr;
    std::unique_ptr<GlyphCache> glyphs;
    ~SizedFace() {
        // The glyph cache holds the FT_Face too, so it goes before the face is released.
        glyphs.reset();
        if (face) FT_Done_Face(face);
    }
};

// A font as the windows ask for it, resolved to faces.
struct ResolvedFont {
    // Owned by Impl::faces; null when no file matched or the file could not be opened.
    SizedFace* primary = nullptr;
    std::unordered_map<char32_t, std::pair<SizedFace*, FT_UInt>> byChar;
    FontMetrics metrics;
    std::string family;
};

struct FontEngine::Impl {
    using FontKey = std::tuple<std::string, int, bool, bool, int>;  // name, px, bold, italic, charset
    using FaceKey = std::tuple<std::string, int, int, bool, bool>;        // path, index, px, bold, italic

    std::mutex mutex;
    FT_Library library = nullptr;
    FontResolver resolver;
    std::map<FaceKey, std::unique_ptr<SizedFace>> faces;
    std::map<FontKey, std::unique_ptr<ResolvedFont>> fonts;

    ~Impl() {
        // Fonts point into faces, and each face must be closed before FT_Done_FreeType, which
        // would otherwise free the faces first and leave ~SizedFace a dead handle.
        fonts.clear();
        faces.clear();
        if (library) FT_Done_FreeType(library);
    }

    // Bold and italic that the face itself lacks are synthesised; the face's
    // own style flags tell, whatever fontconfig would do about it.
    SizedFace* face(const FontFile& file, int px, const Font& font) {
        // The requested style is part of the key even if one file serves all styles, because its
        // cached glyphs differ once bold or italic is synthesised.
        FaceKey key{file.path, file.index, px, font.bold, font.italic};
        auto found = faces.find(key);
        if (found != faces.end()) return found->second.get();
        auto sized = std::make_unique<SizedFace>();
        if (!library || FT_New_Face(library, file.path.c_str(), file.index, &sized->face) != 0) {
            sized->face = nullptr;
            // The null entry records the failure, so the same file is not opened again on every
            // request.
            faces.emplace(key, nullptr);
            return nullptr;
        }
        FT_Set_Pixel_Sizes(sized->face, 0, static_cast<FT_UInt>(px));
        bool embolden = font.bold && !(sized->face->style_flags & FT_STYLE_FLAG_BOLD);
        bool oblique = font.italic && !(sized->face->style_flags & FT_STYLE_FLAG_ITALIC);
        sized->glyphs = std::make_unique<GlyphCache>(sized->face, embolden, oblique);
        return faces.emplace(key, std::move(sized)).first->second.get();
    }

    ResolvedFont& resolve(const Font& font) {
        int px = pixelSize(font.size);
        // Keyed by pixels, not points: 14.25 pt and 14.3 pt both come to 19 px and share one
        // entry.
        FontKey key{font.name, px, font.bold, font.italic, font.charset};
        auto found = fonts.find(key);
        if (found != fonts.end()) return *found->second;
        auto resolved = std::make_unique<ResolvedFont>();
        if (auto file = resolver.match(font.name, font.bold, font.italic, font.charset)) {
            resolved->primary = face(*file, px, font);
            if (resolved->primary) resolved->family = file->family;
        }
        resolved->metrics = measure(resolved->primary, px);
        return *fonts.emplace(key, std::move(resolved)).first->second;
    }

    // The line height follows the face's Windows ascent and descent, as the
    // system the windows were designed on measures it.
    static FontMetrics measure(SizedFace* sized, int px) {
        FontMetrics m;
        if (!sized) {
            // Without a face the em is split by integer division: 19 px gives a descent of 3 and
            // an ascent of 16.
            m.ascent = px - px / 5;
            m.descent = px / 5;
        } else {
            FT_Face f = sized->face;
            double scale = static_cast<double>(px) / (f->units_per_EM ? f->units_per_EM : 1000);
            // FreeType's descender is negative below the baseline, hence the sign change. These
            // values serve when the OS/2 table is missing, which version 0xFFFF marks, or has both
            // Windows measures at zero.
            long ascent = f->ascender, descent = -f->descender;
            auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
            if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
                ascent = os2->usWinAscent;
                descent = os2->usWinDescent;
            }
            m.ascent = static_cast<int>(std::lround(ascent * scale));
            m.descent = static_cast<int>(std::lround(descent * scale));
            if (m.ascent + m.descent <= 0) {
                m.ascent = px - px / 5;
                m.descent = px / 5;
            }
            if (f->underline_thickness > 0) {
                m.underlineThickness = std::max(1, static_cast<int>(std::lround(f->underline_thickness * scale)));
                // The position is the middle of the stroke, negative below the baseline, so half
                // the thickness comes off to reach its top. At scale 0.02, position -100 and
                // thickness 50 give 2 - 0.5 = 1.5, rounded to 2.
                m.underlineTop = static_cast<int>(std::lround(-f->underline_position * scale - f->underline_thickness * scale / 2));
            } else {
                m.underlineThickness = std::max(1, px / 14);
                m.underlineTop = std::max(1, m.descent / 2);
            }
        }
        m.height = m.ascent + m.descent;
        // With descent 4 and thickness 1 the top may lie from 1 to 3. The inner max keeps the
        // upper bound from falling below 1, which std::clamp does not allow.
        m.underlineTop = std::clamp(m.underlineTop, 1, std::max(1, m.descent - m.underlineThickness));
        return m;
    }

    std::pair<SizedFace*, FT_UInt> glyphFor(ResolvedFont& r, const Font& font, char32_t c) {
        auto found = r.byChar.find(c);
        if (found != r.byChar.end()) return found->second;
        // Index 0 is the face's missing-glyph image; it remains the answer, and is cached, when
        // the fallback has no glyph for the character either.
        std::pair<SizedFace*, FT_UInt> result{r.primary, 0};
        if (r.primary) {
            FT_UInt index = FT_Get_Char_Index(r.primary->face, c);
            if (index) {
                result = {r.primary, index};
            } else if (auto file = resolver.fallback(font.name, font.bold, font.italic, font.charset, c)) {
                if (SizedFace* other = face(*file, pixelSize(font.size), font)) {
                    if (FT_UInt i = FT_Get_Char_Index(other->face, c)) result = {other, i};
                }
            }
        }
        r.byChar.emplace(c, result);
        return result;
    }
};

FontEngine& FontEngine::instance() {
    static FontEngine engine;
    return engine;
}

FontEngine::FontEngine() : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) impl_->library = nullptr;
}

FontEngine::~FontEngine() = default;

int FontEngine::pixelSize(double points) {
    double px = std::floor(points * 96.0 / 72.0 + 0.5);
    // Written as a negation so that NaN also gives 1 and never reaches the cast to int.
    if (!(px >= 1)) return 1;
    return px > 4096 ? 4096 : static_cast<int>(px);
}

FontMetrics FontEngine::metrics(const Font& font) {
    std::lock_guard lock(impl_->mutex);
    return impl_->resolve(font).metrics;
}

std::string FontEngine::familyOf(const Font& font) {
    std::lock_guard lock(impl_->mutex);
    return impl_->resolve(font).family;
}

LineLayout FontEngine::layout(const Font& font, std::u32string_view line) {
    std::lock_guard lock(impl_->mutex);
    ResolvedFont& r = impl_->resolve(font);
    LineLayout out;
    if (!r.primary) return out;
    out.glyphs.reserve(line.size());
    // Kept in 1/64 pixels along the whole line and rounded only on output, so rounding errors do
    // not add up.
    long pen = 0;  // 26.6
    SizedFace* previousFace = nullptr;
    FT_UInt previous = 0;
    long tabStop = 0;
    for (char32_t c : line) {
        if (c == U'\t') {
            if (!tabStop) {
                auto [face, space] = impl_->glyphFor(r, font, U' ');
                // Worked out at the first tab of the line: a space of 5 px is 320 units, which
                // puts the stops 2560 units (40 px) apart.
                tabStop = 8 * (face ? face->glyphs->glyph(space).advance : 64L * pixelSize(font.size) / 2);
                if (tabStop <= 0) tabStop = 64L * pixelSize(font.size) * 4;
            }
            // A tab always moves on: with stops at 2560, a pen at 100 goes to 2560 and a pen
            // already at 2560 goes to 5120.
            pen = (pen / tabStop + 1) * tabStop;
            previousFace = nullptr;
            continue;
        }
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;  // control characters draw nothing
        auto [face, index] = impl_->glyphFor(r, font, c);
        if (!face) continue;
        // Glyph indices mean something only within their own face, so a pair split between primary
        // and fallback gets no kerning.
        if (face == previousFace && previous && FT_HAS_KERNING(face->face)) {
            FT_Vector kern;
            if (FT_Get_Kerning(face->face, previous, index, FT_KERNING_DEFAULT, &kern) == 0) pen += kern.x;
        }
        const GlyphImage& g = face->glyphs->glyph(index);
        // The image's address can be kept because unordered_map does not move its elements when it
        // grows.
        out.glyphs.push_back({&g, static_cast<int>(roundToPixel(pen))});
        pen += g.advance;
        previousFace = face;
        previous = index;
    }
    out.advance = static_cast<int>(roundToPixel(pen));
    return out;
}

}  // namespace framlet::text
