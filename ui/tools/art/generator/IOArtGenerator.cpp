// Writes the I/O tools' pictures (IOArt.cpp): the three family icons (80 x 80 RGB: Video, Panalog,
// Cineon) and the two link pictures (70 x 14 and 60 x 12, an open link and a closed one side by
// side), drawn with the toolkit's own rasterizer and polygon filler. Run by hand, never by the build:
//   IOArtGenerator ui/tools/art
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/VectorPath.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kIcon = 80;

void Line(ImageBuffer& canvas, double x0, double y0, double x1, double y1, double width, uint32_t colour) {
    PolygonFiller::Shared().DrawThickLine(x0, y0, x1, y1, width, colour, canvas, 256, false, nullptr);
}

void Box(ImageBuffer& canvas, double l, double t, double r, double b, uint32_t colour) {
    const PathPoint corners[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    PolygonFiller::Shared().Fill(corners, 4, colour, canvas, 256, false, nullptr);
}

void Disc(ImageBuffer& canvas, double x, double y, double rx, double ry, uint32_t colour) {
    VectorPath& path = VectorPath::Shared();
    path.SetEllipse({x, y}, rx, ry);
    Rasterizer::Shared().FillPath(path, canvas, colour, 256, false, nullptr, 0);
}

// A transfer curve y = f(x) over the plot square, as a polyline.
template <class F>
void Curve(ImageBuffer& canvas, double l, double t, double size, F f, uint32_t colour) {
    double px = l, py = t + size * (1 - f(0.0));
    for (int i = 1; i <= 40; ++i) {
        const double x = i / 40.0;
        const double nx = l + size * x, ny = t + size * (1 - f(x));
        Line(canvas, px, py, nx, ny, 2.2, colour);
        px = nx, py = ny;
    }
}

void Background(ImageBuffer& canvas, uint32_t top, uint32_t bottom) {
    for (int y = 0; y < kIcon; ++y) {
        const double a = y / double(kIcon - 1);
        auto mix = [&](int shift) {
            const double v = ((top >> shift) & 255) * (1 - a) + ((bottom >> shift) & 255) * a;
            return static_cast<uint32_t>(v + 0.5) << shift;
        };
        const uint32_t c = 0xFF000000u | mix(16) | mix(8) | mix(0);
        for (int x = 0; x < kIcon; ++x) canvas.SetPixel(x, y, c);
    }
}

// Video: a monitor with a gamma curve on its screen.
void DrawVideo(ImageBuffer& canvas) {
    Background(canvas, 0xFF3A4A5E, 0xFF1C232D);
    Box(canvas, 10, 14, 70, 58, 0xFFB8C0CA);
    Box(canvas, 14, 18, 66, 54, 0xFF101418);
    Curve(canvas, 20, 22, 28, [](double x) { return std::pow(x, 1 / 2.2); }, 0xFF7FD0FF);
    Box(canvas, 36, 58, 44, 64, 0xFFB8C0CA);
    Box(canvas, 26, 64, 54, 68, 0xFFB8C0CA);
    Disc(canvas, 58, 49, 2.5, 2.5, 0xFFFF5A4A);
}

// Panalog: a camera body with a lens and a log curve above.
void DrawPanalog(ImageBuffer& canvas) {
    Background(canvas, 0xFF4E3E5E, 0xFF231C2B);
    Box(canvas, 12, 40, 52, 68, 0xFFC8BCD4);
    Box(canvas, 52, 46, 68, 62, 0xFFA898B8);
    Disc(canvas, 32, 54, 10, 10, 0xFF2A2230);
    Disc(canvas, 32, 54, 6, 6, 0xFF8A70C0);
    Disc(canvas, 20, 44, 2, 2, 0xFFFFD060);
    Curve(canvas, 14, 8, 28, [](double x) { return std::log1p(30 * x) / std::log1p(30); }, 0xFFE0B0FF);
}

// Cineon: a film strip with a log curve across its frame.
void DrawCineon(ImageBuffer& canvas) {
    Background(canvas, 0xFF5E4A30, 0xFF2B2116);
    Box(canvas, 18, 6, 62, 74, 0xFF141010);
    for (int i = 0; i < 7; ++i) {
        const double y = 9 + i * 9.5;
        Box(canvas, 21, y, 26, y + 5, 0xFFE8DCC8);
        Box(canvas, 54, y, 59, y + 5, 0xFFE8DCC8);
    }
    Box(canvas, 29, 14, 51, 66, 0xFFD89040);
    Curve(canvas, 30, 26, 20, [](double x) { return 0.15 + 0.7 * std::log10(1 + 9 * x); }, 0xFF201008);
}

// A chain link of two rounded loops, w x h; closed: the loops meet and are bright.
void DrawLink(ImageBuffer& canvas, int x0, int w, int h, bool closed) {
    const uint32_t ink = closed ? 0xFFF0C850 : 0xFF707070;
    const double r = h * 0.32, cy = h / 2.0, thick = std::max(1.6, h / 7.0);
    const double gap = closed ? 0 : w * 0.12;
    const double lx = x0 + w * 0.30 - gap / 2, rx = x0 + w * 0.70 + gap / 2;
    const double half = w * 0.17;
    for (double cx : {lx, rx}) {
        Line(canvas, cx - half, cy - r, cx + half, cy - r, thick, ink);
        Line(canvas, cx - half, cy + r, cx + half, cy + r, thick, ink);
        Line(canvas, cx - half, cy - r, cx - half - r * 0.6, cy, thick, ink);
        Line(canvas, cx - half - r * 0.6, cy, cx - half, cy + r, thick, ink);
        Line(canvas, cx + half, cy - r, cx + half + r * 0.6, cy, thick, ink);
        Line(canvas, cx + half + r * 0.6, cy, cx + half, cy + r, thick, ink);
    }
    if (closed) Line(canvas, lx, cy, rx, cy, thick, ink);
}

void WriteRgb(FILE* out, const char* name, const ImageBuffer& canvas) {
    std::fprintf(out, "const uint8_t %s[%d * %d * 3] = {\n", name, canvas.Width(), canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        std::fprintf(out, "   ");
        for (int x = 0; x < canvas.Width(); ++x) {
            const uint32_t p = canvas.PixelAt(x, y);
            std::fprintf(out, " %u,%u,%u,", (p >> 16) & 255, (p >> 8) & 255, p & 255);
        }
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: IOArtGenerator <output folder>\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/IOArt.cpp";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return 1;
    std::fprintf(out, "// Written by IOArtGenerator (ui/tools/art/generator); do not edit.\n");
    std::fprintf(out, "#include \"ui/tools/art/IOArt.h\"\n\nnamespace {\n\n");
    void (*const families[3])(ImageBuffer&) = {DrawVideo, DrawPanalog, DrawCineon};
    const char* const names[3] = {"kVideo", "kPanalog", "kCineon"};
    for (int i = 0; i < 3; ++i) {
        ImageBuffer canvas;
        canvas.Allocate(kIcon, kIcon, false);
        families[i](canvas);
        WriteRgb(out, names[i], canvas);
    }
    for (int large = 1; large >= 0; --large) {
        const int w = large ? 70 : 60, h = large ? 14 : 12;
        ImageBuffer canvas;
        canvas.Allocate(w, h, false);
        canvas.FillRect(0, 0, w, h, 0xFF2E2E2E, 256, nullptr);
        DrawLink(canvas, 0, w / 2, h, false);
        DrawLink(canvas, w / 2, w / 2, h, true);
        WriteRgb(out, large ? "kLinkLarge" : "kLinkSmall", canvas);
    }
    std::fprintf(out, "}  // namespace\n\n");
    std::fprintf(out, "const uint8_t* IOArtFamilyIcon(int family) {\n"
                      "    switch (family) {\n"
                      "    case 0: return kVideo;\n"
                      "    case 1: return kPanalog;\n"
                      "    case 2: return kCineon;\n"
                      "    default: return nullptr;\n"
                      "    }\n"
                      "}\n\n"
                      "const uint8_t* IOArtLinkPicture(bool large) { return large ? kLinkLarge : kLinkSmall; }\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
