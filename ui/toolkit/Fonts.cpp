/*
 * Exposes the shared FontData records: one accessor per entry of the RZ_TEXT_FONTS list, one for
 * the pictogram font, and a lookup of a font's Latin-1 supplement.
 */
#include "ui/toolkit/Fonts.h"

#include "ui/toolkit/fonts/FontData.h"

#define RZ_FONT_ACCESSOR(name, height, width) \
    const BitmapFont* GetFont##name() { return &FontData::kFont##name.font; }
RZ_TEXT_FONTS(RZ_FONT_ACCESSOR)
#undef RZ_FONT_ACCESSOR

const BitmapFont* GetFont10_8() { return &FontData::kFont10_8.font; }

const FontSupplement* FontSupplementOf(const BitmapFont* font) {
    struct Entry {
        const BitmapFont* font;
        const FontSupplement* supplement;
    };
#define RZ_FONT_ENTRY(name, height, width) {&FontData::kFont##name.font, &FontData::kFont##name##Latin1},
    static const Entry kEntries[] = {RZ_TEXT_FONTS(RZ_FONT_ENTRY)};
#undef RZ_FONT_ENTRY
    // Records match by address only, so the pictogram font, which is not in the list, yields null.
    for (const Entry& e : kEntries)
        if (e.font == font) return e.supplement;
    return nullptr;
}
