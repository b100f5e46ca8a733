#pragma once
// The work a recovery file keeps: the shape (open or closed, every vertex),
// the background picture's name, the offsets and the colour. Arcs under way
// are not kept: a shape comes back as its counted vertices.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace framlet {

struct RecoveryFields {
    int32_t DrawTool = 1;      // 1 Line, 2 FreeHand, 3 Circle (the ellipse), 4 Arc
    bool ShapeClosed = false;
    int32_t CanvasTop = 29;    // pixels; the vertices' y counts from the window's top
    // The ellipse: centre and a corner of its bounding box; AnchorX -10
    // while no centre is placed. Only read for the Circle tool.
    int32_t AnchorX = -10;
    int32_t AnchorY = 0;
    int32_t PointerX = 0;
    int32_t PointerY = 0;
    std::string PictureFile;   // the picture's name, also while it is switched off
    bool PictureShown = false;
    std::string OffsetXText;   // as typed in the X and Y offset fields
    std::string OffsetYText;
    bool ColorChosen = false;
    Color BackColor = RGB(255, 255, 255);

    friend bool operator==(const RecoveryFields&, const RecoveryFields&) = default;
};

struct RecoveryWork {
    RecoveryFields fields;
    std::vector<POINTAPI> vertices;      // the polygon; empty for the ellipse
    std::vector<int32_t> strokeStarts;   // the FreeHand tool's marks, for its undo

    // Nothing drawn: no vertex and no ellipse centre.
    bool empty() const { return vertices.empty() && !(isEllipse() && fields.AnchorX != -10); }
    bool isEllipse() const { return fields.DrawTool == 3; }

    friend bool operator==(const RecoveryWork&, const RecoveryWork&) = default;
};

// The work as it stands in the designer, without copying its vertices.
struct RecoveryView {
    RecoveryFields fields;
    std::span<const POINTAPI> vertices;
    std::span<const int32_t> strokeStarts;

    bool sameAs(const RecoveryWork& work) const;
    RecoveryWork copy() const;
};

}  // namespace framlet
