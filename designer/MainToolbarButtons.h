#pragma once
// Indices of the main toolbar's buttons that code enables, presses or hides.

namespace framlet::MainButton {
constexpr int Open = 2;
constexpr int Preview = 4;
constexpr int Copy = 5;
constexpr int Build = 6;
constexpr int Line = 8;
constexpr int FreeHand = 9;
constexpr int Arc = 10;
constexpr int Circle = 11;
constexpr int Right = 13;
constexpr int Wrong = 14;
constexpr int Color = 16;
constexpr int Help = 18;
constexpr int Exit = 20;
}  // namespace framlet::MainButton
