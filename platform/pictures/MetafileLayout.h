#pragma once
// Checks a metafile's headers and records and works out its natural size.
// Only files that pass go on to the conversion libraries.
#include <optional>
#include <string_view>

namespace framlet::pictures {

struct MetafileLayout {
    // Natural size in pixels at 96 pixels per inch.
    int width = 0;
    int height = 0;
    // Placeable WMF: the picture's box in the points (1/72 inch) that the
    // WMF converter draws in, its origin at the box's top-left corner.
    double boxWidthPoints = 0;
    double boxHeightPoints = 0;
    // EMF: the converter draws in reference-device pixels less the bounds'
    // corner; pixel = (unit + offset) * scale maps that onto the frame.
    double scaleX = 1, scaleY = 1;
    double offsetX = 0, offsetY = 0;
};

// Both give nothing for a file that is damaged or truncated. The size is
// what the file claims, however large.
std::optional<MetafileLayout> ReadWmfLayout(std::string_view bytes);
std::optional<MetafileLayout> ReadEmfLayout(std::string_view bytes);

// Whether the picture is small enough to be drawn: at most 16384 pixels a
// side and 64 mega-pixels (256 MB).
bool MetafileFits(const MetafileLayout& layout);

}  // namespace framlet::pictures
