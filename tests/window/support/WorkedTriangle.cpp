/*
 * Builds the expected snapshot from kTriangle, leaving unset fields as default construction leaves
 * them.
 */
#include "support/WorkedTriangle.h"

namespace framlet::test {

ShapeSnapshot drawnTriangle() {
    ShapeSnapshot s;
    s.DrawTool = 1;
    s.Vertices = kTriangle;
    s.CanvasTop = 29;
    s.OffsetXText = "10";
    s.OffsetYText = "10";
    return s;
}

}  // namespace framlet::test
