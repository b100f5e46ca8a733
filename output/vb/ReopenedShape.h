#pragma once
// A shape read back from the text that the form file or the clipboard code
// holds, still in the written coordinates (relative to the picture's corner).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/shared/OutlineCoordinates.h"
#include "platform/Types.h"

namespace framlet {

struct ReopenedShape {
    struct Colour {
        int32_t red = 0, green = 0, blue = 0;
    };

    bool ellipse = false;
    std::vector<POINTAPI> points;     // the polygon, in order
    OutlineCoordinates::Box box{};    // the ellipse's bounding box, X1 <= X2, Y1 <= Y2
    std::string picturePath;          // UTF-8; empty when no picture is loaded
    std::optional<Colour> colour;     // Me.BackColor = RGB(...)
    // The text would carry a colour line had a colour been chosen (a polygon's
    // form file, an ellipse's clipboard code): no line means none was chosen.
    bool colourStated = false;
};

// What is wrong with the text, in the user's language, ready for a message.
class ShapeTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace framlet
