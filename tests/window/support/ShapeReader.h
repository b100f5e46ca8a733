#pragma once
// Windows read through a connection of their own, each look under a server
// grab so that a window's place, shape and pixels belong together.
#include <string>
#include <vector>

#include "platform/Region.h"
#include "support/XProbe.h"

struct _XDisplay;

namespace framlet::test {

// A window as one look at the server sees it: whether it is viewable, its
// place and its bounding shape (the whole window when it has none).
struct WindowLook {
    bool viewable = false;
    WindowGeometry geometry;
    Region shape;
};

// The Shape extension's client library is opened at run time: the test
// programs link only Xlib.
class ShapeReader {
public:
    explicit ShapeReader(const std::string& display);
    ~ShapeReader();
    ShapeReader(const ShapeReader&) = delete;
    ShapeReader& operator=(const ShapeReader&) = delete;

    bool ready();
    // With `screen`, also the whole screen at the same moment.
    WindowLook look(unsigned long window, Screenshot* screen = nullptr);
    // The root's children from the bottom of the stacking order to the top.
    std::vector<unsigned long> stacking();

private:
    using QueryExtension = int (*)(_XDisplay*, int*, int*);
    using GetRectangles = void* (*)(_XDisplay*, unsigned long, int, int*, int*);

    _XDisplay* display_;
    void* library_ = nullptr;
    QueryExtension query_ = nullptr;
    GetRectangles rectangles_ = nullptr;
};

}  // namespace framlet::test
