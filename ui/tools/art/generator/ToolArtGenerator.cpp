// Writes the tool faces' art (ToolArtData.cpp): the 80 x 80 tool icons, the correctors' second image,
// the exposure strip, the bypass sign, the "Custom" word and the lamp sprite, drawn with the toolkit's
// own rasterizer and polygon filler. Run by hand, never by the build:
//   ToolArtGenerator ui/tools/art
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/VectorPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 80;

uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
uint32_t Grey(int v) { return Rgb(v, v, v); }

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    auto ch = [&](int s) {
        const double x = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
        return uint32_t(std::lround(std::clamp(x, 0.0, 255.0))) << s;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// ---- Drawing helpers over one canvas.

struct Canvas {
    ImageBuffer image;
    Canvas(int w, int h) { image.Allocate(w, h, false); }

    void Fill(uint32_t c) { image.FillRect(0, 0, image.Width(), image.Height(), c, 256, nullptr); }
    void Box(int l, int t, int r, int b, uint32_t c, int opacity = 256) { image.FillRect(l, t, r, b, c, opacity, nullptr); }
    // Rows from top to bottom shade from c0 to c1: one flat colour per row.
    void VerticalRamp(int top, int bottom, uint32_t c0, uint32_t c1, int left = 0, int right = kSize) {
        for (int y = top; y < bottom; ++y) Box(left, y, right, y + 1, Mix(c0, c1, double(y - top) / std::max(1, bottom - top - 1)));
    }
    void Disc(double x, double y, double r, uint32_t c, int opacity = 256) {
        VectorPath& path = VectorPath::Shared();
        path.SetEllipse({x, y}, r, r);
        Rasterizer::Shared().FillPath(path, image, c, opacity, false, nullptr, 0);
    }
    void Ellipse(double x, double y, double rx, double ry, uint32_t c, int opacity = 256) {
        VectorPath& path = VectorPath::Shared();
        path.SetEllipse({x, y}, rx, ry);
        Rasterizer::Shared().FillPath(path, image, c, opacity, false, nullptr, 0);
    }
    // A band of the width outside the circle of radius r.
    void Ring(double x, double y, double r, double width, uint32_t c, int opacity = 256) {
        VectorPath& path = VectorPath::Shared();
        path.SetEllipse({x, y}, r, r);
        Rasterizer::Shared().FillPath(path, image, c, opacity, false, nullptr, width);
    }
    // A convex polygon (the polygon filler takes one span per row).
    void Poly(std::initializer_list<PathPoint> points, uint32_t c, int opacity = 256) {
        const std::vector<PathPoint> p(points);
        PolygonFiller::Shared().Fill(p.data(), int(p.size()), c, image, opacity, false, nullptr);
    }
    // The area under a polyline down to y = base, one convex piece per segment.
    void Ridge(std::initializer_list<PathPoint> points, double base, uint32_t c) {
        const std::vector<PathPoint> p(points);
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            const PathPoint quad[4] = {p[i], p[i + 1], {p[i + 1].x, base}, {p[i].x, base}};
            PolygonFiller::Shared().Fill(quad, 4, c, image, 256, false, nullptr);
        }
    }
    void Line(double x0, double y0, double x1, double y1, double w, uint32_t c, int opacity = 256) {
        PolygonFiller::Shared().DrawThickLine(x0, y0, x1, y1, w, c, image, opacity, false, nullptr);
    }
    void RoundBox(int l, int t, int r, int b, double radius, uint32_t c, int opacity = 256) {
        VectorPath& path = VectorPath::Shared();
        path.SetRoundRectCorners({l, t, r, b}, radius, true, true, true, true);
        Rasterizer::Shared().FillPath(path, image, c, opacity, false, nullptr, 0);
    }
};

// A small outdoor picture most icons start from, so that a tool's preview has sky, skin, foliage and
// shadow to act on.
void Landscape(Canvas& c, uint32_t skyTop, uint32_t skyBottom, uint32_t hills, uint32_t ground) {
    c.VerticalRamp(0, 52, skyTop, skyBottom);
    c.Ridge({{0, 48}, {14, 36}, {30, 44}, {48, 30}, {66, 42}, {80, 36}}, 56, hills);
    c.VerticalRamp(54, 80, ground, Mix(ground, Grey(0), 0.45));
    c.Poly({{0, 54}, {80, 52}, {80, 57}, {0, 58}}, Mix(ground, Grey(255), 0.15));
}

void Tree(Canvas& c, double x, double y, double s, uint32_t leaves) {
    c.Line(x, y, x, y + 14 * s, 2.2 * s, Rgb(70, 48, 30));
    c.Disc(x, y, 7 * s, leaves);
    c.Disc(x - 4 * s, y + 3 * s, 5 * s, Mix(leaves, Grey(0), 0.2));
    c.Disc(x + 3 * s, y - 3 * s, 4 * s, Mix(leaves, Grey(255), 0.2));
}

void Person(Canvas& c, double x, double y, double s, uint32_t skin, uint32_t coat) {
    c.Poly({{x - 9 * s, y + 30 * s}, {x - 7 * s, y + 12 * s}, {x, y + 9 * s}, {x + 7 * s, y + 12 * s}, {x + 9 * s, y + 30 * s}}, coat);
    c.Line(x, y + 5 * s, x, y + 10 * s, 4 * s, Mix(skin, Grey(0), 0.15));
    c.Ellipse(x, y, 5 * s, 6 * s, skin);
    c.Ellipse(x, y - 4 * s, 5.4 * s, 3 * s, Rgb(60, 40, 26));
}

const uint32_t kSkyTop = Rgb(70, 120, 200), kSkyLow = Rgb(190, 215, 235), kHills = Rgb(96, 128, 120),
               kGrass = Rgb(88, 140, 60), kSkin = Rgb(226, 170, 136), kSun = Rgb(255, 236, 170);

// ---- The icons, in the order of ToolArt::Icon.

void Generic(Canvas& c) {
    Landscape(c, kSkyTop, kSkyLow, kHills, kGrass);
    c.Disc(60, 18, 8, kSun);
    Tree(c, 18, 44, 1.0, Rgb(50, 110, 50));
    Person(c, 44, 46, 0.9, kSkin, Rgb(170, 50, 50));
}

void Shoulder(Canvas& c) {
    // Bright clouds and a low sun: highlights the shoulder rolls off.
    Landscape(c, Rgb(120, 170, 230), Rgb(240, 240, 235), Rgb(150, 160, 150), Rgb(150, 170, 110));
    c.Disc(40, 26, 14, Rgb(255, 250, 230));
    for (auto [x, y, r] : {std::tuple{14.0, 16.0, 8.0}, {24.0, 12.0, 9.0}, {62.0, 20.0, 9.0}, {70.0, 16.0, 7.0}}) c.Disc(x, y, r, Grey(250));
    c.Poly({{0, 64}, {80, 60}, {80, 80}, {0, 80}}, Rgb(200, 190, 160));
}

void Flare(Canvas& c) {
    c.VerticalRamp(0, 80, Rgb(8, 10, 30), Rgb(30, 24, 40));
    c.Line(4, 40, 76, 40, 1.5, Rgb(120, 160, 255), 160);
    c.Line(40, 6, 40, 74, 1.2, Rgb(255, 200, 140), 120);
    c.Disc(40, 40, 9, Rgb(255, 255, 240));
    c.Ring(40, 40, 16, 2, Rgb(160, 190, 255), 90);
    c.Disc(58, 52, 4, Rgb(90, 200, 160), 110);
    c.Disc(66, 58, 2.5, Rgb(200, 120, 255), 110);
    c.Box(0, 68, 80, 80, Rgb(20, 20, 24));
    for (int x = 6; x < 80; x += 12) c.Box(x, 70, x + 5, 74, Rgb(255, 210, 120));
}

void Saturation(Canvas& c) {
    c.Fill(Grey(70));
    const uint32_t colours[6] = {Rgb(220, 40, 40), Rgb(240, 180, 30), Rgb(60, 180, 60), Rgb(40, 170, 210), Rgb(60, 70, 210), Rgb(190, 60, 190)};
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        c.Disc(40 + 20 * std::cos(a), 40 + 20 * std::sin(a), 12, colours[i]);
    }
    c.Disc(40, 40, 9, kSkin);
}

void LiftGammaGain(Canvas& c) {
    c.Fill(Grey(40));
    c.Disc(18, 46, 13, Grey(30));
    c.Disc(40, 28, 13, Grey(128));
    c.Disc(62, 46, 13, Grey(230));
    c.Ring(18, 46, 13, 1.5, Rgb(200, 90, 90));
    c.Ring(40, 28, 13, 1.5, Rgb(90, 200, 90));
    c.Ring(62, 46, 13, 1.5, Rgb(90, 120, 220));
    c.Box(6, 68, 74, 74, Grey(160));
}

void FillLight(Canvas& c) {
    // A figure against a bright window: the face in shadow.
    c.VerticalRamp(0, 80, Rgb(240, 240, 230), Rgb(200, 210, 220));
    c.Box(0, 60, 80, 80, Rgb(60, 50, 45));
    Person(c, 40, 30, 1.5, Rgb(90, 62, 50), Rgb(40, 40, 60));
    c.Box(0, 0, 8, 60, Rgb(70, 60, 55));
    c.Box(72, 0, 80, 60, Rgb(70, 60, 55));
}

void TelecineNet(Canvas& c) {
    Generic(c);
    for (int i = 6; i < 80; i += 10) {
        c.Line(i, 0, i, 80, 0.6, Grey(20), 90);
        c.Line(0, i, 80, i, 0.6, Grey(20), 90);
    }
}

void SkyFilter(Canvas& c) {
    Landscape(c, Rgb(200, 215, 230), Rgb(235, 238, 240), Rgb(110, 120, 110), Rgb(110, 120, 70));
    c.Disc(22, 18, 10, Grey(250));
    c.Disc(34, 14, 8, Grey(250));
    Tree(c, 60, 44, 1.1, Rgb(60, 90, 50));
}

void BlackWhite(Canvas& c) {
    c.Fill(Rgb(60, 50, 40));
    c.Ellipse(40, 66, 34, 10, Rgb(190, 170, 120));
    c.Disc(26, 50, 12, Rgb(220, 40, 40));
    c.Disc(48, 48, 11, Rgb(250, 170, 30));
    c.Disc(38, 34, 10, Rgb(120, 190, 50));
    c.Disc(60, 36, 8, Rgb(120, 40, 140));
    c.Line(38, 24, 40, 18, 2, Rgb(90, 60, 30));
}

void Lightflex(Canvas& c) {
    // Light spilling over the whole frame, warmest at the top.
    Generic(c);
    c.Box(0, 0, 80, 40, Rgb(255, 190, 140), 90);
    c.Box(0, 40, 80, 80, Rgb(255, 190, 140), 50);
}

void ColorReversal(Canvas& c) {
    Landscape(c, Rgb(20, 90, 200), Rgb(120, 190, 240), Rgb(60, 110, 90), Rgb(200, 160, 80));
    Person(c, 40, 40, 1.2, kSkin, Rgb(230, 200, 40));
}

void ShutterStreak(Canvas& c) {
    c.VerticalRamp(0, 80, Rgb(10, 14, 40), Rgb(40, 30, 50));
    c.Box(0, 58, 80, 80, Rgb(30, 30, 34));
    const uint32_t lights[3] = {Rgb(255, 80, 60), Rgb(255, 240, 200), Rgb(255, 180, 60)};
    for (int i = 0; i < 3; ++i) {
        c.Line(4, 44 + 6 * i, 76, 48 + 6 * i, 2.5, lights[i], 200);
        c.Disc(76, 48 + 6 * i, 2.5, Grey(255));
    }
    for (int x = 10; x < 80; x += 16) c.Box(x, 12, x + 8, 58, Rgb(50, 50, 70));
}

void Crush(Canvas& c) {
    // A dim interior: most of the picture lives in the shadows.
    c.VerticalRamp(0, 80, Rgb(40, 36, 44), Rgb(14, 12, 16));
    c.Box(50, 8, 72, 40, Rgb(110, 100, 80));
    c.Box(53, 11, 69, 37, Rgb(60, 66, 90));
    Person(c, 28, 34, 1.3, Rgb(130, 90, 70), Rgb(30, 28, 34));
}

void Deflare(Canvas& c) {
    Generic(c);
    c.Disc(60, 18, 30, Rgb(255, 245, 210), 70);
    c.Disc(60, 18, 18, Rgb(255, 245, 210), 80);
    c.Box(0, 0, 80, 80, Rgb(200, 190, 170), 60);
}

void ThreeWay(Canvas& c) {
    c.Fill(Grey(46));
    const double xs[3] = {15, 40, 65};
    for (double x : xs) {
        for (int k = 0; k < 12; ++k) {
            const double a0 = k * M_PI / 6, a1 = (k + 1) * M_PI / 6;
            const uint32_t colour = Mix(Rgb(255, 0, 0), Rgb(0, 0, 255), k / 11.0);
            c.Poly({{x, 40}, {x + 11 * std::cos(a0), 40 + 11 * std::sin(a0)}, {x + 11 * std::cos(a1), 40 + 11 * std::sin(a1)}},
                   k < 4 ? Mix(Rgb(255, 40, 40), Rgb(240, 230, 40), k / 4.0)
                         : k < 8 ? Mix(Rgb(240, 230, 40), Rgb(40, 200, 220), (k - 4) / 4.0) : Mix(colour, Rgb(200, 40, 200), 0.5));
        }
        c.Disc(x, 40, 4, Grey(200));
    }
    c.Box(4, 60, 26, 64, Grey(20));
    c.Box(29, 60, 51, 64, Grey(128));
    c.Box(54, 60, 76, 64, Grey(235));
}

void ThreeStrip(Canvas& c) {
    Generic(c);
    c.Box(0, 0, 27, 80, Rgb(255, 0, 0), 60);
    c.Box(27, 0, 54, 80, Rgb(0, 255, 0), 60);
    c.Box(54, 0, 80, 80, Rgb(0, 0, 255), 60);
}

void WarmCool(Canvas& c) {
    Generic(c);
    c.Poly({{0, 0}, {80, 0}, {0, 80}}, Rgb(255, 150, 40), 70);
    c.Poly({{80, 0}, {80, 80}, {0, 80}}, Rgb(40, 120, 255), 70);
}

void RangedSaturation(Canvas& c) {
    c.Fill(Grey(90));
    for (int i = 0; i < 8; ++i) {
        const double h = i / 8.0 * 6;
        const int k = int(h);
        const double f = h - k;
        const uint32_t stops[7] = {Rgb(230, 40, 40), Rgb(230, 200, 40), Rgb(40, 200, 60), Rgb(40, 200, 210), Rgb(50, 60, 220), Rgb(210, 50, 200), Rgb(230, 40, 40)};
        c.Box(4 + i * 9, 14, 4 + i * 9 + 8, 66, Mix(stops[k], stops[k + 1], f));
        c.Box(4 + i * 9, 40, 4 + i * 9 + 8, 66, Mix(Mix(stops[k], stops[k + 1], f), Grey(128), 0.6));
    }
}

void FilmGrain(Canvas& c) {
    Generic(c);
    // A fixed speckle, so the icon reads as grain without random art.
    uint32_t seed = 12345;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = int(seed >> 16) % 80;
        seed = seed * 1103515245u + 12345u;
        const int y = int(seed >> 16) % 80;
        c.Box(x, y, x + 1, y + 1, (i & 1) ? Grey(255) : Grey(0), 60);
    }
}

void Contrast(Canvas& c) {
    for (int i = 0; i < 8; ++i) c.Box(i * 10, 0, i * 10 + 10, 40, Grey(i * 255 / 7));
    Landscape(c, kSkyTop, kSkyLow, kHills, kGrass);
    c.Box(0, 0, 80, 20, Grey(0));
    for (int i = 0; i < 8; ++i) c.Box(i * 10, 0, i * 10 + 10, 20, Grey(i * 255 / 7));
    Person(c, 40, 42, 0.9, kSkin, Rgb(40, 60, 150));
}

void BleachBypass(Canvas& c) {
    c.VerticalRamp(0, 50, Rgb(150, 160, 170), Rgb(200, 200, 200));
    for (int i = 0; i < 5; ++i) c.Box(4 + i * 15, 18 + (i % 2) * 8, 16 + i * 15, 62, Mix(Rgb(120, 100, 90), Rgb(80, 90, 110), i / 4.0));
    c.Box(0, 62, 80, 80, Rgb(70, 70, 66));
    c.Disc(30, 54, 5, Rgb(200, 40, 30));
}

void ColorFilter(Canvas& c) {
    Generic(c);
    c.Disc(40, 40, 26, Rgb(255, 140, 40), 110);
    c.Ring(40, 40, 28, 3, Grey(30));
}

void Diffusion(Canvas& c) {
    c.VerticalRamp(0, 80, Rgb(30, 30, 50), Rgb(60, 50, 60));
    Person(c, 40, 28, 1.4, kSkin, Rgb(240, 240, 240));
    c.Disc(14, 14, 3, Grey(255));
    c.Disc(66, 20, 3, Grey(255));
    c.Disc(40, 28, 24, Grey(255), 40);
}

void ChromaticAberration(Canvas& c) {
    c.Fill(Grey(235));
    for (int i = 0; i < 4; ++i) {
        const int x = 8 + i * 18;
        c.Box(x - 1, 8, x + 7, 72, Rgb(255, 40, 40), 140);
        c.Box(x + 1, 8, x + 9, 72, Rgb(40, 80, 255), 140);
        c.Box(x, 8, x + 8, 72, Grey(10));
    }
}

using Painter = void (*)(Canvas&);
struct IconEntry {
    const char* name;
    Painter paint;
};
const IconEntry kIcons[] = {
    {"Generic", Generic},           {"Shoulder", Shoulder},       {"Flare", Flare},
    {"Saturation", Saturation},     {"LiftGammaGain", LiftGammaGain}, {"FillLight", FillLight},
    {"TelecineNet", TelecineNet},   {"SkyFilter", SkyFilter},     {"BlackWhite", BlackWhite},
    {"Lightflex", Lightflex},       {"ColorReversal", ColorReversal}, {"ShutterStreak", ShutterStreak},
    {"Crush", Crush},               {"Deflare", Deflare},         {"ThreeWay", ThreeWay},
    {"ThreeStrip", ThreeStrip},     {"WarmCool", WarmCool},       {"RangedSaturation", RangedSaturation},
    {"FilmGrain", FilmGrain},       {"Contrast", Contrast},       {"BleachBypass", BleachBypass},
    {"ColorFilter", ColorFilter},   {"Diffusion", Diffusion},     {"ChromaticAberration", ChromaticAberration},
};

// The correctors' second image: a brightness ramp from the top-left to the bottom-right, multiplied
// into the preview so that lift, gamma and gain each show in their own tones.
void CorrectorSecond(Canvas& c) {
    for (int i = 0; i < 16; ++i) c.Box(i * 5, 0, i * 5 + 5, 80, Grey(16 + i * 15));
    c.VerticalRamp(60, 80, Grey(255), Grey(200));
}

// ---- Run-length coding: the icons are flat-shaded, so runs of one colour along a row are long.

std::vector<uint8_t> RunsRgb(const ImageBuffer& image) {
    std::vector<uint8_t> out;
    const int n = image.Width() * image.Height();
    for (int i = 0; i < n;) {
        const uint32_t p = image.PixelAt(i % image.Width(), i / image.Width()) & 0xFFFFFF;
        int run = 1;
        while (i + run < n && run < 255 &&
               (image.PixelAt((i + run) % image.Width(), (i + run) / image.Width()) & 0xFFFFFF) == p)
            ++run;
        out.insert(out.end(), {uint8_t(run), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        i += run;
    }
    return out;
}

std::vector<uint8_t> RunsGrey(const std::vector<uint8_t>& values) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < values.size();) {
        size_t run = 1;
        while (i + run < values.size() && run < 255 && values[i + run] == values[i]) ++run;
        out.insert(out.end(), {uint8_t(run), values[i]});
        i += run;
    }
    return out;
}

// The exposure strip: one grey picture at 65 exposures, +4 stops (frame 0) to -4 stops (frame 64) in
// eighths of a stop, each frame the linear picture scaled and put back through the display power.
std::vector<uint8_t> ExposureStrip() {
    Canvas c(kSize, kSize);
    c.VerticalRamp(0, 50, Grey(150), Grey(205));
    c.Ridge({{0, 46}, {18, 34}, {36, 44}, {56, 30}, {80, 42}}, 56, Grey(110));
    c.VerticalRamp(54, 80, Grey(95), Grey(45));
    c.Disc(58, 18, 8, Grey(250));
    c.Line(20, 44, 20, 60, 2.5, Grey(40));
    c.Disc(20, 42, 8, Grey(70));
    c.Ellipse(42, 46, 5, 6, Grey(160));
    c.Poly({{33, 80}, {35, 58}, {42, 54}, {49, 58}, {51, 80}}, Grey(60));
    std::vector<uint8_t> values;
    for (int f = 0; f < 65; ++f) {
        const double gain = std::pow(2.0, (32 - f) / 8.0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const double linear = std::pow((c.image.PixelAt(x, y) & 0xFF) / 255.0, 2.2) * gain;
                values.push_back(uint8_t(std::lround(255 * std::pow(std::min(1.0, linear), 1 / 2.2))));
            }
    }
    return values;
}

// A prohibition sign: a ring of radii 24 and 18 and a bar from upper left to lower right.
std::vector<uint8_t> BypassSign() {
    Canvas c(50, 50);
    // The outline band lies outside the contour: the ring from radius 18 out to 24.
    c.Ring(25, 25, 18, 6, Grey(255));
    const double d = 21.0 / std::sqrt(2.0);
    c.Line(25 - d, 25 - d, 25 + d, 25 + d, 6, Grey(255));
    std::vector<uint8_t> out;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) out.push_back(uint8_t(c.image.PixelAt(x, y) >> 24));
    return out;
}

// "Custom" in a 9-pixel type, 24 x 9: strokes one pixel wide on whole pixels.
std::vector<uint8_t> CustomWord() {
    Canvas c(24, 9);
    auto h = [&](int x0, int x1, int y) { c.Line(x0, y + 0.5, x1 + 1, y + 0.5, 1.0, Grey(255)); };
    auto v = [&](int x, int y0, int y1) { c.Line(x + 0.5, y0, x + 0.5, y1 + 1, 1.0, Grey(255)); };
    h(1, 2, 1), v(0, 2, 7), h(1, 2, 8);                          // C
    v(4, 3, 7), h(5, 5, 8), v(6, 3, 8);                          // u
    h(9, 10, 3), h(8, 8, 4), h(9, 9, 5), v(10, 6, 7), h(8, 9, 8);  // s
    v(12, 1, 7), h(13, 13, 3), h(13, 13, 8);                     // t
    h(16, 16, 3), v(15, 4, 7), v(17, 4, 7), h(16, 16, 8);        // o
    v(19, 3, 8), h(20, 20, 3), v(21, 4, 8), h(22, 22, 3), v(23, 4, 8);  // m
    std::vector<uint8_t> out;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 24; ++x) out.push_back(uint8_t(c.image.PixelAt(x, y) >> 24));
    return out;
}

// Three 12 x 6 lamps side by side (off, on, lit), packed R, G, B.
std::vector<uint8_t> LampSprite() {
    std::vector<uint8_t> out;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 36; ++x) {
            const int cell = x / 12, cx = x % 12;
            int r, g, b;
            if (cx == 0 || cx == 11 || y == 5) r = g = b = 86;
            else if (y == 0 || (y == 1 && cell < 2)) r = g = b = 46;
            else if (y == 1) r = g = b = 123;
            else if (cell == 0) r = g = b = 0;
            else if (cell == 1) r = 255, g = b = 0;
            else r = 255, g = b = 66;
            out.insert(out.end(), {uint8_t(r), uint8_t(g), uint8_t(b)});
        }
    return out;
}

void Bytes(FILE* out, const char* name, const std::vector<uint8_t>& bytes) {
    std::fprintf(out, "const uint8_t %s[%zu] = {", name, bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) std::fprintf(out, "%s%u,", i % 32 ? "" : "\n", bytes[i]);
    std::fprintf(out, "\n};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ToolArtGenerator <output folder>\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/ToolArtData.cpp";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return 1;
    std::fprintf(out, "// Written by ToolArtGenerator (ui/tools/art/generator); do not edit.\n");
    std::fprintf(out, "#include \"ui/tools/art/ToolArtData.h\"\n\nnamespace ToolArtData {\n\n");
    std::string table;
    for (const IconEntry& icon : kIcons) {
        Canvas c(kSize, kSize);
        icon.paint(c);
        const std::string name = std::string("k") + icon.name + "Runs";
        Bytes(out, name.c_str(), RunsRgb(c.image));
        table += "    {" + name + ", sizeof " + name + "},\n";
    }
    Canvas second(kSize, kSize);
    CorrectorSecond(second);
    Bytes(out, "kCorrectorSecondRuns", RunsRgb(second.image));
    Bytes(out, "kExposureStripRuns", RunsGrey(ExposureStrip()));
    Bytes(out, "kBypassSign", BypassSign());
    Bytes(out, "kCustomWord", CustomWord());
    Bytes(out, "kLampSprite", LampSprite());
    std::fprintf(out, "const Runs kIconRuns[%zu] = {\n%s};\n\n", std::size(kIcons), table.c_str());
    std::fprintf(out, "const Runs kCorrectorSecond = {kCorrectorSecondRuns, sizeof kCorrectorSecondRuns};\n");
    std::fprintf(out, "const Runs kExposureStrip = {kExposureStripRuns, sizeof kExposureStripRuns};\n\n}  // namespace ToolArtData\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
