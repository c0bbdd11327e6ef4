#include "ui/toolkit/Labeler.h"

#include "platform/ExceptionInfo.h"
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

}  // namespace
