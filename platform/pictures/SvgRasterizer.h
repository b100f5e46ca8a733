#pragma once
// Turns the SVG of a converted metafile into pixels with Qt Svg. Drawing
// runs in the child process (see ChildProcess.h), like the conversion: a
// hostile drawing costs the child time and memory, never the designer.
#include <string>

#include "platform/pictures/ChildProcess.h"
#include "platform/pictures/MetafileLayout.h"

namespace framlet::pictures {

enum class SvgUnits {
    Pixels,        // SVG units are the picture's pixels (WMF)
    DeviceOffset,  // pixel = (unit + offset) * scale (EMF)
};

// In the parent, before the child is forked: makes what drawing needs (the
// font database for text) and ends Qt's idle pool threads, which a forked
// child would wait for in vain. Gives whether text can be drawn.
bool PrepareSvgDrawing();

// In the child: draws the SVG onto layout.width x layout.height pixels and
// writes them, rows top first, as 0xAARRGGBB words; untouched pixels stay
// transparent, as a metafile played onto a window leaves what was there.
// Without text, <text> elements are left out. False when the SVG cannot be
// read or the picture's memory cannot be had.
bool RasterizeSvg(std::string svg, const MetafileLayout& layout, SvgUnits units, bool withText, ChildWriter& out);

}  // namespace framlet::pictures
