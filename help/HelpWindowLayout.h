#pragma once
// The help window's controls as designed: its own frame and title bar, and
// inside the client area the heading, the viewport with the help page, the
// shortcut and contact panels, the credits and the button.

#include "platform/Form.h"
#include "platform/Types.h"

namespace framlet::HelpWindowLayout {

// This window is laid out in twips at the design density, whatever the
// screen's: its outline and the demo's place are given in those pixels.
constexpr int kTwipsPerPixel = kDesignTwipsPerPixel;

// The frame the host cannot draw for us (pixels): a 3-pixel border and an
// 18-pixel title bar around the designed client area.
constexpr int kFramePixels = 3;
constexpr int kTitleBarPixels = 18;
constexpr int kClientWidthPixels = 495;   // 7425 twips
constexpr int kClientHeightPixels = 524;  // 7860 twips
constexpr int kOuterWidthPixels = kClientWidthPixels + 2 * kFramePixels;
constexpr int kOuterHeightPixels = kClientHeightPixels + kTitleBarPixels + 2 * kFramePixels;
constexpr int kClientLeftPixels = kFramePixels;
constexpr int kClientTopPixels = kFramePixels + kTitleBarPixels;

// Texts left to us; they name the project and its own channels.
constexpr const char* kAuthorCredit = "Framlet";       // Label24: fits its label at 18 pt bold
constexpr const char* kMakerCredit = "开源项目";      // Label25
constexpr const char* kAuthorLink = "联系方式";         // Label21
constexpr const char* kMakerName = "Framlet 项目";     // Label23

// Creates every control on the form, each container before what it holds and
// every container's children bottom of the stacking order first.
void build(Form& form);

}  // namespace framlet::HelpWindowLayout
