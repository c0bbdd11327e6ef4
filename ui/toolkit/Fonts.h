#pragma once
#include "ui/toolkit/BitmapFont.h"

// The 14 bitmap fonts of the toolkit; the records never change. GetFont10_13 is the default
// control font; GetFont10_8 holds pictograms instead of letters.
const BitmapFont* GetFont12_12();
const BitmapFont* GetFont13_13();
const BitmapFont* GetFont15_14();
const BitmapFont* GetFont17_16();
const BitmapFont* GetFont10_11();
const BitmapFont* GetFont12_13();
const BitmapFont* GetFont10_11N();
const BitmapFont* GetFont14_15();
const BitmapFont* GetFont9_11();
const BitmapFont* GetFont9_12();
const BitmapFont* GetFont10_13();
const BitmapFont* GetFont12_16();
const BitmapFont* GetFont8_10();
const BitmapFont* GetFont10_8();

// The Latin-1 glyphs above U+009F that belong with a font; null for the symbol font and for a
// record that is not one of the 14.
const FontSupplement* FontSupplementOf(const BitmapFont* font);
