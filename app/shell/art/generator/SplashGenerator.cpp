// Writes the about box's two title pictures (SplashPictureData.cpp): 570 x 270, an iris of six
// blades on a dark ground, the program's name enlarged from the toolkit's own bitmap font and a
// strip of hues, drawn with the toolkit's rasterizer and stored as JPEG data. Picture 1002 differs
// from 1001 in its accent colour and its second line. Run by hand, never by the build:
//   SplashGenerator app/shell/art
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/VectorPath.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 570, kHeight = 270;

uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

void Fill(VectorPath& path, ImageBuffer& canvas, uint32_t colour) { Rasterizer::Shared().FillPath(path, canvas, colour, 256, false, nullptr, 0); }

void Disc(ImageBuffer& canvas, double x, double y, double r, uint32_t colour) {
    VectorPath& path = VectorPath::Shared();
    path.SetEllipse({x, y}, r, r);
    Fill(path, canvas, colour);
}

// The text drawn with a bitmap font, then enlarged by scale with bilinear sampling of its coverage.
void BigText(ImageBuffer& canvas, const std::string& text, const BitmapFont* font, int x, int y, int scale, uint32_t colour) {
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(font);
    const int w = labeler.TextWidth(text) + 2, h = labeler.LineHeight() + 2;
    ImageBuffer small;
    small.Allocate(w, h, false);
    small.FillRect(0, 0, w, h, 0xFF000000, 256, nullptr);
    labeler.DrawTextAt(small, text, 1, 1, false, 0xFFFFFFFF, 0xFF000000, true, nullptr, 256);
    auto coverage = [&](double sx, double sy) {
        const int x0 = std::clamp(int(std::floor(sx)), 0, w - 1), y0 = std::clamp(int(std::floor(sy)), 0, h - 1);
        const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const double fx = std::clamp(sx - x0, 0.0, 1.0), fy = std::clamp(sy - y0, 0.0, 1.0);
        auto c = [&](int px, int py) { return (small.PixelAt(px, py) & 0xFF) / 255.0; };
        return (c(x0, y0) * (1 - fx) + c(x1, y0) * fx) * (1 - fy) + (c(x0, y1) * (1 - fx) + c(x1, y1) * fx) * fy;
    };
    for (int py = 0; py < h * scale; ++py)
        for (int px = 0; px < w * scale; ++px) {
            const int cx = x + px, cy = y + py;
            if (cx < 0 || cy < 0 || cx >= kWidth || cy >= kHeight) continue;
            const double a = coverage((px + 0.5) / scale - 0.5, (py + 0.5) / scale - 0.5);
            if (a <= 0) continue;
            const uint32_t under = canvas.PixelAt(cx, cy);
            auto mix = [&](int shift) {
                const double u = (under >> shift) & 0xFF, v = (colour >> shift) & 0xFF;
                return uint32_t(std::lround(u + (v - u) * a)) << shift;
            };
            canvas.SetPixel(cx, cy, 0xFF000000u | mix(16) | mix(8) | mix(0));
        }
}

void Draw(ImageBuffer& canvas, uint32_t accent, const std::string& secondLine) {
    // The ground: a dark blue-grey falling to near black.
    for (int y = 0; y < kHeight; ++y) {
        const double t = double(y) / (kHeight - 1);
        canvas.FillRect(0, y, kWidth, y + 1, Rgb(int(24 - 16 * t), int(28 - 19 * t), int(38 - 26 * t)), 256, nullptr);
    }
    // The iris: a barrel ring, six blades turning round the opening, the opening lit in the accent.
    const double cx = 104, cy = 100, outer = 76, inner = 27;
    Disc(canvas, cx, cy, outer + 6, Rgb(70, 74, 84));
    Disc(canvas, cx, cy, outer, Rgb(14, 15, 19));
    Disc(canvas, cx, cy, inner + 10, accent);
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3, b = a + M_PI / 3;
        VectorPath& path = VectorPath::Shared();
        path.Clear();
        path.MoveTo({cx + inner * std::cos(a), cy + inner * std::sin(a)});
        path.LineTo({cx + outer * std::cos(a - 0.25), cy + outer * std::sin(a - 0.25)});
        path.LineTo({cx + outer * std::cos(b - 0.25), cy + outer * std::sin(b - 0.25)});
        path.LineTo({cx + inner * std::cos(b), cy + inner * std::sin(b)});
        path.Close();
        Fill(path, canvas, k % 2 ? Rgb(44, 48, 58) : Rgb(56, 60, 72));
    }
    Disc(canvas, cx - 8, cy - 9, 7, Rgb(230, 234, 240));
    // The name, its second line and a strip of hues under them.
    BigText(canvas, "Revivazero", GetFont17_16(), 222, 62, 3, Rgb(236, 238, 242));
    BigText(canvas, secondLine, GetFont15_14(), 228, 124, 1, Rgb(170, 176, 188));
    const uint32_t hues[6] = {Rgb(214, 64, 58), Rgb(226, 150, 46), Rgb(218, 206, 70), Rgb(70, 170, 90), Rgb(56, 130, 214), Rgb(150, 84, 196)};
    for (int i = 0; i < 6; ++i) canvas.FillRect(228 + i * 50, 160, 228 + i * 50 + 46, 166, hues[i], 256, nullptr);
    canvas.FillRect(228, 168, 524, 169, accent, 256, nullptr);
}

std::vector<uint8_t> Jpeg(const ImageBuffer& canvas) {
    jpeg_compress_struct c{};
    jpeg_error_mgr error{};
    c.err = jpeg_std_error(&error);
    jpeg_create_compress(&c);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &bytes, &size);
    c.image_width = kWidth;
    c.image_height = kHeight;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 88, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(kWidth * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = canvas.PixelAt(x, y);
            row[size_t(x) * 3] = uint8_t(p >> 16), row[size_t(x) * 3 + 1] = uint8_t(p >> 8), row[size_t(x) * 3 + 2] = uint8_t(p);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> out(bytes, bytes + size);
    std::free(bytes);
    return out;
}

void WriteArray(FILE* out, const char* name, const std::vector<uint8_t>& data) {
    std::fprintf(out, "const uint8_t %s[%zu] = {", name, data.size());
    for (size_t i = 0; i < data.size(); ++i) std::fprintf(out, "%s%u,", i % 24 ? "" : "\n    ", data[i]);
    std::fprintf(out, "\n};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: SplashGenerator <output folder>\n");
        return 2;
    }
    ImageBuffer canvas;
    canvas.Allocate(kWidth, kHeight, false);
    Draw(canvas, Rgb(38, 160, 172), "Radivaro look editor");
    const std::vector<uint8_t> first = Jpeg(canvas);
    Draw(canvas, Rgb(226, 152, 44), "Radivaro look editor for your host");
    const std::vector<uint8_t> second = Jpeg(canvas);
    const std::string path = std::string(argv[1]) + "/SplashPictureData.cpp";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return 1;
    std::fprintf(out, "// Written by SplashGenerator (app/shell/art/generator); do not edit.\n");
    std::fprintf(out, "#include \"app/shell/art/SplashPictures.h\"\n\nnamespace SplashPictureData {\n\n");
    WriteArray(out, "kPicture1001", first);
    WriteArray(out, "kPicture1002", second);
    std::fprintf(out, "const size_t kPicture1001Size = sizeof kPicture1001;\nconst size_t kPicture1002Size = sizeof kPicture1002;\n\n}  // namespace SplashPictureData\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
