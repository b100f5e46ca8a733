#pragma once
// The pictures of the two direction buttons that appear once an arc's start
// point is placed: a nearly full circle with an arrow head, 28 x 28 pixels
// on a transparent background.
#include "platform/Picture.h"

namespace framlet::ArcButtonPictures {

constexpr int kSize = 28;

// Turning clockwise on screen (Command1).
Picture clockwise();
// The mirror image of clockwise() (Command2).
Picture counterClockwise();

}  // namespace framlet::ArcButtonPictures
