// Writes the chain view's section pictures (ChainSectionArt.cpp): coverage masks of a standing figure
// (Subject, 18 x 32), a film camera rig seen from the side (56 x 36, shared by Matte, Lens and
// Camera), the rig's matte box, lens and body alone (56 x 36 each, drawn over the rig to pick out the
// section), and a monitor with a grading curve (Post, 30 x 28). Drawn with the toolkit's own
// rasterizer and polygon filler. Run by hand, never by the build:
//   ChainSectionGenerator ui/tools/art
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/VectorPath.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kInk = 0xFFFFFFFF;

void Line(ImageBuffer& canvas, double x0, double y0, double x1, double y1, double width) {
    PolygonFiller::Shared().DrawThickLine(x0, y0, x1, y1, width, kInk, canvas, 256, false, nullptr);
}

void Polygon(ImageBuffer& canvas, const PathPoint* points, int count) {
    PolygonFiller::Shared().Fill(points, count, kInk, canvas, 256, false, nullptr);
}

void Disc(ImageBuffer& canvas, double x, double y, double r) {
    VectorPath& path = VectorPath::Shared();
    path.SetEllipse({x, y}, r, r);
    Rasterizer::Shared().FillPath(path, canvas, kInk, 256, false, nullptr, 0);
}

void RoundBox(ImageBuffer& canvas, int l, int t, int r, int b, double radius) {
    VectorPath& path = VectorPath::Shared();
    path.SetRoundRectCorners({l, t, r, b}, radius, true, true, true, true);
    Rasterizer::Shared().FillPath(path, canvas, kInk, 256, false, nullptr, 0);
}

// A person standing, arms at the sides.
void Subject(ImageBuffer& canvas) {
    Disc(canvas, 9, 4.2, 3.6);
    Line(canvas, 9, 7, 9, 10.5, 2.4);
    const PathPoint torso[4] = {{3.6, 9.6}, {14.4, 9.6}, {12.8, 20.5}, {5.2, 20.5}};
    Polygon(canvas, torso, 4);
    Disc(canvas, 4.6, 11.2, 1.9);
    Disc(canvas, 13.4, 11.2, 1.9);
    Line(canvas, 3.4, 11, 1.8, 20.5, 2.4);
    Line(canvas, 14.6, 11, 16.2, 20.5, 2.4);
    Line(canvas, 7.1, 19.5, 6.6, 31.6, 3.2);
    Line(canvas, 10.9, 19.5, 11.4, 31.6, 3.2);
}

// The rig faces left, towards the subject: matte box, lens, then the body with its two film reels.
void MatteBox(ImageBuffer& canvas) {
    const PathPoint box[4] = {{1, 5}, {13, 11}, {13, 29}, {1, 35}};
    Polygon(canvas, box, 4);
}

void Lens(ImageBuffer& canvas) {
    canvas.FillRect(13, 13, 24, 27, kInk, 256, nullptr);
    canvas.FillRect(16, 11, 20, 29, kInk, 256, nullptr);  // the focus ring
}

void Body(ImageBuffer& canvas) {
    RoundBox(canvas, 24, 16, 55, 35, 2.5);
    Disc(canvas, 31.5, 8.5, 7.5);
    Disc(canvas, 47, 8.5, 7.5);
}

void Rig(ImageBuffer& canvas) {
    MatteBox(canvas);
    Lens(canvas);
    Body(canvas);
}

// A monitor on its stand showing a rising S curve.
void Post(ImageBuffer& canvas) {
    Line(canvas, 1.5, 1.5, 28.5, 1.5, 2.6);
    Line(canvas, 28.5, 1.5, 28.5, 20.5, 2.6);
    Line(canvas, 28.5, 20.5, 1.5, 20.5, 2.6);
    Line(canvas, 1.5, 20.5, 1.5, 1.5, 2.6);
    double px = 5, py = 17;
    for (int i = 1; i <= 16; ++i) {
        const double t = i / 16.0;
        const double s = t * t * (3 - 2 * t);
        const double x = 5 + 20 * t, y = 17 - 12 * s;
        Line(canvas, px, py, x, y, 1.6);
        px = x, py = y;
    }
    canvas.FillRect(12, 21, 18, 25, kInk, 256, nullptr);
    RoundBox(canvas, 7, 24, 23, 28, 1.5);
}

struct Mask {
    const char* name;
    int width, height;
    void (*draw)(ImageBuffer&);
};

const Mask kMasks[] = {
    {"kSubject", 18, 32, Subject}, {"kRig", 56, 36, Rig},   {"kMatte", 56, 36, MatteBox},
    {"kLens", 56, 36, Lens},       {"kCamera", 56, 36, Body}, {"kPost", 30, 28, Post},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ChainSectionGenerator <output folder>\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/ChainSectionArt.cpp";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return 1;
    std::fprintf(out, "// Written by ChainSectionGenerator (ui/tools/art/generator); do not edit.\n");
    std::fprintf(out, "#include \"ui/tools/art/ChainSectionArt.h\"\n\nnamespace {\n");
    std::string table;
    for (const Mask& mask : kMasks) {
        ImageBuffer canvas;
        canvas.Allocate(mask.width, mask.height, false);
        mask.draw(canvas);
        std::fprintf(out, "\nconst uint8_t %s[%d * %d] = {\n", mask.name, mask.width, mask.height);
        for (int y = 0; y < mask.height; ++y) {
            std::fprintf(out, "   ");
            for (int x = 0; x < mask.width; ++x) std::fprintf(out, " %3u,", canvas.PixelAt(x, y) >> 24);
            std::fprintf(out, "\n");
        }
        std::fprintf(out, "};\n");
        table += "        {" + std::to_string(mask.width) + ", " + std::to_string(mask.height) + ", " + std::to_string(mask.width) +
                 ", " + mask.name + "},\n";
    }
    std::fprintf(out, "\n}  // namespace\n\nconst AlphaMask& ChainSectionMask(ChainSection section) {\n");
    std::fprintf(out, "    static const AlphaMask masks[] = {\n%s    };\n", table.c_str());
    std::fprintf(out, "    return masks[static_cast<int>(section)];\n}\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
