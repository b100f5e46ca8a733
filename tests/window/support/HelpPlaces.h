#pragma once
// Where the help window and its demo stand on screen, in pixels at 15 twips
// a pixel: the help window's outer corner at (45, 600) twips, the demo at
// (7065, 1905) twips, 5340 x 5235 twips.
#include "platform/Types.h"

namespace framlet::test {

inline const char* const kHelpTitle = "关于 Framlet ---多边形窗体生成器";
inline const char* const kDemoName = "Form4";

inline constexpr POINTAPI kHelpCorner{3, 40};
inline constexpr int kHelpWidth = 501, kHelpHeight = 548;
inline constexpr POINTAPI kDemoCorner{471, 127};
inline constexpr int kDemoWidth = 356, kDemoHeight = 349;
inline constexpr int kDemoStep = 20;  // 300 twips a tick
inline constexpr int kDemoSteps = 5;  // ticks down before the foot changes
inline constexpr int kFrame = 3, kTitleBar = 18;

// Client pixels to screen pixels: the frame and title bar the window draws
// itself lie above and left of the designed client area.
inline POINTAPI clientToScreen(int x, int y) {
    return {kHelpCorner.X + kFrame + x, kHelpCorner.Y + kFrame + kTitleBar + y};
}

}  // namespace framlet::test
