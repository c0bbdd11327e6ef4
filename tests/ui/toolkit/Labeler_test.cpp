#include "ui/toolkit/Labeler.h"

#include "platform/ExceptionInfo.h"
#include "platform/text/Utf8.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A font of height 3 whose only glyphs are '1' (strip columns 0..1), 'A' (2..5) and 'B' (6..9);
// each test inks them as it needs.
struct TinyFont {
    BitmapFontRecord<3, 10> record{};

    TinyFont() {
        record.font.size = 3;
        record.font.height = 3;
        record.font.stripWidth = 10;
        for (int c = 32; c < 128; ++c) {
            const int start = c <= '1' ? 0 : c <= 'A' ? 2 : c == 'B' ? 6 : 10;
            record.font.glyphStart[c - 32] = int16_t(start);
        }
    }
    void Ink(char c, int column, int row, uint8_t value) {
        const int start = c == '1' ? 0 : c == 'A' ? 2 : 6;
        record.strip[row * 10 + start + column] = value;
    }
    const BitmapFont* Font() const { return &record.font; }
};

TEST(LabelerTest, NeedsAFont) {
    Labeler l;
    ImageBuffer b;
    b.Allocate(4, 4, false);
    EXPECT_THROW(l.LineHeight(), App::ExceptionInfo);
    EXPECT_THROW(l.TextWidth("A"), App::ExceptionInfo);
    EXPECT_THROW(l.DrawText(b, "A", {0, 0, 4, 4}, 0, 0, 0, true, nullptr, 256), App::ExceptionInfo);
}

TEST(LabelerTest, KerningPullsLettersUntilTheirInkTouches) {
    struct Case {
        const char* what;
        int aColumn, bColumn;  // ink columns of 'A' (0..3) and 'B' (0..3), all three rows
        int rows;
        uint8_t value;
        int expected;
    };
    const Case cases[] = {
        {"ink already touching, dark", 3, 0, 3, 255, 0},
        {"touching after 5, dark: one less", 1, 2, 3, 255, -3},
        {"touching after 5, light", 1, 2, 3, 128, -4},
        {"never touching within 5", 0, 3, 3, 255, -5},
        {"one pixel of contact does not stop", 3, 0, 1, 255, -5},
        // Pulled by 5, B's first column meets the column left of A, which in the strip is the last
        // column of '1': that ink is not A's and stops nothing.
        {"a neighbour's ink in the strip", 0, 0, 0, 255, -5},
    };
    for (const Case& c : cases) {
        TinyFont f;
        if (c.rows == 0) {
            for (int row = 0; row < 3; ++row) {
                f.Ink('1', 1, row, 255);
                f.Ink('B', 0, row, 255);
            }
        }
        for (int row = 0; row < c.rows; ++row) {
            f.Ink('A', c.aColumn, row, c.value);
            f.Ink('B', c.bColumn, row, c.value);
        }
        Labeler l;
        l.SetFont(f.Font());
        EXPECT_EQ(l.Kerning('A', 'B'), c.expected) << c.what;
        EXPECT_EQ(l.TextWidth("AB"), 8 + c.expected) << c.what;
        EXPECT_EQ(l.Kerning('1', 'B'), 0) << c.what;  // digits are never kerned
    }
}

TEST(LabelerTest, AlignmentsAgreeWithTheMeasuredWidth) {
    Labeler l;
    l.SetFont(GetFont10_13());
    const std::string text = "AVAWay Tür 12.5%";
    const int w = l.TextWidth(text);
    ASSERT_GT(w, 40);
    const Rect rect{10, 5, 150, 25};  // 20 high: glyph tops at 5 + 3 + 1
    for (int align = 0; align < 3; ++align) {
        ImageBuffer b;
        b.Allocate(160, 30, false);
        // Opaque cells paint the background colour, so the cells' extent shows.
        l.DrawText(b, text, rect, align, 0x00FF00, 0x0000FF, false, nullptr, 256);
        int left = 160, right = -1, top = 30, bottom = -1;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 160; ++x)
                if (b.PixelAt(x, y) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const int expectedLeft = align == 0 ? 10 : align == 1 ? 10 + ((140 - w) >> 1) : 150 - w;
        EXPECT_EQ(left, expectedLeft) << align;
        EXPECT_EQ(right + 1, expectedLeft + w) << align;
        EXPECT_EQ(top, 9) << align;
        EXPECT_EQ(bottom + 1, 9 + 13) << align;
    }
    ImageBuffer b;
    b.Allocate(20, 20, false);
    l.DrawText(b, text, rect, 3, 0xFFFFFF, 0, true, nullptr, 256);  // no such alignment
    l.DrawText(b, "", rect, 0, 0xFFFFFF, 0, true, nullptr, 256);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(b.PixelAt(x, y), 0u);
}

TEST(LabelerTest, TextsAreUtf8) {
    Labeler l;
    l.SetFont(GetFont10_13());
    struct Case {
        const char* text;
        int expected;
    };
    const int a = l.Advance('a');
    const Case cases[] = {
        {"", 0},
        {"\x01\x1f", 0},                 // control characters
        {"\xff\xfe", 0},                 // bytes that start nothing
        {"\xc3", 0},                     // cut short
        {"\xc3\xa4", l.Advance(0xE4)},   // ä
        {"\xc0\xa1", 0},                 // overlong
        {"\xe2\x82\xac", 0},             // € has no glyph
        {"a\xe2\x82\xac", a},
        {"\xed\xa0\x80", 0},             // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(l.TextWidth(c.text), c.expected) << c.text;
    EXPECT_EQ(l.TextWidth("1,234.56 (7)"), [&] {
        int sum = 0;
        for (char ch : std::string("1,234.56 (7)")) sum += l.Advance(static_cast<unsigned char>(ch));
        return sum;
    }());
    EXPECT_LE(l.Kerning('A', 'V'), 0);
    EXPECT_GE(l.Kerning('A', 'V'), -5);
    EXPECT_EQ(l.Kerning('A', '.'), 0);
}

TEST(LabelerTest, OpaqueCellsBlendFromBackgroundAndKeepAlpha) {
    TinyFont f;
    f.Ink('A', 0, 0, 128);
    f.Ink('A', 1, 0, 1);
    f.Ink('A', 2, 0, 255);
    Labeler l;
    l.SetFont(f.Font());
    struct Case {
        int opacity;
        uint32_t p0, p1, p2;
    };
    // Foreground red 255, background red 0 (blue 16 kept apart to see the background).
    const Case cases[] = {
        // e = 128: red (128 × 255) >> 8 = 127, blue 16 + floor(128 × −16 / 256) = 8; e = 1 still mixes.
        {256, 0x407F0008u, 0x4000000Fu, 0x40FF0000u},
        // e = (128 × 255) >> 8 = 127; 1 × 255 is not above 255, so e = 0; 255 × 255 gives e = 254.
        {255, 0x407E0008u, 0x40000010u, 0x40FD0000u},
    };
    for (const Case& c : cases) {
        ImageBuffer b;
        b.Allocate(6, 3, false);
        b.FillRect(0, 0, 6, 3, 0x40123456, 256, nullptr);
        l.DrawGlyph(b, 'A', 1, 0, 0xFF0000, 0x000010, false, nullptr, c.opacity);
        EXPECT_EQ(b.PixelAt(0, 0), 0x40123456u);
        EXPECT_EQ(b.PixelAt(1, 0), c.p0) << c.opacity;
        EXPECT_EQ(b.PixelAt(2, 0), c.p1) << c.opacity;
        EXPECT_EQ(b.PixelAt(3, 0), c.p2) << c.opacity;
        EXPECT_EQ(b.PixelAt(4, 2), 0x40000010u);  // the empty part of the cell: background
        EXPECT_EQ(b.PixelAt(5, 0), 0x40123456u);
    }
}

TEST(LabelerTest, GlyphsClipToTheClipAndTheBuffer) {
    Labeler l;
    l.SetFont(GetFont17_16());
    ImageBuffer b;
    b.Allocate(20, 10, false);
    // Hanging over every edge of the buffer.
    l.DrawTextAt(b, "WWWWW", -7, -5, false, 0xFFFFFF, 0xFF0000, false, nullptr, 256);
    l.DrawTextAt(b, "MMMMM", 25, 4, true, 0xFFFFFF, 0xFF0000, false, nullptr, 256);
    ImageBuffer c;
    c.Allocate(20, 10, false);
    const Rect clip{5, 2, 9, 6};
    l.DrawTextAt(c, "WWWWW", 0, 0, false, 0xFFFFFF, 0xFF0000, false, &clip, 256);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(c.PixelAt(x, y) != 0, clip.Contains({x, y})) << x << "," << y;
}

// Kerning pulls a glyph into the cell of the one before it; an opaque cell paints its background
// over what was under the text, never over the ink of its neighbour (an L's foot under the i).
TEST(LabelerTest, KernedPairsKeepTheInkOfBothGlyphs) {
    const BitmapFont* (*const fonts[])() = {GetFont12_12, GetFont13_13, GetFont15_14, GetFont17_16, GetFont10_11,
                                            GetFont12_13, GetFont10_11N, GetFont14_15, GetFont9_11,  GetFont9_12,
                                            GetFont10_13, GetFont12_16, GetFont8_10,  GetFont10_8};
    std::u32string letters;
    for (char32_t c = 'A'; c <= 'Z'; ++c) letters += {c, char32_t(c + 32)};
    for (char32_t c = 0xC0; c <= 0xFF; ++c)
        if (c != 0xD7 && c != 0xF7) letters += c;
    constexpr int kLeft = 8, kWidth = 48;
    int pairs = 0;
    for (const auto font : fonts) {
        Labeler l;
        l.SetFont(font());
        const int height = l.LineHeight();
        ImageBuffer together, alone;
        together.Allocate(kWidth, height, false);
        alone.Allocate(kWidth, height, false);
        for (const char32_t a : letters) {
            for (const char32_t b : letters) {
                const int kerning = l.Kerning(a, b);
                if (kerning == 0) continue;
                ++pairs;
                std::string text;
                Utf8::Append(text, a);
                Utf8::Append(text, b);
                const int places[] = {kLeft, kLeft + l.Advance(a) + kerning};
                for (const bool fromRight : {false, true}) {
                    together.FillRect(0, 0, kWidth, height, 0, 256, nullptr);
                    l.DrawTextAt(together, text, fromRight ? places[1] + l.Advance(b) : kLeft, 0, fromRight, 0xFFFFFF,
                                 0x000000, false, nullptr, 256);
                    for (int i = 0; i < 2; ++i) {
                        // The opaque cell holds all of the glyph's ink.
                        const char32_t c = i == 0 ? a : b;
                        l.DrawGlyph(alone, c, places[i], 0, 0xFFFFFF, 0x000000, false, nullptr, 256);
                        for (int y = 0; y < height; ++y)
                            for (int x = places[i]; x < places[i] + l.Advance(c); ++x)
                                ASSERT_GE(together.PixelAt(x, y) & 0xFF, alone.PixelAt(x, y) & 0xFF)
                                    << "font " << font()->size << "_" << height << ", pair U+" << std::hex
                                    << uint32_t(a) << " U+" << uint32_t(b) << std::dec << ", glyph " << i << " at "
                                    << x << "," << y << (fromRight ? " from the right" : "");
                    }
                }
            }
        }
    }
    EXPECT_GT(pairs, 1000);
}

}  // namespace
