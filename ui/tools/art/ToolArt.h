#pragma once
#include <cstdint>

#include "core/tools/GenericWorld.h"
#include "ui/toolkit/AlphaMask.h"

class ImageBuffer;

// The pictures of the tool faces, decoded from the program's data on first use and kept until exit.
namespace ToolArt {

// The 80 x 80 icons; several tools share one.
enum class Icon {
    kGeneric, kShoulder, kFlare, kSaturation, kLiftGammaGain, kFillLight, kTelecineNet, kSkyFilter, kBlackWhite,
    kLightflex, kColorReversal, kShutterStreak, kCrush, kDeflare, kThreeWay, kThreeStrip, kWarmCool,
    kRangedSaturation, kFilmGrain, kContrast, kBleachBypass, kColorFilter, kDiffusion, kChromaticAberration,
    kCount
};
constexpr int kIconSize = 80;
constexpr int kIconBytes = kIconSize * kIconSize * 3;

// 80 x 80 pixels of packed R, G, B, rows top to bottom.
const uint8_t* IconBits(Icon icon);
// The correctors' second image as the thumbnail pass reads it: 80 x 80 pixels of 4 bytes.
const Int8PixelARGB* CorrectorSecondImage();
// 80 x 5200: 65 frames of 80 x 80, from +4 stops (frame 0) to -4 stops (frame 64) in eighths.
const AlphaMask& ExposureStrip();
// 50 x 50 prohibition sign centred at (25, 25).
const AlphaMask& BypassSignMask();
// The word "Custom", 24 x 9.
const AlphaMask& CustomWordMask();
// 36 x 6: lamps off, on and lit, 12 x 6 each, opaque.
const ImageBuffer& ToolLampSprite();

}  // namespace ToolArt
