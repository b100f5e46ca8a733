/*
 * Shows an enlarged, round view of the canvas around the pointer in a small borderless window that
 * follows it. Each update() either hides the window or places it, renders the pixels afresh and
 * paints them. The window is built once in the constructor and reused, so hiding it loses nothing.
 */
#include "designer/Magnifier.h"

#include <algorithm>
#include <vector>

#include "platform/Region.h"

namespace framlet {

Magnifier::Magnifier(Host& host) : host_(host), window_(std::make_unique<Form>(host, "Magnifier")) {
    Form& w = *window_;
    w.caption = "放大镜";
    w.borderStyle = BorderStyle::None;
    w.controlBox = false;
    w.minButton = false;
    w.maxButton = false;
    w.showInTaskbar = false;
    w.acceptsFocus = false;
    w.passesPointer = true;
    const ScreenMetrics screen = host.screen();
    w.setClientSize(kDiameter * screen.twipsPerPixelX, kDiameter * screen.twipsPerPixelY);
}

Magnifier::~Magnifier() = default;

// Below and to the right of the pointer by preference. Each axis flips by itself, so at the right
// edge only x changes side. The clamp to 0 comes last and may push the window back towards the
// pointer.
POINTAPI Magnifier::placement(POINTAPI p, int width, int height) {
    int x = p.X + kOffset, y = p.Y + kOffset;
    if (x + kDiameter > width) x = p.X - kOffset - kDiameter;
    if (y + kDiameter > height) y = p.Y - kOffset - kDiameter;
    return {std::max(x, 0), std::max(y, 0)};
}

uint32_t Magnifier::shownPixel(const Canvas& source, POINTAPI p, int x, int y) {
    // Measured from the pixel's centre, hence the 0.5, which keeps the circle symmetric.
    const double cx = x + 0.5 - kDiameter / 2.0, cy = y + 0.5 - kDiameter / 2.0;
    if (cx * cx + cy * cy >= kRimFrom * kRimFrom) return kRim;
    const int bx = x / kZoom, by = y / kZoom;
    // The middle block, bx and by both kSpan / 2, lands exactly on p.
    const int sx = p.X - kSpan / 2 + bx, sy = p.Y - kSpan / 2 + by;
    // Stays for blocks that fall outside the canvas; the bounds test must come before the read.
    uint32_t c = kBeyond;
    if (sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height())
        c = source.bits()[static_cast<size_t>(sy) * source.width() + sx];
    if (bx == kSpan / 2 && by == kSpan / 2) {
        const int ix = x % kZoom, iy = y % kZoom;
        // Inverts a one-pixel frame around the pointer's own pixel: on white 0xFFFFFF it turns
        // black.
        if (ix == 0 || iy == 0 || ix == kZoom - 1 || iy == kZoom - 1) c ^= 0xFFFFFF;
    }
    return c;
}

Picture Magnifier::render(const Canvas& source, POINTAPI p) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kDiameter) * kDiameter);
    for (int y = 0; y < kDiameter; ++y)
        for (int x = 0; x < kDiameter; ++x)
            pixels[static_cast<size_t>(y) * kDiameter + x] = 0xFF000000u | shownPixel(source, p, x, y);
    return Picture(kDiameter, kDiameter, std::move(pixels));
}

void Magnifier::update(const Canvas& source, POINTAPI pointer, bool allowed) {
    if (!on_ || !allowed) {
        hide();
        return;
    }
    Form& w = *window_;
    const ScreenMetrics screen = host_.screen();
    // The same pointer indexes the canvas and places the window on the screen, so both must share
    // an origin.
    const POINTAPI at = placement(pointer, screen.widthPixels(), screen.heightPixels());
    w.canvas().PaintPicture(render(source, pointer), 0, 0);
    if (!w.Visible()) {
        // Our own round region, given once; the system keeps it.
        if (!w.windowRegion()) w.SetWindowRgn(Region::Ellipse(0, 0, kDiameter, kDiameter));
        // Takes pixels, whereas Move below takes twips.
        w.SetTopmost(at.X, at.Y, kDiameter, kDiameter);
    } else {
        w.Move(at.X * screen.twipsPerPixelX, at.Y * screen.twipsPerPixelY, kDiameter * screen.twipsPerPixelX,
               kDiameter * screen.twipsPerPixelY);
    }
    w.canvasChanged();
}

void Magnifier::hide() {
    if (window_->Visible()) window_->Hide();
}

}  // namespace framlet
