#pragma once
#include "ui/toolkit/BitmapFont.h"
#include "ui/toolkit/Geometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

class ImageBuffer;

// Measures and draws text in the selected bitmap font. Texts are UTF-8: characters 32..127 come
// from the font's record, U+00A0..U+00FF from its Latin-1 supplement; anything else (control
// characters, other code points, malformed bytes) is skipped with no advance and no kerning.
// Every caller selects its font first (there is no stack of selections); an operation that needs
// the font throws App::ExceptionInfo {14} when none is selected.
class Labeler {
public:
    enum Align { kLeft = 0, kCentre = 1, kRight = 2 };

    static Labeler& Shared();

    void SetFont(const BitmapFont* font);
    const BitmapFont* Font() const { return font_; }

    int LineHeight() const;
    int Advance(char32_t c) const;
    // 0 or negative: how far b is pulled toward a, found from the glyphs' ink; letters only.
    int Kerning(char32_t a, char32_t b) const;
    int TextWidth(std::string_view text) const;

    // One glyph cell, top-left at (x, y). blend: coverage-blend the foreground over the pixels;
    // otherwise the cell is painted opaquely from background to foreground, alpha left as it was.
    void DrawGlyph(ImageBuffer& buffer, char32_t c, int x, int y, uint32_t foreground, uint32_t background, bool blend,
                   const Rect* clip, int opacity) const;
    // Aligned in rect (0 left, 1 centred, 2 right, anything else draws nothing), centred vertically
    // one pixel low; never cut to the rect, only to the clip.
    void DrawText(ImageBuffer& buffer, std::string_view text, const Rect& rect, int align, uint32_t foreground,
                  uint32_t background, bool blend, const Rect* clip, int opacity) const;
    // Glyph tops at y, starting at x, or ending at x when fromRight.
    void DrawTextAt(ImageBuffer& buffer, std::string_view text, int x, int y, bool fromRight, uint32_t foreground,
                    uint32_t background, bool blend, const Rect* clip, int opacity) const;

private:
    struct Glyph {
        const uint8_t* strip = nullptr;
        int stripWidth = 0;
        int column = 0;
        int width = 0;
    };
    const BitmapFont& Current() const;
    Glyph Find(char32_t c) const;
    int Kerning(const Glyph& a, const Glyph& b) const;
    void DrawRun(ImageBuffer& buffer, std::string_view text, int x, int y, bool fromRight, uint32_t foreground,
                 uint32_t background, bool blend, const Rect* clip, int opacity) const;
    // Coverage rows (stride bytes apart) of width x height, top-left at (x, y), as DrawGlyph paints a cell.
    static void Paint(ImageBuffer& buffer, const uint8_t* coverage, int stride, int width, int height, int x, int y,
                      uint32_t foreground, uint32_t background, bool blend, const Rect* clip, int opacity);

    const BitmapFont* font_ = nullptr;
    const FontSupplement* supplement_ = nullptr;
    // Reused between runs: the labeler draws every text of the UI.
    struct Placed {
        Glyph glyph;
        int left;
    };
    mutable std::vector<Placed> runGlyphs_;
    mutable std::vector<uint8_t> runInk_;
};
