#pragma once
// Turns the SVG of a converted metafile into pixels with Qt Svg.
#include <string>

#include "platform/Picture.h"
#include "platform/pictures/MetafileLayout.h"

namespace framlet::pictures {

enum class SvgUnits {
    Pixels,        // SVG units are the picture's pixels (WMF)
    DeviceOffset,  // pixel = (unit + offset) * scale (EMF)
};

// Untouched pixels stay transparent, as a metafile played onto a window
// leaves what was there. Throws RuntimeError InvalidPicture when the SVG
// cannot be read.
Picture RasterizeSvg(const std::string& svg, const MetafileLayout& layout, SvgUnits units);

}  // namespace framlet::pictures
