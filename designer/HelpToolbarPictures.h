#pragma once
// The help page's two pictures of the designer's toolbar, taken from the
// toolbar rows as they are on screen: every control the pictures show, from
// whichever row holds it.
#include "platform/Picture.h"

namespace framlet {

class Form1;

struct HelpToolbarPictures {
    Picture left, right;  // Image2, Image3
};

// The designer's window must be shown.
HelpToolbarPictures takeHelpToolbarPictures(Form1& designer);

}  // namespace framlet
