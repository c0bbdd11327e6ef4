#pragma once
#include <cstdint>

// One anti-aliased bitmap font as compiled into the program: metrics, where each glyph of the
// characters 32..127 starts in one strip, and the strip as 8-bit coverage (height rows of
// stripWidth bytes) right behind this header. The layout is fixed: 776 bytes, then the strip.
struct BitmapFont {
    static constexpr int kFirst = 32;
    static constexpr int kCount = 96;

    int16_t reserved;
    int16_t size;
    int16_t height;
    int16_t stripWidth;
    int16_t glyphStart[kCount];
    int16_t sideBearing[kCount];  // -2..3; text drawing does not use them
    int16_t inkTop[kCount];       // first row holding ink
    int16_t inkBottom[kCount];    // row after the last one holding ink

    const uint8_t* Strip() const { return reinterpret_cast<const uint8_t*>(this) + sizeof(BitmapFont); }
};
static_assert(sizeof(BitmapFont) == 776, "the font record's header is 776 bytes");

// A font's header and its strip as one object, so that the strip follows the header in memory.
template <int Height, int StripWidth>
struct BitmapFontRecord {
    BitmapFont font;
    uint8_t strip[Height * StripWidth];
};

// The glyphs of U+00A0..U+00FF (the rest of Latin-1), in a strip of their own of the font's height,
// kept beside the record so that the record's layout and the metrics of 32..127 stay as they are.
struct FontSupplement {
    static constexpr int kFirst = 0xA0;
    static constexpr int kCount = 96;

    int16_t stripWidth;
    int16_t glyphStart[kCount + 1];  // the last entry is stripWidth
    const uint8_t* strip;
};
