#pragma once
// The demo window's two outlines: a sole pad with three round toes, in
// pixels relative to the window's top-left corner. With the alternate fill
// each gives four separate areas, the pad and the toes.
#include <array>

#include "platform/Types.h"

namespace framlet {

constexpr int kRightFootprintPoints = 156;
constexpr int kLeftFootprintPoints = 158;

extern const std::array<POINTAPI, kRightFootprintPoints> kRightFootprint;
extern const std::array<POINTAPI, kLeftFootprintPoints> kLeftFootprint;

}  // namespace framlet
