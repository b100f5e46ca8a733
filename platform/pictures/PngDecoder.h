#pragma once
// PNG pictures decoded by libpng, in the picture's child process. Qt's
// reader mixes up sixteen-bit truecolour with a colour key (tRNS); libpng's
// own expansions give every kind (palette, grey, 1 to 16 bits, alpha or a
// colour key, interlaced or not) as 8-bit BGRA rows, which are the picture's
// words as they stand.
#include <string>

#include "platform/pictures/ChildProcess.h"

namespace framlet::pictures {

// As DecodeRaster (RasterDecoder.h), for a file that passed IsWholePng.
// Rows go out as they are decoded; only an interlaced file is held whole.
bool DecodePng(const std::string& bytes, ChildWriter& out);

}  // namespace framlet::pictures
