// Writes the compiled text fonts (Font<name>.cpp) from Debian's DejaVu fonts with FreeType.
// Run by hand, never by the build:
//   FontGenerator /usr/share/fonts/truetype/dejavu ui/toolkit/fonts [preview folder]
// The record's metrics are fixed (size, height and strip width of each font); the glyphs are
// fitted to them: the vertical size shrinks until every glyph of 32..126 fits the height, and the
// horizontal size is set so that the 95 rounded advances add up to the strip width exactly.
// Character 127 is blank and 0 wide. U+00A0..U+00FF go into a strip of their own (the supplement)
// at the same scale. A glyph taller than the cell (brackets, accented capitals) is squeezed onto it
// vertically.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "ui/toolkit/fonts/generator/RecordWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct FontSpec {
    const char* name;
    int size;
    int height;
    int stripWidth;
    const char* file;
    double embolden;  // pixels added to the strokes' width; makes the semi-bold from the regular
    const char* style;
};

const FontSpec kFonts[] = {
    {"12_12", 12, 12, 676, "DejaVuSans-Bold.ttf", 0, "bold"},
    {"13_13", 13, 13, 740, "DejaVuSans-Bold.ttf", 0, "bold"},
    {"15_14", 15, 14, 792, "DejaVuSans-Bold.ttf", 0, "bold"},
    {"17_16", 17, 16, 916, "DejaVuSans-Bold.ttf", 0, "bold"},
    {"10_11", 10, 11, 548, "DejaVuSans.ttf", 0, "regular"},
    {"12_13", 12, 13, 656, "DejaVuSans.ttf", 0.5, "semi-bold"},
    {"10_11N", 10, 11, 464, "DejaVuSansCondensed-Bold.ttf", 0, "condensed bold"},
    {"14_15", 14, 15, 620, "DejaVuSansCondensed-Bold.ttf", 0, "condensed bold"},
    {"9_11", 9, 11, 468, "DejaVuSans.ttf", 0, "regular"},
    {"9_12", 9, 12, 528, "DejaVuSans.ttf", 0, "regular"},
    {"10_13", 10, 13, 556, "DejaVuSans.ttf", 0, "regular"},
    {"12_16", 12, 16, 628, "DejaVuSans.ttf", 0, "regular"},
    {"8_10", 8, 10, 436, "DejaVuSans.ttf", 0, "regular"},
};

struct Strip {
    int height = 0;
    int width = 0;
    std::vector<unsigned char> pixels;  // height rows of width bytes
};

struct Glyph {
    int width = 0;
    int sideBearing = 0;
    int inkTop = 0;
    int inkBottom = 0;
    std::vector<unsigned char> cell;  // height rows of width bytes
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "FontGenerator: %s\n", what.c_str());
    std::exit(1);
}

class Face {
public:
    Face(FT_Library lib, const std::string& path) {
        if (FT_New_Face(lib, path.c_str(), 0, &face_)) Fail("cannot open " + path);
    }
    ~Face() { FT_Done_Face(face_); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    void SetSize(double xPixels, double yPixels) {
        if (FT_Set_Char_Size(face_, FT_F26Dot6(std::lround(xPixels * 64)),
                             FT_F26Dot6(std::lround(yPixels * 64)), 72, 72))
            Fail("cannot set the size");
    }

    // Loads the outline of a code point, hinted vertically only, so widths stay as designed.
    FT_GlyphSlot Load(unsigned long codePoint) {
        FT_UInt index = FT_Get_Char_Index(face_, codePoint);
        if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT))
            Fail("cannot load glyph " + std::to_string(codePoint));
        return face_->glyph;
    }

    // The designed advance in pixels at the current size.
    double LinearAdvance(unsigned long codePoint) { return Load(codePoint)->linearHoriAdvance / 65536.0; }

private:
    FT_Face face_ = nullptr;
};

// Outline extent above (positive) and below the baseline, in pixels.
void VerticalExtent(FT_GlyphSlot slot, double& above, double& below) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    above = box.yMax / 64.0;
    below = -box.yMin / 64.0;
}

Glyph RenderGlyph(Face& face, unsigned long codePoint, int width, double linearAdvance, double embolden,
                  int height, int baseline) {
    Glyph g;
    g.width = width;
    g.cell.assign(size_t(width) * size_t(height), 0);
    FT_GlyphSlot slot = face.Load(codePoint);
    if (slot->outline.n_points == 0 || width == 0) return g;

    FT_Outline* outline = &slot->outline;
    if (embolden > 0) FT_Outline_Embolden(outline, FT_Pos(std::lround(embolden * 64)));
    // A glyph taller than the cell (the accented capitals) is squeezed toward the baseline.
    double above = 0, below = 0;
    VerticalExtent(slot, above, below);
    double squeeze = 1.0;
    if (above > baseline) squeeze = std::min(squeeze, baseline / above);
    if (below > height - baseline) squeeze = std::min(squeeze, (height - baseline) / below);
    if (squeeze < 1.0) {
        FT_Matrix m = {0x10000, 0, 0, FT_Fixed(std::lround(squeeze * 65536.0))};
        FT_Outline_Transform(outline, &m);
    }
    // Split the rounding of the advance between the two sides.
    FT_Outline_Translate(outline, FT_Pos(std::lround((width - linearAdvance - embolden) * 32.0)), 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) Fail("cannot render glyph");

    const FT_Bitmap& bm = slot->bitmap;
    int left = slot->bitmap_left;
    int top = baseline - slot->bitmap_top;
    // Keep the ink inside the cell: move it in from a side it overhangs; ink wider than the cell
    // is centred and loses its edges.
    int inkWidth = int(bm.width);
    left = inkWidth >= width ? (width - inkWidth) / 2 : std::clamp(left, 0, width - inkWidth);
    for (unsigned r = 0; r < bm.rows; ++r) {
        int y = top + int(r);
        if (y < 0 || y >= height) continue;
        for (unsigned c = 0; c < bm.width; ++c) {
            int x = left + int(c);
            if (x < 0 || x >= width) continue;
            g.cell[size_t(y) * size_t(width) + size_t(x)] = bm.buffer[r * unsigned(bm.pitch) + c];
        }
    }
    g.sideBearing = std::clamp(int(std::lround(slot->metrics.horiBearingX / 64.0)), -2, 3);
    int first = height, last = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (g.cell[size_t(y) * size_t(width) + size_t(x)]) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    if (last >= 0) {
        g.inkTop = first;
        g.inkBottom = last + 1;
    }
    return g;
}

Strip Assemble(const std::vector<Glyph>& glyphs, int height) {
    Strip s;
    s.height = height;
    for (const Glyph& g : glyphs) s.width += g.width;
    s.pixels.assign(size_t(s.width) * size_t(height), 0);
    int x0 = 0;
    for (const Glyph& g : glyphs) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < g.width; ++x)
                s.pixels[size_t(y) * size_t(s.width) + size_t(x0 + x)] = g.cell[size_t(y) * size_t(g.width) + size_t(x)];
        x0 += g.width;
    }
    return s;
}

std::vector<int> Starts(const std::vector<Glyph>& glyphs) {
    std::vector<int> starts;
    int x = 0;
    for (const Glyph& g : glyphs) {
        starts.push_back(x);
        x += g.width;
    }
    return starts;
}

void WritePreview(const std::string& path, const Strip& s) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail("cannot write " + path);
    std::fprintf(f, "P5\n%d %d\n255\n", s.width, s.height);
    std::vector<unsigned char> inverted(s.pixels.size());
    std::transform(s.pixels.begin(), s.pixels.end(), inverted.begin(), [](unsigned char v) { return 255 - v; });
    std::fwrite(inverted.data(), 1, inverted.size(), f);
    std::fclose(f);
}

void Generate(FT_Library lib, const FontSpec& spec, const std::string& fontDir, const std::string& outDir,
              const std::string& previewDir) {
    Face face(lib, fontDir + "/" + spec.file);
    const int height = spec.height;

    // Vertical size: the nominal size, shrunk until letters and digits fit the cell; taller
    // punctuation (brackets, the bar) is squeezed onto the cell glyph by glyph.
    double yPixels = spec.size;
    double ascent = 0, descent = 0;
    for (;; yPixels -= 0.25) {
        face.SetSize(spec.size, yPixels);
        ascent = descent = 0;
        for (unsigned long c = 33; c < 127; ++c) {
            if (!std::isalnum(int(c))) continue;
            FT_GlyphSlot slot = face.Load(c);
            if (spec.embolden > 0) FT_Outline_Embolden(&slot->outline, FT_Pos(std::lround(spec.embolden * 64)));
            double above = 0, below = 0;
            VerticalExtent(slot, above, below);
            ascent = std::max(ascent, above);
            descent = std::max(descent, below);
        }
        if (std::ceil(ascent) + std::ceil(descent) <= height) break;
        if (yPixels < spec.size * 0.6) Fail("font " + std::string(spec.name) + " does not fit its height");
    }
    // Spare rows go above the ink, the larger half on top, where accents need room.
    int spare = height - int(std::ceil(ascent) + std::ceil(descent));
    int baseline = int(std::ceil(ascent)) + (spare + 1) / 2;

    // Horizontal size: the 95 advances, scaled and rounded by largest remainders, fill the strip.
    face.SetSize(spec.size, yPixels);
    std::vector<double> linear;
    for (unsigned long c = 32; c < 127; ++c) linear.push_back(face.LinearAdvance(c));
    double total = std::accumulate(linear.begin(), linear.end(), 0.0);
    double xScale = (spec.stripWidth - 95 * spec.embolden) / total;
    std::vector<double> exact;
    std::vector<int> widths;
    for (double a : linear) {
        exact.push_back(a * xScale + spec.embolden);
        widths.push_back(int(std::floor(exact.back())));
    }
    int missing = spec.stripWidth - std::accumulate(widths.begin(), widths.end(), 0);
    std::vector<size_t> order(widths.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return exact[a] - widths[a] > exact[b] - widths[b];
    });
    for (int i = 0; i < missing; ++i) ++widths[order[size_t(i)]];

    face.SetSize(spec.size * xScale, yPixels);
    std::vector<Glyph> glyphs;
    for (unsigned long c = 32; c < 127; ++c)
        glyphs.push_back(RenderGlyph(face, c, widths[c - 32], face.LinearAdvance(c), spec.embolden, height, baseline));
    glyphs.push_back(Glyph{0, 0, 0, 0, {}});  // 127: blank, no width
    Strip strip = Assemble(glyphs, height);
    if (strip.width != spec.stripWidth) Fail("strip width mismatch");

    std::vector<Glyph> extra;
    for (unsigned long c = 0xA0; c <= 0xFF; ++c) {
        double a = face.LinearAdvance(c) + spec.embolden;
        extra.push_back(RenderGlyph(face, c, std::max(1, int(std::lround(a))), a - spec.embolden, spec.embolden,
                                    height, baseline));
    }
    Strip supplement = Assemble(extra, height);

    std::string path = outDir + "/Font" + spec.name + ".cpp";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) Fail("cannot write " + path);
    std::fprintf(f, "// The %s font of size %d and height %d, drawn from %s by fonts/generator/FontGenerator.\n",
                 spec.style, spec.size, height, spec.file);
    std::fprintf(f, "// Generated; run the generator again rather than editing it.\n");
    std::fprintf(f, "#include \"ui/toolkit/fonts/FontData.h\"\n\nnamespace FontData {\n\n");
    RecordNumbers numbers;
    numbers.starts = Starts(glyphs);
    for (const Glyph& g : glyphs) {
        numbers.sideBearing.push_back(g.sideBearing);
        numbers.inkTop.push_back(g.inkTop);
        numbers.inkBottom.push_back(g.inkBottom);
    }
    numbers.strip.assign(strip.pixels.begin(), strip.pixels.end());
    WriteRecord(f, spec.name, spec.size, height, spec.stripWidth, numbers);
    std::fprintf(f, "\nnamespace {\nconst uint8_t kSupplementStrip[] = {\n");
    WriteNumbers(f, std::vector<int>(supplement.pixels.begin(), supplement.pixels.end()), "    ");
    std::fprintf(f, "};\n}  // namespace\n\nconst FontSupplement kFont%s%s = {\n    %d,\n    {\n", spec.name, "Latin1",
                 supplement.width);
    std::vector<int> starts = Starts(extra);
    starts.push_back(supplement.width);
    WriteNumbers(f, starts, "     ");
    std::fprintf(f, "    },\n    kSupplementStrip};\n\n}  // namespace FontData\n");
    std::fclose(f);

    if (!previewDir.empty()) {
        WritePreview(previewDir + "/Font" + spec.name + ".pgm", strip);
        WritePreview(previewDir + "/Font" + spec.name + "Latin1.pgm", supplement);
    }
    std::printf("%-7s size %2d height %2d strip %3d: y %.2f px, x scale %.3f, baseline %d, supplement %d\n",
                spec.name, spec.size, height, spec.stripWidth, yPixels, xScale, baseline, supplement.width);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: FontGenerator <DejaVu font folder> <output folder> [preview folder]\n");
        return 2;
    }
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) Fail("cannot start FreeType");
    for (const FontSpec& spec : kFonts) Generate(lib, spec, argv[1], argv[2], argc > 3 ? argv[3] : "");
    FT_Done_FreeType(lib);
    return 0;
}
