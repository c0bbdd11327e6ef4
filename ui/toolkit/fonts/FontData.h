#pragma once
#include "ui/toolkit/BitmapFont.h"

// The compiled font records: X(name, height, strip width) for each of the 14 fonts. The text fonts
// (fonts/Font*.cpp) are written by fonts/generator/FontGenerator, the symbol font by
// fonts/generator/SymbolFontGenerator; both are run by hand.
#define RZ_TEXT_FONTS(X) \
    X(12_12, 12, 676)    \
    X(13_13, 13, 740)    \
    X(15_14, 14, 792)    \
    X(17_16, 16, 916)    \
    X(10_11, 11, 548)    \
    X(12_13, 13, 656)    \
    X(10_11N, 11, 464)   \
    X(14_15, 15, 620)    \
    X(9_11, 11, 468)     \
    X(9_12, 12, 528)     \
    X(10_13, 13, 556)    \
    X(12_16, 16, 628)    \
    X(8_10, 10, 436)

namespace FontData {

#define RZ_DECLARE_TEXT_FONT(name, height, width)                  \
    extern const BitmapFontRecord<height, width> kFont##name;     \
    extern const FontSupplement kFont##name##Latin1;
RZ_TEXT_FONTS(RZ_DECLARE_TEXT_FONT)
#undef RZ_DECLARE_TEXT_FONT

extern const BitmapFontRecord<8, 740> kFont10_8;

}  // namespace FontData
