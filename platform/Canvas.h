#pragma once
// The retained image of a window's client area: everything drawn stays until
// Cls; the host shows it and repaints exposed parts from it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Picture.h"
#include "platform/Types.h"

namespace framlet {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool isEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The sixteen binary raster operations of the forms runtime (1 Blackness ...
// 16 Whiteness); values outside 1..16 draw as CopyPen.
namespace DrawMode {
constexpr int Blackness = 1;
constexpr int Invert = 6;
constexpr int XorPen = 7;
constexpr int NotXorPen = 10;  // NOT(screen XOR pen): drawing a figure twice restores it
constexpr int CopyPen = 13;
constexpr int Whiteness = 16;
}  // namespace DrawMode

// Line patterns; they apply to Line (other styles draw solid). PSet and
// Circle always draw solid.
namespace DrawStyle {
constexpr int Solid = 0;
constexpr int Dot = 2;  // every other pixel along the line's major axis, from its start
}  // namespace DrawStyle

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    // Resizing keeps what overlaps and fills new area with BackColor.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Storage is 0x00RRGGBB per pixel (the layout of a 32-bit RGB image),
    // row-major, rows width() pixels apart.
    const uint32_t* bits() const { return bits_.data(); }
    // The pixel as a 0x00BBGGRR colour; 0xFFFFFFFF outside the canvas.
    Color Point(int x, int y) const;

    Color ForeColor = 0;          // 0x00BBGGRR
    Color BackColor = 0xFFFFFF;   // 0x00BBGGRR
    int DrawMode = DrawMode::CopyPen;
    int DrawStyle = DrawStyle::Solid;
    double CurrentX = 0;          // the pen, in pixels
    double CurrentY = 0;
    Font font;                    // used by Print

    // Coordinates are pixels and go to whole pixels by nearest() (halves to
    // even), so a figure drawn at an unrounded position and redrawn at its
    // rounded one covers the same pixels. Everything is clipped to the canvas.

    // Fills with BackColor; the pen goes to (0, 0).
    void Cls();
    // From (x1, y1) to (x2, y2); the end pixel is never set, so a chain of
    // lines sets each joint exactly once. The pen ends at (x2, y2).
    void Line(double x1, double y1, double x2, double y2);
    // From the pen to (x2, y2).
    void LineTo(double x2, double y2);
    // LineTo each point in turn: the same pixels, without the per-line
    // set-up (a freehand chain has a million segments of a pixel or two).
    void PolylineTo(const POINTAPI* points, size_t count);
    void PSet(double x, double y);
    // radius applies to the longer half-axis; aspect = height / width. Aspect
    // 0 gives a flat ellipse (a horizontal line). Every outline pixel is
    // touched once, and the outline is a closed 8-connected curve. The pen
    // moves to the centre.
    void Circle(double cx, double cy, double radius, double aspect = 1.0);
    // The picture at its natural size, top-left at (x, y), clipped; fully
    // transparent pixels are left alone, and a blended picture's partly
    // transparent ones are laid over the canvas (source over). DrawMode does
    // not apply.
    void PaintPicture(const Picture& picture, double x, double y);
    // Text in ForeColor at the pen, transparent, anti-aliased; CurrentY is
    // the top of the text line. endLine moves the pen to x 0 of the next
    // line; otherwise x moves past the text. Line breaks inside the text
    // start new lines. DrawMode does not apply. UTF-8.
    void Print(const std::string& text, bool endLine = true);
    // Extents in pixels with the current font: the widest line, and the
    // height of all lines (one line for an empty text).
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;

    // The union of pixels changed since the last call; the host repaints it.
    PixelRect takeDirty();
    // The same pixels as a few rectangles that hug them (a long line is a
    // chain of small boxes, not its bounding box), or the union alone when
    // that would take too many; like takeDirty it starts a new count.
    std::vector<PixelRect> takeDirtyRects();

    // The pixels changed since the last take, when every change was one
    // exclusive-or by the same value along lines, and there are few of them
    // (a rubber band erased and drawn again): a screen that still shows the
    // canvas as it was at the last take becomes the canvas as it is by
    // flipping these pixels. Null after any other drawing. Pixels are
    // (y << 16) | x and may repeat (flipped twice, unchanged); value is in
    // the storage layout. Valid until the next call to a take.
    struct Flips {
        uint32_t value = 0;
        std::vector<uint32_t> pixels;
    };
    const Flips* flipsSinceTake() const { return flipsValid_ ? &flips_ : nullptr; }

private:
    // A change other than a logged flip: the log no longer tells it all.
    void markDirty(int left, int top, int right, int bottom);
    void addDirtyBox(int left, int top, int right, int bottom);
    void resetFlips();
    void markAllDirty();
    // Steps first..last of a line, in boxes of a few dozen steps each.
    void markLineDirty(int64_t m0, int64_t n0, int sm, int sn, int64_t dMajor, int64_t dMinor, int64_t first,
                       int64_t last, bool xMajor);
    void fillAll(uint32_t pixel);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> bits_;
    PixelRect dirty_;
    std::vector<PixelRect> dirtyRects_;
    bool dirtyCollapsed_ = false;  // too many boxes: only the union is kept
    Flips flips_;
    bool flipsValid_ = true;
};

}  // namespace framlet
