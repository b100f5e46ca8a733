#pragma once
// What the two text generators read of the designer: the shape, the canvas
// origin, the colour and the picture with its offsets. Built right before a
// generator runs; the vertices are a view into the designer's array, so use the
// snapshot before the shape changes again.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/Types.h"

namespace framlet {

struct DesignerState;

struct ShapeSnapshot {
    int32_t DrawTool = 0;                // Circle (3) writes the ellipse, anything else the polygon
    std::span<const POINTAPI> Vertices;  // exactly the shape: VertexCount points
    int32_t AnchorX = 0;                 // ellipse centre
    int32_t AnchorY = 0;
    int32_t PointerX = 0;                // a corner of the ellipse's bounding box
    int32_t PointerY = 0;
    int32_t CanvasTop = 0;               // pixels; subtracted from every y
    bool ColorChosen = false;
    int32_t BackRed = 0;                 // as GetColors left them
    int32_t BackGreen = 0;
    int32_t BackBlue = 0;
    std::string PicturePath;             // the open dialog's FileName: empty while no picture is shown
    std::string OffsetXText;             // Text2, picture X offset in pixels, read with Val
    std::string OffsetYText;             // Text1, picture Y offset in pixels, counted from CanvasTop

    int32_t VertexCount() const { return static_cast<int32_t>(Vertices.size()); }

    // The designer's fields as they stand; call GetColors first so that the
    // Back* parts match the window's colour. Only elements 0 .. VertexCount-1
    // are taken, never the pending arc point beyond them.
    static ShapeSnapshot of(const DesignerState& state, std::string_view picturePath,
                            std::string_view offsetXText, std::string_view offsetYText);
};

}  // namespace framlet
