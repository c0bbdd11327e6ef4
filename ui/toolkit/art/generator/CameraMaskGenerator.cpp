// Writes the camera panel's zone masks (art/CameraMaskData.cpp), drawn with the toolkit's own
// rasterizer and polygon filler. Run by hand, never by the build:
//   CameraMaskGenerator ui/toolkit/art [preview.pgm]
// Every part is drawn on the whole 857 x 266 picture and cut to its zone's design rectangle; the
// preview shows the six masks as the camera panel lays them over each other.
#include "ui/toolkit/CameraMasks.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/VectorPath.h"
#include "ui/toolkit/fonts/generator/RecordWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kInk = 0xFFFFFFFF;
constexpr int kW = CameraMasks::kPictureWidth;
constexpr int kH = CameraMasks::kPictureHeight;

// Coverage on the whole picture; shapes add to it, holes take from it.
class Canvas {
public:
    Canvas() { image_.Allocate(kW, kH, false); }

    void Poly(const std::vector<PathPoint>& points) {
        VectorPath& path = VectorPath::Shared();
        path.Clear();
        path.MoveTo(points[0]);
        for (size_t i = 1; i < points.size(); ++i) path.LineTo(points[i]);
        path.LineTo(points[0]);
        path.Close();
        Rasterizer::Shared().FillPath(path, image_, kInk, 256, false, nullptr, 0);
    }
    void Box(double l, double t, double r, double b) { Poly({{l, t}, {r, t}, {r, b}, {l, b}}); }
    void RoundBox(double l, double t, double r, double b, double radius) {
        VectorPath& path = VectorPath::Shared();
        path.SetRoundRectCorners({int(l), int(t), int(r), int(b)}, radius, true, true, true, true);
        Rasterizer::Shared().FillPath(path, image_, kInk, 256, false, nullptr, 0);
    }
    void Disc(double cx, double cy, double r) {
        VectorPath& path = VectorPath::Shared();
        path.SetEllipse({cx, cy}, r, r);
        Rasterizer::Shared().FillPath(path, image_, kInk, 256, false, nullptr, 0);
    }
    // A limb: a band with round ends.
    void Limb(double x0, double y0, double x1, double y1, double width) {
        PolygonFiller::Shared().DrawThickLine(x0, y0, x1, y1, width, kInk, image_, 256, false, nullptr);
        Disc(x0, y0, width / 2);
        Disc(x1, y1, width / 2);
    }
    // Takes the other canvas's coverage away from this one.
    void Cut(const Canvas& holes) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int a = Coverage(x, y), h = holes.Coverage(x, y);
                image_.SetPixel(x, y, uint32_t(a * (255 - h) / 255) << 24);
            }
    }
    void Add(const Canvas& other) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                image_.SetPixel(x, y, uint32_t(std::max(Coverage(x, y), other.Coverage(x, y))) << 24);
    }
    int Coverage(int x, int y) const { return int(image_.PixelAt(x, y) >> 24); }

private:
    ImageBuffer image_;
};

// Zone 0: a person walking toward the camera's left, mid-stride.
void DrawSubject(Canvas& c) {
    c.Disc(47, 89, 13);
    c.Limb(47, 104, 45, 112, 9);                       // neck
    c.Limb(46, 118, 44, 152, 24);                      // torso
    c.Limb(44, 116, 28, 140, 9);                       // back arm
    c.Limb(28, 140, 16, 160, 8);
    c.Limb(50, 116, 64, 138, 9);                       // front arm
    c.Limb(64, 138, 78, 152, 8);
    c.Limb(40, 158, 26, 194, 12);                      // back leg
    c.Limb(26, 194, 12, 224, 10);
    c.Box(4, 222, 22, 232);
    c.Limb(50, 158, 62, 194, 12);                      // front leg
    c.Limb(62, 194, 70, 224, 10);
    c.Box(64, 222, 88, 232);
}

// Zone 1: the matte box, its bellows narrowing toward the lens.
void DrawMatte(Canvas& c) {
    c.Box(183, 90, 195, 220);
    c.Poly({{195, 96}, {281, 126}, {281, 184}, {195, 214}});
    Canvas slot;
    slot.Box(201, 104, 205, 206);  // the filter slot
    c.Cut(slot);
}

// Zone 2: the lens barrel with its focus and iris rings.
void DrawLens(Canvas& c) {
    c.Box(282, 124, 405, 177);
    c.RoundBox(296, 113, 330, 188, 4);
    c.RoundBox(344, 116, 372, 185, 4);
    Canvas grooves;
    for (int x = 300; x < 328; x += 6) grooves.Box(x, 114, x + 2, 121);
    c.Cut(grooves);
}

// Zone 3: the camera body with the magazine's base and the eyepiece.
void DrawCamera(Canvas& c) {
    c.RoundBox(406, 110, 584, 226, 8);
    c.Box(395, 128, 408, 176);                         // lens mount
    c.RoundBox(446, 95, 566, 112, 4);                  // magazine base
    c.RoundBox(570, 118, 592, 152, 5);                 // eyepiece
    c.Box(420, 224, 570, 233);                         // base plate
    Canvas panel;
    panel.RoundBox(430, 134, 520, 196, 4);             // the door, cut as an outline
    Canvas inner;
    inner.RoundBox(433, 137, 517, 193, 3);
    panel.Cut(inner);
    c.Cut(panel);
}

// Zone 4: a film reel with six holes round its hub.
void DrawReel(Canvas& c) {
    const double cx = 776, cy = 154;
    c.Disc(cx, cy, 74);
    Canvas holes;
    holes.Disc(cx, cy, 9);
    for (int i = 0; i < 6; ++i) {
        const double a = i * 3.14159265358979 / 3 + 0.3;
        holes.Disc(cx + 44 * std::cos(a), cy + 44 * std::sin(a), 19);
    }
    c.Cut(holes);
}

// Zone 5: the whole rig: magazine reels on top, rods, tripod head and legs.
void DrawRig(Canvas& c, const Canvas& matte, const Canvas& lens, const Canvas& camera) {
    c.Add(matte);
    c.Add(lens);
    c.Add(camera);
    c.Disc(458, 56, 44);                               // magazine, front reel
    c.Disc(548, 50, 47);                               // magazine, back reel
    c.Box(458, 70, 548, 100);
    c.Box(206, 200, 420, 207);                         // rods under the lens
    c.Box(585, 126, 603, 146);                         // eyeshade
    c.Poly({{440, 233}, {560, 233}, {540, 248}, {460, 248}});  // tripod head
    c.Limb(470, 248, 430, 264, 8);
    c.Limb(500, 248, 500, 264, 8);
    c.Limb(530, 248, 570, 264, 8);
}

std::vector<int> Runs(const Canvas& c, const Rect& r) {
    std::vector<int> runs;
    int value = -1, count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const int v = c.Coverage(x, y);
            if (v == value && count < 255) {
                ++count;
                continue;
            }
            if (count) {
                runs.push_back(count);
                runs.push_back(value);
            }
            value = v;
            count = 1;
        }
    if (count) {
        runs.push_back(count);
        runs.push_back(value);
    }
    return runs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: CameraMaskGenerator <output folder> [preview.pgm]\n");
        return 2;
    }
    Canvas parts[CameraMasks::kZoneCount];
    DrawSubject(parts[0]);
    DrawMatte(parts[1]);
    DrawLens(parts[2]);
    DrawCamera(parts[3]);
    DrawReel(parts[4]);
    DrawRig(parts[5], parts[1], parts[2], parts[3]);

    const std::string path = std::string(argv[1]) + "/CameraMaskData.cpp";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "CameraMaskGenerator: cannot write %s\n", path.c_str());
        return 1;
    }
    std::fprintf(f, "// The camera panel's zone masks, run-length coded: drawn by art/generator/CameraMaskGenerator.\n");
    std::fprintf(f, "// Generated; run the generator again rather than editing it.\n");
    std::fprintf(f, "#include \"ui/toolkit/CameraMasks.h\"\n\nnamespace CameraMasks {\n\nnamespace {\n\n");
    size_t sizes[CameraMasks::kZoneCount];
    for (int z = 0; z < CameraMasks::kZoneCount; ++z) {
        const std::vector<int> runs = Runs(parts[z], CameraMasks::DesignRect(z));
        sizes[z] = runs.size();
        std::fprintf(f, "const uint8_t kZone%d[] = {\n", z);
        WriteNumbers(f, runs, "    ");
        std::fprintf(f, "};\n\n");
    }
    std::fprintf(f, "}  // namespace\n\nconst Record* At(int zone) {\n    static const Record kRecords[kZoneCount] = {\n");
    for (int z = 0; z < CameraMasks::kZoneCount; ++z)
        std::fprintf(f, "        {DesignRect(%d), kZone%d, %zu},\n", z, z, sizes[z]);
    std::fprintf(f, "    };\n    return zone >= 0 && zone < kZoneCount ? &kRecords[zone] : nullptr;\n}\n\n}  // namespace CameraMasks\n");
    std::fclose(f);

    if (argc > 2) {
        FILE* p = std::fopen(argv[2], "wb");
        if (p) {
            std::fprintf(p, "P5\n%d %d\n255\n", kW, kH);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    // The rig grey, every part black over it.
                    int v = 255 - parts[5].Coverage(x, y) / 2;
                    for (int z = 0; z < 5; ++z)
                        if (CameraMasks::DesignRect(z).Contains({x, y})) v = std::min(v, 255 - parts[z].Coverage(x, y));
                    std::fputc(v, p);
                }
            std::fclose(p);
        }
    }
    return 0;
}
