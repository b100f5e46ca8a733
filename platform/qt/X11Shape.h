#pragma once
// Window shapes through the X Shape extension, straight from a region's
// spans. Qt's own path (QWidget::setMask) converts a region rectangle by
// rectangle and then clips every later repaint to it on the client; here the
// region goes to the server once, as YX-banded rectangles, and the server
// alone clips what the window shows and where it takes the mouse.
#include <QPoint>
#include <cstddef>
#include <QWidget>

namespace framlet {
class Region;
}

namespace framlet::x11 {

// Clips `window` to `region`: what shows of it and, since the window has no
// input shape of its own, where it takes the mouse. The region
// is in logical pixels and is moved by `shift` first; `scale` is the
// window's device pixels per logical pixel. Parts beyond the 16-bit
// coordinates of the protocol are cut away. A region without pixels leaves
// one pixel outside the window, so that nothing of it shows. Nothing
// happens where Qt does not run on X11 or the server has no shapes.
// True when the whole shape came anew into view with no background (a big
// shape goes on after an empty one): the window is then to be filled at once.
// A window keeps no background while a big shape is in force, and going to
// or from one it has none: the server would paint each piece uncovered
// against the thousands of pieces of the shape, for seconds or minutes.
bool setShape(WId window, const Region& region, QPoint shift, qreal scale);

// Whether the shape in force on `window` is a big one (see setShape).
bool hasBigShape(WId window);

// The whole window shows and takes the mouse again, whatever its size.
void clearShape(WId window);

// How many rectangles one shape request carries under a server's maximum
// request length (in 4-byte words, as xcb_get_maximum_request_length says).
size_t rectanglesPerRequest(size_t maximumRequestWords);

// Nothing of `window` takes the mouse: clicks and moves go to what lies
// beneath, whatever its bounding shape.
void takeNoInput(WId window);

}  // namespace framlet::x11
