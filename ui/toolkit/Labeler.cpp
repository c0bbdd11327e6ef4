/*
 * Measures and draws UTF-8 text in the bitmap font held by one shared labeler. Find turns a code
 * point into a column span of the font's strip or of its Latin-1 supplement strip; Advance and the
 * ink-based Kerning sum into TextWidth and into the glyph positions of DrawRun. Blended runs draw
 * glyph by glyph through Paint and CoverageBlend. Opaque runs first merge every glyph's ink into
 * runInk_ over the clipped span and then paint it once. SetFont must come before any measuring or
 * drawing, since Current throws while no font is selected.
 */
#include "ui/toolkit/Labeler.h"

#include "platform/ExceptionInfo.h"
#include "platform/text/Utf8.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Utf8::Decode;

// Letters take part in kerning: A..Z, a..z and the Latin-1 letters (not × and ÷).
bool IsLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

}  // namespace

// A single function-local instance serves the whole program, so its font selection is shared: each
// caller sets its own font right before use, as MenuControl::DrawItem does between the item text
// and its mark.
Labeler& Labeler::Shared() {
    static Labeler labeler;
    return labeler;
}

// The supplement is looked up together with the font, so Find never reads the supplement of a font
// that is no longer selected.
void Labeler::SetFont(const BitmapFont* font) {
    font_ = font;
    supplement_ = FontSupplementOf(font);
}

const BitmapFont& Labeler::Current() const {
    // Every measuring and drawing path comes through here, so a missing font throws before any
    // glyph is read.
    if (!font_) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    return *font_;
}

int Labeler::LineHeight() const { return Current().height; }

// A glyph's width is the next glyph's start less its own, and the font's last glyph runs to the
// strip's end; a negative difference becomes 0. For a code point outside both ranges the default
// Glyph of width 0 is returned, so it advances nothing and draws nothing.
Labeler::Glyph Labeler::Find(char32_t c) const {
    const BitmapFont& font = Current();
    Glyph g;
    if (c >= char32_t(BitmapFont::kFirst) && c < char32_t(BitmapFont::kFirst + BitmapFont::kCount)) {
        const int i = int(c) - BitmapFont::kFirst;
        const int end = i + 1 < BitmapFont::kCount ? font.glyphStart[i + 1] : font.stripWidth;
        g = {font.Strip(), font.stripWidth, font.glyphStart[i], std::max(0, end - font.glyphStart[i])};
    } else if (supplement_ && c >= char32_t(FontSupplement::kFirst) &&
               c < char32_t(FontSupplement::kFirst + FontSupplement::kCount)) {
        const int i = int(c) - FontSupplement::kFirst;
        g = {supplement_->strip, supplement_->stripWidth, supplement_->glyphStart[i],
             std::max(0, supplement_->glyphStart[i + 1] - supplement_->glyphStart[i])};
    }
    return g;
}

int Labeler::Advance(char32_t c) const { return Find(c).width; }

int Labeler::Kerning(char32_t a, char32_t b) const {
    // Called only for its throw when no font is selected; non-letters then return 0 without any
    // glyph lookup.
    Current();
    if (!IsLetter(a) || !IsLetter(b)) return 0;
    return Kerning(Find(a), Find(b));
}

// Slides b over a's last k columns for k = 1..5 and stops at the first k where more than one cell
// has ink in both glyphs. It then pulls k − 1, or k − 2 when that ink is dark. For example, first
// contact at k = 3 with darkest 100 gives −2, and with darkest 200 gives −1. If there is no
// contact within five columns the result is −5, which is also what a zero-width glyph always gets.
int Labeler::Kerning(const Glyph& a, const Glyph& b) const {
    const int height = font_->height;
    // Columns outside a glyph count as empty, so a narrow letter never reads its neighbour's ink.
    const auto coverage = [height](const Glyph& g, int column, int row) -> int {
        if (column < 0 || column >= g.width || row >= height) return 0;
        return g.strip[size_t(row) * size_t(g.stripWidth) + size_t(g.column + column)];
    };
    const int lastA = a.width - 1;
    for (int k = 1; k <= 5; ++k) {
        int touching = 0, darkest = 0;
        for (int j = 0; j < k; ++j) {
            for (int row = 0; row < height; ++row) {
                // The shifted product drops faint overlaps: coverages 16 and 16 give 1 and count
                // as touching, while 15 and 17 give 0.
                const int product = (coverage(a, lastA - k + 1 + j, row) * coverage(b, j, row)) >> 8;
                if (product > 0) ++touching;
                darkest = std::max(darkest, product);
            }
        }
        if (touching > 1) {
            int pull = k - 1;
            // Both coverages must be near 185 or above: 185 × 185 = 34225, and 34225 >> 8 = 133.
            if (darkest > 130) pull = std::max(0, k - 2);
            return -pull;
        }
    }
    return -5;
}

// Sums the same advances and kernings that DrawRun uses to place glyphs, so the width matches
// where a run drawn from the right starts. For "AV" it is Advance(A) + Kerning(A, V) + Advance(V).
int Labeler::TextWidth(std::string_view text) const {
    if (text.empty()) return 0;
    Current();
    const std::u32string chars = Decode(text);
    int width = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        width += Advance(chars[i]);
        if (i + 1 < chars.size()) width += Kerning(chars[i], chars[i + 1]);
    }
    return width;
}

void Labeler::DrawGlyph(ImageBuffer& buffer, char32_t c, int x, int y, uint32_t foreground, uint32_t background,
                        bool blend, const Rect* clip, int opacity) const {
    const BitmapFont& font = Current();
    const Glyph g = Find(c);
    if (g.width == 0) return;
    // The strip pointer is moved to the glyph's first column, so Paint reads each glyph row
    // stripWidth bytes after the previous one.
    Paint(buffer, g.strip + g.column, g.stripWidth, g.width, font.height, x, y, foreground, background, blend, clip,
          opacity);
}

void Labeler::Paint(ImageBuffer& buffer, const uint8_t* coverage, int stride, int width, int height, int x, int y,
                    uint32_t foreground, uint32_t background, bool blend, const Rect* clip, int opacity) {
    if (buffer.IsEmpty()) return;
    Rect target = buffer.Bounds();
    if (clip) target = Intersect(*clip, target);
    Rect source{0, 0, width, height};
    // Trims the cell to the buffer and clip, moving x and y by whatever is cut at the left or top.
    if (ImageBuffer::ClipCopyRects(source, width, height, x, y, target)) return;
    opacity = std::max(opacity, 0);
    for (int row = 0; row < source.Height(); ++row) {
        const uint8_t* ink = coverage + size_t(source.top + row) * size_t(stride) + size_t(source.left);
        uint32_t* to = buffer.Row(y + row) + x;
        for (int col = 0; col < source.Width(); ++col) {
            const int f = ink[col];
            if (blend) {
                // With opacity 128, full ink 255 becomes cover 127; an opacity of 256 or more
                // keeps the ink as it is.
                const int cover = opacity < 256 ? (f * opacity) >> 8 : f;
                if (cover) to[col] = CoverageBlend(to[col], foreground, cover);
                continue;
            }
            int e = f;
            // When f × opacity is 255 or less the result counts as no ink and gives pure
            // background. For example, f 200 at opacity 128 gives 25600 >> 8 = 100.
            if (opacity < 256) e = f * opacity > 255 ? (f * opacity) >> 8 : 0;
            uint32_t rgb;
            if (e == 0) {
                rgb = background;
            } else if (e == 255) {
                rgb = foreground;
            } else {
                rgb = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const int bc = int((background >> shift) & 0xFF), fc = int((foreground >> shift) & 0xFF);
                    // For example, background 0, foreground 255 and e 128 give 127 in that
                    // channel.
                    rgb |= uint32_t(bc + ((e * (fc - bc)) >> 8)) << shift;  // floor, also below zero
                }
            }
            to[col] = (to[col] & 0xFF000000u) | (rgb & 0x00FFFFFFu);
        }
    }
}

void Labeler::DrawRun(ImageBuffer& buffer, std::string_view text, int x, int y, bool fromRight, uint32_t foreground,
                      uint32_t background, bool blend, const Rect* clip, int opacity) const {
    const std::u32string chars = Decode(text);
    if (blend) {
        if (!fromRight) {
            for (size_t i = 0; i < chars.size(); ++i) {
                DrawGlyph(buffer, chars[i], x, y, foreground, background, blend, clip, opacity);
                x += Advance(chars[i]);
                if (i + 1 < chars.size()) x += Kerning(chars[i], chars[i + 1]);
            }
            return;
        }
        // From the last character back, so that the last glyph ends exactly at x.
        for (size_t i = chars.size(); i-- > 0;) {
            // Kerning is 0 or negative, so subtracting it moves x right and pulls the earlier
            // glyph toward the later one.
            x -= Advance(chars[i]);
            DrawGlyph(buffer, chars[i], x, y, foreground, background, blend, clip, opacity);
            if (i > 0) x -= Kerning(chars[i - 1], chars[i]);
        }
        return;
    }
    // Opaque cells: kerning pulls a cell over the ink of the glyph before it, whose background would
    // wipe that ink out (the foot of an L under the i after it). The run's ink is gathered first, the
    // darker where cells overlap, and the cells are painted once. Kerning is never positive, so the
    // cells leave no gap and the run paints one span.
    if (chars.empty() || buffer.IsEmpty()) return;
    const int height = Current().height;
    // Clearing keeps the vector's capacity, so runs after the first reuse the same storage; the
    // members are mutable because drawing is const.
    std::vector<Placed>& placed = runGlyphs_;
    placed.clear();
    // Positions are relative to the run's start at 0. The span tracks only glyphs with ink, and it
    // can begin below 0 when a kerning of up to −5 pulls a narrow glyph left of the start.
    int at = 0, spanLeft = 0, spanRight = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const Glyph g = Find(chars[i]);
        placed.push_back({g, at});
        if (g.width > 0) {
            spanLeft = std::min(spanLeft, at);
            spanRight = std::max(spanRight, at + g.width);
        }
        at += g.width;
        if (i + 1 < chars.size()) at += Kerning(chars[i], chars[i + 1]);
    }
    // From the right the last glyph ends exactly at x, as the run's width is measured.
    const int shift = fromRight ? x - at : x;
    spanLeft += shift;
    spanRight += shift;
    // Only the columns the clip lets through are gathered, so a long text in a narrow field stays cheap.
    Rect target = buffer.Bounds();
    if (clip) target = Intersect(*clip, target);
    const int left = std::max(spanLeft, target.left), right = std::min(spanRight, target.right);
    if (left >= right) return;
    const int width = right - left;
    // One zeroed byte per pixel of the clipped span, with rows width bytes apart.
    runInk_.assign(size_t(width) * size_t(height), 0);
    for (const Placed& p : placed) {
        const int glyphLeft = p.left + shift;
        const int from = std::max(glyphLeft, left), to = std::min(glyphLeft + p.glyph.width, right);
        for (int row = 0; row < height && from < to; ++row) {
            const uint8_t* ink =
                p.glyph.strip + size_t(row) * size_t(p.glyph.stripWidth) + size_t(p.glyph.column + from - glyphLeft);
            uint8_t* into = runInk_.data() + size_t(row) * size_t(width) + size_t(from - left);
            // Where kerning overlaps two cells, the darker coverage wins, so neither glyph's ink
            // is lost.
            for (int col = 0; col < to - from; ++col) into[col] = std::max(into[col], ink[col]);
        }
    }
    // The columns are already clipped; Paint still cuts rows to the clip and to the buffer.
    Paint(buffer, runInk_.data(), width, width, height, left, y, foreground, background, false, clip, opacity);
}

void Labeler::DrawText(ImageBuffer& buffer, std::string_view text, const Rect& rect, int align, uint32_t foreground,
                       uint32_t background, bool blend, const Rect* clip, int opacity) const {
    const BitmapFont& font = Current();
    if (text.empty()) return;
    // For a rect 20 high and a font 13 high, (20 − 13) >> 1 = 3, so the glyph tops sit at rect.top
    // + 4. A text taller than the rect moves up past its top.
    const int y = rect.top + ((rect.bottom - rect.top - font.height) >> 1) + 1;
    switch (align) {
    case kLeft:
        DrawRun(buffer, text, rect.left, y, false, foreground, background, blend, clip, opacity);
        break;
    case kCentre:
        // For a rect 100 wide and a text 41 wide, the text starts at rect.left + 29.
        DrawRun(buffer, text, rect.left + ((rect.right - rect.left - TextWidth(text)) >> 1), y, false, foreground,
                background, blend, clip, opacity);
        break;
    case kRight:
        DrawRun(buffer, text, rect.right, y, true, foreground, background, blend, clip, opacity);
        break;
    default:
        break;
    }
}

void Labeler::DrawTextAt(ImageBuffer& buffer, std::string_view text, int x, int y, bool fromRight, uint32_t foreground,
                         uint32_t background, bool blend, const Rect* clip, int opacity) const {
    // Makes an empty text throw without a font, as DrawText does; DrawRun alone would return
    // first.
    Current();
    DrawRun(buffer, text, x, y, fromRight, foreground, background, blend, clip, opacity);
}
