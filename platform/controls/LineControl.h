#pragma once
#include "platform/Control.h"

namespace framlet {

// A straight line shape; coordinates in twips of its container. Its
// Left/Top/Width/Height are the bounding box of the two end points.
class LineControl : public Control {
public:
    explicit LineControl(std::string name) : Control(ControlKind::Line, std::move(name)) {}
    int X1() const { return s_.x1; }
    int Y1() const { return s_.y1; }
    int X2() const { return s_.x2; }
    int Y2() const { return s_.y2; }
    void setPoints(int x1, int y1, int x2, int y2);
    Color BorderColor() const { return ForeColor(); }
    void setBorderColor(Color c) { setForeColor(c); }
    int BorderWidth() const { return s_.borderWidth; }  // pixels
    void setBorderWidth(int w);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    struct State {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int borderWidth = 1;
    };
    State s_;
    std::optional<State> design_;
};

}  // namespace framlet
