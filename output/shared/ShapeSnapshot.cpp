#include "output/shared/ShapeSnapshot.h"

#include <algorithm>

#include "state/DesignerState.h"

namespace framlet {

ShapeSnapshot ShapeSnapshot::of(const DesignerState& state, std::string_view picturePath,
                                std::string_view offsetXText, std::string_view offsetYText) {
    ShapeSnapshot s;
    s.DrawTool = state.DrawTool;
    // A count beyond the array would read past it; the array always holds the
    // shape, so the clamp only guards a broken invariant.
    size_t count = static_cast<size_t>(std::max<int32_t>(state.VertexCount, 0));
    count = std::min(count, state.Vertices.size());
    s.Vertices = std::span<const POINTAPI>(state.Vertices.data(), count);
    s.AnchorX = state.AnchorX;
    s.AnchorY = state.AnchorY;
    s.PointerX = state.PointerX;
    s.PointerY = state.PointerY;
    s.CanvasTop = state.CanvasTop;
    s.ColorChosen = state.ColorChosen;
    s.BackRed = state.BackRed;
    s.BackGreen = state.BackGreen;
    s.BackBlue = state.BackBlue;
    s.PicturePath = picturePath;
    s.OffsetXText = offsetXText;
    s.OffsetYText = offsetYText;
    return s;
}

}  // namespace framlet
