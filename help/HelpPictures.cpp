#include "help/HelpPictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/IconPainter.h"

namespace framlet::HelpPictures {

namespace {

// 0xAARRGGBB, the colours of the program's own icon.
constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF7088A8u;
constexpr uint32_t kBlue = 0xFF2058C8u;
constexpr uint32_t kDarkBlue = 0xFF102C70u;
constexpr uint32_t kLightBlue = 0xFFA8C8F0u;
constexpr uint32_t kRed = 0xFFD82020u;

using Points = std::vector<std::pair<double, double>>;

std::vector<std::pair<int, int>> closed(const Points& points) {
    std::vector<std::pair<int, int>> out;
    for (const auto& [x, y] : points) out.emplace_back(static_cast<int>(x), static_cast<int>(y));
    out.push_back(out.front());
    return out;
}

// Paints the '#' cells of the rows in one colour and the '.' cells in another.
void twoColourBitmap(IconPainter& p, int x, int y, const std::vector<const char*>& rows, uint32_t hash,
                     uint32_t dot) {
    std::vector<std::string> dots;
    for (const char* row : rows) {
        std::string s(row);
        for (char& c : s) c = c == '.' ? '#' : ' ';
        dots.push_back(std::move(s));
    }
    std::vector<const char*> dotRows;
    for (const std::string& s : dots) dotRows.push_back(s.c_str());
    p.bitmap(x, y, dotRows, dot);
    p.bitmap(x, y, rows, hash);
}

}  // namespace

Picture shapedWindow() {
    IconPainter p(kShapedWindowWidth, kShapedWindowHeight, kClear);
    // Bevelled corners and an arrow on the right, like the help window itself.
    const Points outline = {{3, 8},  {10, 2},  {50, 2},  {56, 8},  {56, 15}, {68, 21},
                            {56, 27}, {56, 34}, {50, 40}, {10, 40}, {3, 34}};
    p.fillPolygon(outline, kLightBlue);
    p.fillPolygon({{3, 8}, {10, 2}, {50, 2}, {56, 8}, {56, 12}, {3, 12}}, kBlue);  // the title bar
    // The designer's dot grid, and two lines of text.
    for (int y = 17; y <= 36; y += 5)
        for (int x = 9; x <= 51; x += 5) p.set(x, y, kGrey);
    p.fillRect(12, 19, 40, 20, kWhite);
    p.fillRect(12, 25, 34, 26, kWhite);
    p.polyline(closed(outline), kDarkBlue);
    // Vertex handles at the arrow, where the outline was traced.
    for (const auto& [x, y] : Points{{56, 15}, {68, 21}, {56, 27}})
        p.fillRect(static_cast<int>(x) - 1, static_cast<int>(y) - 1, static_cast<int>(x) + 1, static_cast<int>(y) + 1,
                   kRed);
    return p.toPicture();
}

Picture windowIcon(int size) {
    IconPainter p(size, size, kClear);
    const double s = size / 32.0;
    auto at = [s](double v) { return static_cast<int>(std::lround(v * s)); };
    p.fillEllipse(16 * s, 16 * s, 15 * s, 15 * s, kDarkBlue);
    const double inner = 15 * s - std::max(1.5 * s, 1.25);  // a rim of at least one pixel all round
    p.fillEllipse(16 * s, 16 * s, inner, inner, kLightBlue);
    if (size < 24) {
        // Too small for a scaled stroke to keep the dot apart.
        const int o = size / 2 - 4;
        p.bitmap(o, o, {"  ####  ", " ##  ## ", "     ## ", "    ##  ", "   ##   ", "   ##   ", "        ", "   ##   "},
                 kDarkBlue);
        return p.toPicture();
    }
    const Points hook = {{11, 12}, {12, 9}, {14, 7.5}, {18, 7.5}, {20.5, 9.5},
                         {20.5, 12.5}, {18, 15}, {16, 16.5}, {16, 19}};
    std::vector<std::pair<int, int>> stroke;
    for (const auto& [x, y] : hook) stroke.emplace_back(at(x), at(y));
    p.polyline(stroke, kDarkBlue, std::max(1, at(3)));
    p.fillEllipse(16.5 * s, 25 * s, 2 * s, 2 * s, kDarkBlue);
    return p.toPicture();
}

Picture closeCross() {
    IconPainter p(8, 7, kClear);
    p.bitmap(0, 0,
             {"##    ##",
              " ##  ## ",
              "  ####  ",
              "   ##   ",
              "  ####  ",
              " ##  ## ",
              "##    ##"},
             kBlack);
    return p.toPicture();
}

MousePointer linkPointer() {
    IconPainter p(32, 32, kClear);
    // Black outline, white inside: it shows on the light page and the panels.
    twoColourBitmap(p, 1, 1,
                    {"     ##          ",
                     "    #..#         ",
                     "    #..#         ",
                     "    #..#         ",
                     "    #..#         ",
                     "    #..###       ",
                     "    #..#..###    ",
                     "    #..#..#..### ",
                     "    #..#..#..#..#",
                     "##  #...........#",
                     "#..##...........#",
                     "#...#...........#",
                     " #..............#",
                     "  #.............#",
                     "  #............# ",
                     "   #...........# ",
                     "   #..........#  ",
                     "    #.........#  ",
                     "    #.........#  ",
                     "    ###########  "},
                    kBlack, kWhite);
    MousePointer pointer;
    pointer.kind = MousePointer::Custom;
    pointer.icon = p.toPicture();
    pointer.hotX = 6;  // the top of the index finger
    pointer.hotY = 1;
    return pointer;
}

}  // namespace framlet::HelpPictures
