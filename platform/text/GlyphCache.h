#pragma once
// Rendered glyphs of one face at one pixel size. The designer prints the same
// few lines again and again, so every glyph is rasterised once.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace framlet::text {

// Grayscale coverage (0 none .. 255 full), placed relative to the pen on the
// baseline: the bitmap's top-left is at (left, -top), y down.
struct GlyphImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    long advance = 0;  // 26.6 fixed point pixels
    std::vector<uint8_t> coverage;
};

class GlyphCache {
public:
    // face is sized already; embolden and oblique synthesise the style that
    // the face itself lacks.
    GlyphCache(FT_Face face, bool embolden, bool oblique);
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // References stay valid for the cache's life.
    const GlyphImage& glyph(FT_UInt index);

private:
    GlyphImage render(FT_UInt index) const;

    FT_Face face_;
    bool embolden_;
    bool oblique_;
    std::unordered_map<FT_UInt, GlyphImage> glyphs_;
};

}  // namespace framlet::text
