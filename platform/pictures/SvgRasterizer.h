#pragma once
// Turns SVG, of an SVG picture or of a converted metafile, into pixels with
// Qt Svg. Drawing runs in the child process (see ChildProcess.h), like the
// conversion: a hostile drawing costs the child time and memory, never the
// designer.
#include <string>

#include "platform/pictures/ChildProcess.h"
#include "platform/pictures/MetafileLayout.h"

namespace framlet::pictures {

enum class SvgUnits {
    Pixels,        // SVG units are the picture's pixels (WMF)
    DeviceOffset,  // pixel = (unit + offset) * scale (EMF)
    Document,      // the view box fills the document's own size (an SVG picture)
};

// In the parent, before the child is forked: makes what drawing needs (the
// font database for text) and ends Qt's idle pool threads, which a forked
// child would wait for in vain. Gives whether text can be drawn.
bool PrepareSvgDrawing();

// In the child: draws the SVG onto layout.width x layout.height pixels and
// writes the picture header and the pixels (see PictureStream.h); untouched
// pixels stay transparent, as a metafile played onto a window leaves what
// was there. Without text, <text> elements are left out. False when the SVG
// cannot be read or the picture's memory cannot be had.
bool RasterizeSvg(std::string svg, const MetafileLayout& layout, SvgUnits units, bool withText, ChildWriter& out);

// In the child: an SVG file at its natural size, within the limits of a
// drawing (MetafileFits; a TooLarge header beyond them).
bool DrawSvgPicture(std::string svg, bool withText, ChildWriter& out);

// In the child: the address space a drawing of this size may take.
void LimitDrawingMemory(const MetafileLayout& layout);

}  // namespace framlet::pictures
