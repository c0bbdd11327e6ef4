// Writes the trash can's coverage mask (TrashCanMask.cpp): a figure tossing an object into a waste
// bin, 35 x 44, drawn with the toolkit's own rasterizer and polygon filler. Run by hand, never by the
// build:
//   TrashCanGenerator ui/panels/art
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/VectorPath.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 35, kHeight = 44;
constexpr uint32_t kInk = 0xFFFFFFFF;

void Line(ImageBuffer& canvas, double x0, double y0, double x1, double y1, double width) {
    PolygonFiller::Shared().DrawThickLine(x0, y0, x1, y1, width, kInk, canvas, 256, false, nullptr);
}

void Disc(ImageBuffer& canvas, double x, double y, double r) {
    VectorPath& path = VectorPath::Shared();
    path.SetEllipse({x, y}, r, r);
    Rasterizer::Shared().FillPath(path, canvas, kInk, 256, false, nullptr, 0);
}

void Draw(ImageBuffer& canvas) {
    // The bin: a tapered pail with a rim, open at the top, at the lower right.
    const PathPoint pail[4] = {{19, 28}, {34, 28}, {32, 43.5}, {21, 43.5}};
    PolygonFiller::Shared().Fill(pail, 4, kInk, canvas, 256, false, nullptr);
    Line(canvas, 18, 27, 35, 27, 1.5);
    // The figure at the left: head, body, legs in a stride, the throwing arm raised toward the bin.
    Disc(canvas, 7, 9, 3.2);
    Line(canvas, 7, 13, 8, 27, 2.6);
    Line(canvas, 8, 27, 3, 43, 2.4);
    Line(canvas, 8, 27, 13, 43, 2.4);
    Line(canvas, 7.5, 16, 2, 23, 2.0);
    Line(canvas, 7.5, 16, 14, 11, 2.0);
    // The object in flight, and the arc it follows.
    Disc(canvas, 22, 9, 2.6);
    Line(canvas, 15, 10, 18, 7.5, 0.8);
    Line(canvas, 25.5, 10, 27.5, 14, 0.8);
    Line(canvas, 28.5, 17, 29.5, 21, 0.8);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: TrashCanGenerator <output folder>\n");
        return 2;
    }
    ImageBuffer canvas;
    canvas.Allocate(kWidth, kHeight, false);
    Draw(canvas);
    const std::string path = std::string(argv[1]) + "/TrashCanMask.cpp";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return 1;
    std::fprintf(out, "// Written by TrashCanGenerator (ui/panels/art/generator); do not edit.\n");
    std::fprintf(out, "#include \"ui/panels/art/TrashCanMask.h\"\n\nnamespace {\n\nconst uint8_t kPixels[%d * %d] = {\n", kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        std::fprintf(out, "   ");
        for (int x = 0; x < kWidth; ++x) std::fprintf(out, " %3u,", canvas.PixelAt(x, y) >> 24);
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "};\n\n}  // namespace\n\nconst AlphaMask& TrashCanMask() {\n    static const AlphaMask mask{%d, %d, %d, kPixels};\n    return mask;\n}\n",
                 kWidth, kHeight, kWidth);
    return std::fclose(out) == 0 ? 0 : 1;
}
