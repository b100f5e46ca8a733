#include "tools/InvertingPen.h"

namespace framlet {

void lineAgainstTheBand(Canvas& canvas, POINTAPI from, POINTAPI to) {
    if (from == to) return;
    canvas.Line(to.X, to.Y, from.X, from.Y);
    canvas.PSet(from.X, from.Y);
    canvas.PSet(to.X, to.Y);  // the pen ends where Line(from, to) leaves it
}

}  // namespace framlet
