/*
 * Paints the toolbar images, the canvas cursor and the window icon from code, with no image files.
 * A toolbar painter starts from a mask-coloured sheet, lays shapes on it from back to front and
 * returns it as a Picture; later calls cover earlier ones, so their order is part of the drawing.
 * icon() finds the painter for a key in a table that is built once and runs it anew on each call.
 * The cursor and the window icon bypass that table and start from a sheet with zero alpha instead
 * of the mask colour.
 */
#include "designer/ToolbarIcons.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/IconPainter.h"

namespace framlet::ToolbarIcons {

namespace {

// Alpha is in the top byte, so these are all opaque. None may equal kMaskPixel: a shape painted in
// that colour would turn transparent on the toolbar.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kYellow = 0xFFF8D848u;
constexpr uint32_t kDarkYellow = 0xFFC89828u;
constexpr uint32_t kBrown = 0xFF6C3C10u;
constexpr uint32_t kBlue = 0xFF2058C8u;
constexpr uint32_t kDarkBlue = 0xFF102C70u;
constexpr uint32_t kLightBlue = 0xFFA8C8F0u;
constexpr uint32_t kGreen = 0xFF20A028u;
constexpr uint32_t kDarkGreen = 0xFF0C5C10u;
constexpr uint32_t kRed = 0xFFD82020u;
constexpr uint32_t kDarkRed = 0xFF801010u;
constexpr uint32_t kBeige = 0xFFE8CC94u;
constexpr uint32_t kPurple = 0xFF9030B0u;
constexpr double kPi = 3.14159265358979323846;

IconPainter blank() { return IconPainter(kWidth, kHeight, kMaskPixel); }

Picture openIcon() {
    IconPainter p = blank();
    p.fillRect(2, 4, 9, 6, kDarkYellow);  // the tab
    p.frameRect(2, 4, 9, 6, kBrown);
    p.fillRect(2, 6, 19, 19, kDarkYellow);
    p.frameRect(2, 6, 19, 19, kBrown);
    p.fillRect(4, 8, 17, 10, kWhite);  // a sheet inside
    // Polygon corners lie on pixel edges while polyline points name whole pixels, hence 23 and 20
    // here against 22 and 19 for the outline.
    p.fillPolygon({{6, 11}, {23, 11}, {19.5, 20}, {2, 20}}, kYellow);  // the front flap, opened
    p.polyline({{6, 11}, {22, 11}, {19, 19}, {2, 19}}, kBrown);
    return p.toPicture();
}

Picture previewIcon() {
    IconPainter p = blank();
    p.fillRect(1, 2, 22, 20, kWhite);
    p.fillRect(1, 2, 22, 5, kBlue);  // title bar
    p.frameRect(1, 2, 22, 20, kBlack);
    p.fillEllipse(12, 13.5, 8.5, 4.5, kWhite);
    p.frameEllipse(12, 13.5, 8.5, 4.5, kBlack);
    p.fillEllipse(12, 13.5, 3.2, 3.2, kBlue);
    p.fillEllipse(12, 13.5, 1.4, 1.4, kBlack);
    // The highlight on the pupil, set last or the ellipses would cover it.
    p.set(11, 12, kWhite);
    return p.toPicture();
}

// The frame comes first, since the fold then cuts its corner away with the mask colour. Anything
// already painted under that corner is cut away too.
void page(IconPainter& p, int x0, int y0, int x1, int y1, uint32_t lines) {
    p.fillRect(x0, y0, x1, y1, kWhite);
    p.frameRect(x0, y0, x1, y1, kBlack);
    // folded corner
    p.fillPolygon({{x1 - 3.0, y0 + 0.0}, {x1 + 1.0, y0 + 4.0}, {x1 + 1.0, y0 + 0.0}}, kMaskPixel);
    p.line(x1 - 3, y0, x1 - 3, y0 + 3, kBlack);
    p.line(x1 - 3, y0 + 3, x1, y0 + 3, kBlack);
    p.line(x1 - 3, y0, x1, y0 + 3, kBlack);
    // Starting at y0 + 5 keeps the text lines below the fold, so they can't cross it. A page from
    // row 1 to row 15 gets lines at 6, 8, 10 and 12.
    for (int y = y0 + 5; y <= y1 - 2; y += 2) p.line(x0 + 2, y, x1 - 2, y, lines);
}

Picture copyIcon() {
    IconPainter p = blank();
    page(p, 2, 1, 13, 15, kGrey);
    page(p, 9, 7, 21, 21, kBlue);
    return p.toPicture();
}

Picture buildIcon() {
    IconPainter p = blank();
    page(p, 2, 1, 14, 20, kGrey);
    // A gear over the page's corner: eight teeth around a hub with a hole.
    const double cx = 16.5, cy = 15.5;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double a = std::atan2(dy, dx);
            // cos(8a) peaks eight times in a turn, which makes the teeth: beyond radius 4.6 a
            // pixel belongs to the gear only near a peak. Pixel (21, 15) has d = 5 and a = 0, so
            // it lies in a tooth.
            const bool body = d <= 4.6 || (d <= 6.6 && std::cos(8 * a) > 0.15);
            if (!body) continue;
            // Skipped rather than painted, so the hole shows the page beneath.
            if (d <= 1.8) continue;
            // Dark at the tooth tips, along the rim between teeth and around the hole. Pixel (22,
            // 15), with d = 6, is a tip; (21, 15) gets the lighter fill.
            const bool edge = d > 5.9 || (d > 3.9 && std::cos(8 * a) <= 0.15) || d <= 2.6;
            p.set(x, y, edge ? 0xFF202020u : 0xFF6A6A78u);
        }
    }
    return p.toPicture();
}

void handle(IconPainter& p, int x, int y) {
    p.fillRect(x - 1, y - 1, x + 1, y + 1, kWhite);
    p.frameRect(x - 1, y - 1, x + 1, y + 1, kBlack);
}

Picture lineIcon() {
    IconPainter p = blank();
    p.polyline({{3, 18}, {9, 5}, {15, 15}, {20, 4}}, kBlack);
    // The handles repeat the polyline's vertices and must move with them; drawn afterwards, they
    // cover the line's corners.
    handle(p, 3, 18);
    handle(p, 9, 5);
    handle(p, 15, 15);
    handle(p, 20, 4);
    return p.toPicture();
}

Picture freeHandIcon() {
    IconPainter p = blank();
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double x = 2.5 + 18.0 * t;
        // A wave of 1.3 periods whose height shrinks from 7 to 4, made uneven by a second sine.
        // The stroke runs from (3, 12) to (21, 14).
        const double y = 11.5 + (7.0 - 3.0 * t) * std::sin(t * 2.6 * kPi) - 2.0 * std::sin(t * 7.0);
        points.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    p.polyline(points, kDarkBlue, 2);
    return p.toPicture();
}

Picture arcIcon() {
    IconPainter p = blank();
    const double cx = 12, cy = 12, r = 8.5;
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i <= 30; ++i) {
        // Rows count downwards, so growing angles run clockwise on the screen: from (4, 16) at
        // 0.85 pi over the top to (20, 15) at 2.1 pi.
        const double a = kPi * (0.85 + 1.25 * i / 30.0);
        points.emplace_back(static_cast<int>(std::lround(cx + r * std::cos(a))),
                            static_cast<int>(std::lround(cy + r * std::sin(a))));
    }
    p.polyline(points, kBlack, 2);
    // the centre and a dotted radius to the arc's start
    p.line(10, 12, 14, 12, kRed);
    p.line(12, 10, 12, 14, kRed);
    const auto [sx, sy] = points.front();
    // Odd eighths only, which gives four separate dots that touch neither the centre nor the arc's
    // start.
    for (int k = 1; k < 8; k += 2) {
        const double t = k / 8.0;
        p.set(static_cast<int>(std::lround(cx + (sx - cx) * t)), static_cast<int>(std::lround(cy + (sy - cy) * t)), kGrey);
    }
    return p.toPicture();
}

Picture circleIcon() {
    IconPainter p = blank();
    p.fillEllipse(12, 11.5, 10.5, 7.5, kBlack);
    // Radii smaller by 1.5 leave the black ellipse showing as an outline.
    p.fillEllipse(12, 11.5, 9.0, 6.0, kLightBlue);
    return p.toPicture();
}

Picture rightIcon() {
    IconPainter p = blank();
    p.polyline({{4, 11}, {9, 16}, {19, 4}}, kDarkGreen, 4);
    p.polyline({{4, 11}, {9, 16}, {19, 4}}, kGreen, 2);
    return p.toPicture();
}

Picture wrongIcon() {
    IconPainter p = blank();
    // Both dark strokes go before both bright ones; finishing one diagonal first would let the
    // other's dark edge cut through it at the crossing.
    p.line(5, 4, 18, 17, kDarkRed, 4);
    p.line(18, 4, 5, 17, kDarkRed, 4);
    p.line(5, 4, 18, 17, kRed, 2);
    p.line(18, 4, 5, 17, kRed, 2);
    return p.toPicture();
}

Picture colorIcon() {
    IconPainter p = blank();
    p.fillEllipse(12, 11.5, 10.5, 8.5, kBeige);
    p.frameEllipse(12, 11.5, 10.5, 8.5, kBrown);
    p.fillEllipse(13.5, 15.5, 2.2, 1.8, kMaskPixel);  // the thumb hole
    p.frameEllipse(13.5, 15.5, 2.9, 2.5, kBrown);
    // Filled again so that no brown from the rim remains inside the hole.
    p.fillEllipse(13.5, 15.5, 2.2, 1.8, kMaskPixel);
    p.fillEllipse(6.5, 9.5, 2.0, 2.0, kRed);
    p.fillEllipse(11, 6.5, 2.0, 2.0, kYellow);
    p.fillEllipse(16, 7, 2.0, 2.0, kGreen);
    p.fillEllipse(19, 11.5, 2.0, 2.0, kBlue);
    p.fillEllipse(7, 14.5, 2.0, 2.0, kPurple);
    return p.toPicture();
}

Picture helpIcon() {
    IconPainter p = blank();
    p.fillEllipse(12, 11.5, 10.5, 10.5, kBlue);
    p.frameEllipse(12, 11.5, 10.5, 10.5, kDarkBlue);
    p.bitmap(8, 5, {
        " ##### ",
        "##   ##",
        "##   ##",
        "     ##",
        "    ## ",
        "   ##  ",
        "   ##  ",
        "       ",
        "   ##  ",
        "   ##  ",
        "       ",
    }, kWhite);
    return p.toPicture();
}

Picture exitIcon() {
    IconPainter p = blank();
    p.fillRect(3, 1, 13, 21, kBrown);      // the frame
    p.fillRect(5, 3, 11, 21, kBlack);      // the open doorway
    p.fillPolygon({{5, 3}, {10, 6}, {10, 23}, {5, 22}}, 0xFFB07030u);  // the door, swung open
    p.line(5, 3, 10, 6, kBrown);
    p.line(10, 6, 10, 21, kBrown);
    p.set(9, 13, kYellow);                 // knob
    p.fillRect(12, 10, 18, 12, kGreen);    // arrow out
    p.fillPolygon({{17.5, 5.5}, {23.5, 11.5}, {17.5, 17.5}}, kGreen);
    p.line(12, 10, 17, 10, kDarkGreen);
    p.line(12, 12, 17, 12, kDarkGreen);
    return p.toPicture();
}

// A name here needs its twin in keys(); a key listed there without a painter would yield an empty
// picture.
const std::map<std::string, std::function<Picture()>>& painters() {
    static const std::map<std::string, std::function<Picture()>> table = {
        {"Open", openIcon},       {"Arc", arcIcon},         {"Color", colorIcon},   {"Copy", copyIcon},
        {"Line", lineIcon},       {"Help", helpIcon},       {"Preview", previewIcon}, {"FreeHand", freeHandIcon},
        {"Build", buildIcon},     {"Wrong", wrongIcon},     {"Right", rightIcon},   {"Circle", circleIcon},
        {"Exit", exitIcon},
    };
    return table;
}

}  // namespace

// The order is kept by hand, as the painters' map sorts its names. The reference stays valid for
// the program's whole run.
const std::vector<std::string>& keys() {
    static const std::vector<std::string> order = {"Open",    "Arc",      "Color", "Copy",  "Line",  "Help",  "Preview",
                                                   "FreeHand", "Build",   "Wrong", "Right", "Circle", "Exit"};
    return order;
}

Picture icon(const std::string& key) {
    // The match is exact, case included: "open" finds nothing.
    const auto& table = painters();
    auto it = table.find(key);
    return it == table.end() ? Picture() : it->second();
}

MousePointer canvasCursor() {
    // A thin cross-hair, black with a white rim so it shows on any picture,
    // open at the centre so the pixel under it stays visible.
    IconPainter p(32, 32, 0x00000000u);
    // All four white arms are laid 3 wide before the black ones 1 wide, leaving a white pixel on
    // either side of the black.
    for (int pass = 0; pass < 2; ++pass) {
        const uint32_t colour = pass == 0 ? kWhite : kBlack;
        const int w = pass == 0 ? 3 : 1;
        p.line(1, 15, 12, 15, colour, w);
        p.line(18, 15, 29, 15, colour, w);
        p.line(15, 1, 15, 12, colour, w);
        p.line(15, 18, 15, 29, colour, w);
    }
    p.set(15, 15, kBlack);
    MousePointer pointer;
    pointer.kind = MousePointer::Custom;
    pointer.icon = p.toPicture();
    // Must stay where the arms' lines cross, or clicks would land beside the cross.
    pointer.hotX = 15;
    pointer.hotY = 15;
    return pointer;
}

Picture programIcon(int size) {
    // Drawn on a 32-pixel grid, scaled for the other sizes.
    const double s = size / 32.0;
    IconPainter p(size, size, 0x00000000u);
    std::vector<std::pair<double, double>> outline;
    for (int i = 0; i < 48; ++i) {
        const double a = 2 * kPi * i / 48;
        // Three lobes, the radius swinging between 10 and 15 on the 32 grid, so the shape stays
        // within the half width of 16. At size 32 the first point is (31, 16).
        const double r = (12.5 + 2.5 * std::cos(3 * a)) * s;
        outline.emplace_back(16 * s + r * std::cos(a), 16 * s + r * std::sin(a));
    }
    p.fillPolygon(outline, kDarkBlue);
    std::vector<std::pair<double, double>> inner;
    // Shrunk to 88% about the centre, which leaves a dark rim 1.8 wide at the lobes and 1.2
    // between them at size 32.
    for (const auto& [x, y] : outline) inner.emplace_back(16 * s + (x - 16 * s) * 0.88, 16 * s + (y - 16 * s) * 0.88);
    p.fillPolygon(inner, kLightBlue);
    auto at = [s](int v) { return static_cast<int>(std::lround(v * s)); };
    // The far corners are included, hence the - 1 after scaling. At size 32 the bar fills rows 9
    // to 11; at size 16 both bounds come to 5, a single row.
    p.fillRect(at(8), at(9), at(24) - 1, at(12) - 1, kBlue);  // a title bar inside the shape
    return p.toPicture();
}

}  // namespace framlet::ToolbarIcons
