#pragma once
// The help window's controls as designed: its own frame and title bar, and
// inside the client area the heading, the viewport with the help page, the
// shortcut and contact panels, the credits and the button.

#include <string>
#include <vector>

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

// The help page's two pictures of the designer's toolbar (twips of the page).
struct PicturePlace {
    const char* name;
    int left, top, width, height;
};
constexpr PicturePlace kLeftToolbarPicture{"Image2", 0, 0, 5820, 495};     // 388 x 33 pixels
constexpr PicturePlace kRightToolbarPicture{"Image3", 0, 1200, 5820, 510};  // 388 x 34 pixels

// A leader line on the help page, from a control in a toolbar picture down
// to its callout (twips of the page).
struct Leader {
    const char* name;
    int x1, y1, x2, y2;
    // The end that meets the picture.
    int topX() const { return y1 <= y2 ? x1 : x2; }
    int topY() const { return y1 <= y2 ? y1 : y2; }
};
const std::vector<Leader>& leaders();
const Leader* findLeader(const std::string& name);

// Creates every control on the form, each container before what it holds and
// every container's children bottom of the stacking order first.
void build(Form& form);

}  // namespace framlet::HelpWindowLayout
