#pragma once
#include "platform/Control.h"

namespace framlet {

// A straight line shape; coordinates in twips of its container.
class LineControl : public Control {
public:
    explicit LineControl(std::string name) : Control(ControlKind::Line, std::move(name)) {}
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void setPoints(int x1, int y1, int x2, int y2);
    Color BorderColor() const { return ForeColor(); }
    int BorderWidth() const { return borderWidth_; }  // pixels
    void setBorderWidth(int w);

private:
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int borderWidth_ = 1;
};

}  // namespace framlet
