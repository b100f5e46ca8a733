#include "platform/text/GlyphCache.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

namespace framlet::text {

namespace {

// Light hinting keeps the shapes of the Song strokes and gives the same
// pixels on every run; embedded bitmaps are skipped so all sizes are smooth.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

// The slant of a synthetic italic, about 12 degrees.
constexpr FT_Fixed kObliqueShear = 0x0366A;

}  // namespace

GlyphCache::GlyphCache(FT_Face face, bool embolden, bool oblique)
    : face_(face), embolden_(embolden), oblique_(oblique) {}

const GlyphImage& GlyphCache::glyph(FT_UInt index) {
    auto found = glyphs_.find(index);
    if (found != glyphs_.end()) return found->second;
    return glyphs_.emplace(index, render(index)).first->second;
}

GlyphImage GlyphCache::render(FT_UInt index) const {
    GlyphImage image;
    if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) return image;
    FT_GlyphSlot slot = face_->glyph;
    image.advance = slot->advance.x;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (embolden_) {
            // Strokes grow by a twenty-fourth of the em, at least a pixel, and
            // the advance by as much so bold text does not run together.
            FT_Pos em = FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale);
            FT_Pos strength = std::max<FT_Pos>(64, ((em / 24) + 32) & ~63);
            FT_Outline_EmboldenXY(&slot->outline, strength, 0);
            image.advance += strength;
        }
        if (oblique_) {
            FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return image;
    const FT_Bitmap& bitmap = slot->bitmap;
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.width = static_cast<int>(bitmap.width);
    image.height = static_cast<int>(bitmap.rows);
    image.coverage.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        uint8_t* out = image.coverage.data() + static_cast<size_t>(y) * image.width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            if (bitmap.num_grays == 256) {
                std::memcpy(out, row, image.width);
            } else {
                for (int x = 0; x < image.width; ++x) out[x] = static_cast<uint8_t>(row[x] * 255 / (bitmap.num_grays - 1));
            }
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < image.width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            image.width = image.height = 0;
            image.coverage.clear();
            break;
        }
    }
    return image;
}

}  // namespace framlet::text
