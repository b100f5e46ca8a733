#pragma once
// Conversion of metafiles to SVG by Debian's libwmf and libemf2svg. These
// run inside a child process (see ChildProcess.h): they trust the file.
#include <string>
#include <string_view>

#include "platform/pictures/MetafileLayout.h"

namespace framlet::pictures {

// Draws the placeable WMF's box onto layout.width x layout.height SVG units.
bool WmfToSvg(std::string_view bytes, const MetafileLayout& layout, std::string& svg);
// Draws the EMF in reference-device pixels, less the bounds' corner.
bool EmfToSvg(std::string_view bytes, std::string& svg);

}  // namespace framlet::pictures
