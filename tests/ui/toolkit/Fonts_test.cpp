/*
 * Checks every bitmap font record the getters return: the header fields, the order of glyph starts
 * in the shared strip, which glyphs have ink, the Latin-1 supplement found through
 * FontSupplementOf, and the measurements a Labeler reports for the control font. kFonts holds the
 * expected numbers for each font, and HasInk scans a glyph's column range of a strip.
 */
#include "ui/toolkit/Fonts.h"

#include "ui/toolkit/Labeler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// symbols marks the single font expected to have no Latin-1 supplement.
struct FontCase {
    const char* name;
    const BitmapFont* (*get)();
    int size, height, stripWidth;
    bool symbols;
};

const FontCase kFonts[] = {
    {"12_12", GetFont12_12, 12, 12, 676, false},  {"13_13", GetFont13_13, 13, 13, 740, false},
    {"15_14", GetFont15_14, 15, 14, 792, false},  {"17_16", GetFont17_16, 17, 16, 916, false},
    {"10_11", GetFont10_11, 10, 11, 548, false},  {"12_13", GetFont12_13, 12, 13, 656, false},
    {"10_11N", GetFont10_11N, 10, 11, 464, false}, {"14_15", GetFont14_15, 14, 15, 620, false},
    {"9_11", GetFont9_11, 9, 11, 468, false},     {"9_12", GetFont9_12, 9, 12, 528, false},
    {"10_13", GetFont10_13, 10, 13, 556, false},  {"12_16", GetFont12_16, 12, 16, 628, false},
    {"8_10", GetFont8_10, 8, 10, 436, false},     {"10_8", GetFont10_8, 10, 8, 740, true},
};

// The strip is stored row by row with a stride of stripWidth, and a glyph owns columns [from, to).
// The scan stops at the first non-zero byte; an empty range gives false.
bool HasInk(const uint8_t* strip, int stripWidth, int height, int from, int to) {
    for (int y = 0; y < height; ++y)
        for (int x = from; x < to; ++x)
            if (strip[y * stripWidth + x]) return true;
    return false;
}

TEST(FontsTest, RecordsHoldTheirMetricsAndLayout) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.name);
        const BitmapFont* f = c.get();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->reserved, 0);
        EXPECT_EQ(f->size, c.size);
        EXPECT_EQ(f->height, c.height);
        EXPECT_EQ(f->stripWidth, c.stripWidth);
        // Glyph i stands for character i + 32. The starts must never decrease, so index 95
        // (character 127, zero wide) ends exactly at stripWidth.
        EXPECT_EQ(f->glyphStart[0], 0);
        for (int i = 1; i < BitmapFont::kCount; ++i) EXPECT_LE(f->glyphStart[i - 1], f->glyphStart[i]) << i;
        EXPECT_EQ(f->glyphStart[95], c.stripWidth);  // 127 is blank and 0 wide
        // The record is the 776-byte header followed by the strip.
        EXPECT_EQ(f->Strip(), reinterpret_cast<const uint8_t*>(f) + 776);
        // Stops one short of kCount so glyphStart[i + 1] stays in range.
        for (int i = 0; i < BitmapFont::kCount - 1; ++i) {
            const int from = f->glyphStart[i], to = f->glyphStart[i + 1];
            EXPECT_GE(f->sideBearing[i], -2);
            EXPECT_LE(f->sideBearing[i], 3);
            EXPECT_LE(f->inkBottom[i], f->height);
            const bool ink = HasInk(f->Strip(), f->stripWidth, f->height, from, to);
            // Index 0 is the space, the only blank glyph; every glyph from 33 to 126 must show
            // ink.
            if (i == 0) {
                EXPECT_FALSE(ink);
            } else {
                EXPECT_TRUE(ink) << "character " << i + 32;
            }
            if (ink) {
                // The ink bounds are checked only for glyphs that have ink.
                EXPECT_LT(f->inkTop[i], f->inkBottom[i]);
            }
        }
    }
}

TEST(FontsTest, TextFontsCoverLatin1AndTheSymbolFontDoesNot) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.name);
        const FontSupplement* s = FontSupplementOf(c.get());
        if (c.symbols) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->glyphStart[0], 0);
        // The supplement's glyphStart holds kCount + 1 entries, and the last one closes the strip.
        EXPECT_EQ(s->glyphStart[FontSupplement::kCount], s->stripWidth);
        for (int i = 0; i < FontSupplement::kCount; ++i) {
            const int from = s->glyphStart[i], to = s->glyphStart[i + 1];
            ASSERT_LE(from, to);
            const int cp = FontSupplement::kFirst + i;
            // Every letter of the German texts and the rest of Latin-1 (not the spaces) has ink.
            if (cp != 0xA0 && cp != 0xAD) {
                // The supplement strip has no height of its own here; it is scanned with the main
                // font's height.
                EXPECT_TRUE(HasInk(s->strip, s->stripWidth, c.height, from, to)) << cp;
            }
        }
    }
    // A null font gives a null supplement.
    EXPECT_EQ(FontSupplementOf(nullptr), nullptr);
}

TEST(FontsTest, DefaultControlFontMeasures) {
    Labeler l;
    l.SetFont(GetFont10_13());
    EXPECT_EQ(l.LineHeight(), 13);
    // With font 10_13 the line height equals the font height, the space advances 3 pixels and
    // character 127 advances 0.
    EXPECT_EQ(l.Advance(' '), 3);
    EXPECT_EQ(l.Advance(127), 0);
    EXPECT_GT(l.Advance(u'ä'), 0);
    // ä must measure within one pixel of a.
    EXPECT_NEAR(l.Advance(u'ä'), l.Advance(u'a'), 1);
    // Umlauts and ß are drawn, and measure like letters.
    EXPECT_GT(l.TextWidth("Größe Übernehmen"), l.TextWidth("Gre bernehmen"));
}

}  // namespace
