#pragma once
// Everything the designer knows about the shape, the current tool and the
// window's modes. One record, owned by the designer window for the whole run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace framlet {

// -10 in ArcCenterX or AnchorX: no arc centre / no ellipse centre placed.
constexpr int32_t kNoCentre = -10;

namespace ToolId {
constexpr int32_t Line = 1;
constexpr int32_t FreeHand = 2;
constexpr int32_t Circle = 3;
constexpr int32_t Arc = 4;
}  // namespace ToolId

struct DesignerState {
    int16_t CanvasTop = 0;        // y in pixels where the drawing area begins: 29 or 52
    int32_t ArcStepCount = 0;
    double ArcRadiusStep = 0.0;   // pixels per arc step; < 0 spirals inwards
    int32_t ArcSides = 0;         // 0 = automatic step
    int32_t ArcBaseCount = 0;
    bool LeftPressed = false;
    int32_t ArcState = 0;         // 0 no centre, 1 centre, 2 start pressed, 3 sweeping
    int32_t ArcCenterX = 0;
    int32_t ArcCenterY = 0;
    double Radius = 0.0;
    int32_t ArcX = 0;
    int32_t ArcY = 0;
    double ArcAngle = 0.0;
    int32_t ArcDirection = 0;     // 0 none, 1 clockwise, 2 counter-clockwise
    // Elements 0 .. VertexCount-1 are the shape; the element at VertexCount may
    // exist (the Arc tool's pending point). Resizes follow the runtime's ReDim
    // semantics, but storage grows geometrically (see resizeVertices).
    std::vector<POINTAPI> Vertices = std::vector<POINTAPI>(1);
    std::vector<int32_t> StrokeStarts;
    int32_t StrokeCount = 0;
    bool ColorChosen = false;
    int32_t VertexCount = 0;
    int32_t AnchorX = 0;
    int32_t AnchorY = 0;
    bool RubberBandOn = false;
    bool RubberBandErased = false;
    int32_t PointerX = 0;
    int32_t PointerY = 0;
    int32_t PressX = 0;
    bool ShapeClosed = false;
    int32_t DrawTool = 0;
    bool Exported = false;
    bool Previewing = false;
    int32_t BackRed = 0;
    int32_t BackGreen = 0;
    int32_t BackBlue = 0;
    std::string PictureFile;

    // ReDim Preserve Vertices(0 To upper): keeps elements, new ones are (0, 0).
    // std::vector keeps its capacity, so growing one element at a time is
    // amortised constant.
    void resizeVertices(int32_t upper, bool keep = true) {
        if (!keep) Vertices.clear();
        Vertices.resize(static_cast<size_t>(upper) + 1);
    }

    // The arc's pending point becomes the last vertex: the count grows by one
    // and a copy of (ArcX, ArcY) stays in the spare slot beyond it, where the
    // Arc tool keeps its pending point.
    void commitPendingPoint() {
        VertexCount += 1;
        resizeVertices(VertexCount);
        Vertices[static_cast<size_t>(VertexCount)] = POINTAPI{ArcX, ArcY};
    }

    // The last counted vertex; VertexCount must be at least 1.
    const POINTAPI& lastVertex() const { return Vertices[static_cast<size_t>(VertexCount) - 1]; }
};

}  // namespace framlet
