/*
 * Keeps a line's two end points and derives the control's bounding box from them, so setting
 * points also moves and sizes the control.
 */
#include "platform/controls/LineControl.h"

#include <algorithm>
#include <cstdlib>

namespace framlet {

void LineControl::setPoints(int x1, int y1, int x2, int y2) {
    if (x1 == s_.x1 && y1 == s_.y1 && x2 == s_.x2 && y2 == s_.y2) return;
    // Stored before Move or notify, so code reacting to either reads the new end points.
    s_.x1 = x1;
    s_.y1 = y1;
    s_.x2 = x2;
    s_.y2 = y2;
    // From (300, 100) to (100, 250) the box is left 100, top 100, width 200, height 150; only the
    // points keep the line's slant.
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int width = std::abs(x2 - x1), height = std::abs(y2 - y1);
    if (left == Left() && top == Top() && width == Width() && height == Height())
        notify(Property::Geometry);  // the same box, the other diagonal
    else
        Move(left, top, width, height);
}

void LineControl::setBorderWidth(int w) {
    if (w < 1) w = 1;
    assign(s_.borderWidth, w, Property::Style);
}

void LineControl::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void LineControl::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    const State now = s_;
    s_ = *design_;
    if (now.x1 != s_.x1 || now.y1 != s_.y1 || now.x2 != s_.x2 || now.y2 != s_.y2) notify(Property::Geometry);
    if (now.borderWidth != s_.borderWidth) notify(Property::Style);
}

}  // namespace framlet
