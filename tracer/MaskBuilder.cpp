/*
 * Decides which pixels of a placed picture count as shape, by alpha or by difference from a key
 * colour, and writes them as 1 into a mask the size of the clip box. The mask starts all 0, so
 * whatever the picture does not cover stays outside.
 */
#include <algorithm>
#include <cstring>

#include "tracer/Tracer.h"

namespace framlet::tracer {

namespace {

// The key colour in the picture's pixel layout, 0x00RRGGBB.
uint32_t KeyAsPixel(Color key) {
    // Red and blue trade places: 0x000080FF becomes 0x00FF8000.
    return (uint32_t(RedOf(key)) << 16) | (uint32_t(GreenOf(key)) << 8) | uint32_t(BlueOf(key));
}

}  // namespace

bool HasTransparency(const PixelView& picture) {
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return false;
    const size_t n = size_t(picture.width) * size_t(picture.height);
    uint32_t all = 0xFF000000u;
    // The top byte stays 0xFF only if every pixel's alpha is 255; a single lower alpha clears a
    // bit for good.
    for (size_t i = 0; i < n; ++i) all &= picture.pixels[i];
    return (all & 0xFF000000u) != 0xFF000000u;
}

MaskSource DefaultSource(const PixelView& picture) {
    MaskSource source;
    if (HasTransparency(picture)) return source;
    source.kind = MaskSource::Kind::KeyColour;
    if (picture.pixels && picture.width > 0 && picture.height > 0) {
        // An opaque picture takes its top-left pixel as the key.
        const uint32_t p = picture.pixels[0];
        source.keyColour = RGB(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
    }
    return source;
}

Mask BuildMask(const PixelView& picture, const MaskSource& source, const Placement& placement) {
    Mask mask;
    mask.width = std::max(0, placement.clipRight - placement.clipLeft);
    mask.height = std::max(0, placement.clipBottom - placement.clipTop);
    mask.inside.assign(size_t(mask.width) * size_t(mask.height), 0);
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0 || mask.inside.empty()) return mask;

    // The picture's columns and rows that land in the clip box, in mask
    // coordinates; 64-bit so that far offsets cannot wrap.
    const long long x0 = std::max<long long>(0, (long long)placement.pictureX - placement.clipLeft);
    const long long y0 = std::max<long long>(0, (long long)placement.pictureY - placement.clipTop);
    const long long x1 = std::min<long long>(mask.width, (long long)placement.pictureX + picture.width - placement.clipLeft);
    const long long y1 = std::min<long long>(mask.height, (long long)placement.pictureY + picture.height - placement.clipTop);
    // No overlap: must return before run is computed, where a negative width would wrap to a huge
    // size_t.
    if (x0 >= x1 || y0 >= y1) return mask;
    // Back to picture coordinates: with pictureX -5 and clipLeft 0, x0 is 0 and px0 is 5.
    const long long px0 = x0 + placement.clipLeft - placement.pictureX;
    const long long py0 = y0 + placement.clipTop - placement.pictureY;
    const size_t run = size_t(x1 - x0);

    const bool alpha = source.kind == MaskSource::Kind::Alpha;
    // Shifted to the alpha byte's place, so pixels compare unshifted. The lower bound of 1 keeps
    // alpha 0 outside whatever threshold is given.
    const uint32_t threshold = uint32_t(std::clamp(source.alphaThreshold, 1, 255)) << 24;
    const uint32_t key = KeyAsPixel(source.keyColour);
    for (long long y = y0; y < y1; ++y) {
        const uint32_t* from = picture.pixels + size_t(py0 + (y - y0)) * size_t(picture.width) + size_t(px0);
        uint8_t* to = mask.inside.data() + size_t(y) * size_t(mask.width) + size_t(x0);
        if (alpha) {
            for (size_t i = 0; i < run; ++i) to[i] = (from[i] & 0xFF000000u) >= threshold;
        } else {
            // Alpha is masked off because the key's top byte is 0.
            for (size_t i = 0; i < run; ++i) to[i] = (from[i] & 0x00FFFFFFu) != key;
        }
    }
    return mask;
}

}  // namespace framlet::tracer
