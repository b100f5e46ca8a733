#pragma once
// Buffer sizes to reserve before generating, so that a text is allocated once,
// at about its final size, and never copied as it grows.
#include <cstddef>

#include "output/vb/NumberForms.h"
#include "output/shared/OutlineCoordinates.h"
#include "output/shared/ShapeSnapshot.h"

namespace framlet {

// The lines other than the vertex lines, with room for the longest picture
// path (every character of it may need escaping).
size_t fixedLinesBytes(const ShapeSnapshot& shape);

// The vertex lines: exact in their fixed parts and indices; each number is
// counted at the width of the widest one on its axis, so the bound is tight
// for a real outline without formatting every coordinate twice.
size_t vertexLinesBytes(const ShapeSnapshot& shape, const OutlineCoordinates& coordinates, NumberForm form);

// Room for the whole text at once; a text that drains holds a piece at a time
// and an ellipse has no vertex lines, so only the fixed lines count there.
size_t reservedBytes(const ShapeSnapshot& shape, const OutlineCoordinates& coordinates, NumberForm form,
                     bool drains);

}  // namespace framlet
