/*
 * Named colour constants with alpha in the top byte, which controls pass to buffer and
 * text-drawing calls; the scrubber and popup controls draw their frames and text with the grays.
 */
#pragma once
#include <cstdint>

// The named colours every widget and panel draws with (0xAARRGGBB, opaque).
inline constexpr uint32_t ColorBlack = 0xFF000000;
inline constexpr uint32_t ColorWhite = 0xFFFFFFFF;
inline constexpr uint32_t ColorRed = 0xFFFF0000;
inline constexpr uint32_t ColorGreen = 0xFF00FF00;
inline constexpr uint32_t ColorBlue = 0xFF0000FF;
// Each gray's name is its shared channel value in decimal: 0xE6 is 230.
inline constexpr uint32_t ColorGray230 = 0xFFE6E6E6;
inline constexpr uint32_t ColorGray204 = 0xFFCCCCCC;
inline constexpr uint32_t ColorGray192 = 0xFFC0C0C0;
inline constexpr uint32_t ColorGray179 = 0xFFB3B3B3;
inline constexpr uint32_t ColorGray153 = 0xFF999999;
inline constexpr uint32_t ColorGray128 = 0xFF808080;
inline constexpr uint32_t ColorGray102 = 0xFF666666;
inline constexpr uint32_t ColorGray76 = 0xFF4C4C4C;
inline constexpr uint32_t ColorGray25 = 0xFF191919;
inline constexpr uint32_t ColorOrange = 0xFFFF8000;
inline constexpr uint32_t ColorNavy = 0xFF081864;
inline constexpr uint32_t ColorGold = 0xFFFFD700;
