#pragma once
#include <string>

namespace framlet {

// A font as the windows describe it; sizes in points.
struct Font {
    std::string name = "宋体";
    double size = 9.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int charset = 134;  // GB 2312
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace framlet
