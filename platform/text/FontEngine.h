#pragma once
// Text drawing for the canvas: our own FreeType rasteriser with fontconfig
// lookup, so a headless run and a windowed run give the same pixels.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"
#include "platform/text/GlyphCache.h"

namespace framlet::text {

// Vertical measures of a font in pixels; y down from the top of the line.
struct FontMetrics {
    int ascent = 0;   // top of the line to the baseline
    int descent = 0;  // baseline to the bottom of the line
    int height = 0;   // ascent + descent: the distance between printed lines
    int underlineTop = 0;  // below the baseline
    int underlineThickness = 1;
};

struct PlacedGlyph {
    const GlyphImage* image;
    int x;  // pen position from the start of the line, pixels
};

struct LineLayout {
    std::vector<PlacedGlyph> glyphs;
    int advance = 0;  // pixels from the start of the line to where the next text goes
};

class FontEngine {
public:
    // The one engine of the process; fonts and glyphs are shared by all canvases.
    static FontEngine& instance();
    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    // Points at 96 dots per inch (14.25 pt is 19 px).
    static int pixelSize(double points);

    FontMetrics metrics(const Font& font);
    // One line of text without line breaks; tabs go to the next stop of
    // eight spaces. The glyph images stay valid for the program's life.
    LineLayout layout(const Font& font, std::u32string_view line);
    // The family of the face that draws the font's text ("" when no font is
    // installed at all).
    std::string familyOf(const Font& font);

private:
    FontEngine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace framlet::text
