// Writes the symbol font (Font10_8.cpp): pictograms drawn with the toolkit's own rasterizer and
// polygon filler. Run by hand, never by the build:
//   SymbolFontGenerator ui/toolkit/fonts [preview.pgm]
// Each glyph is drawn centred in its cell; the cells are widened a column at a time until the 95
// glyphs of 32..126 fill the record's strip width. Character 127 is blank and 0 wide. 'u' is the
// check mark that menus put before their current value.
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/VectorPath.h"
#include "ui/toolkit/fonts/generator/RecordWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Must agree with the declaration of kFont10_8 in FontData.h, BitmapFontRecord<8, 740>: main sizes
// the canvas, the widening loop and the written record from these two.
constexpr int kHeight = 8;
constexpr int kStripWidth = 740;
// Main reads only the top byte of each pixel (PixelAt >> 24) back as the glyph's coverage.
constexpr uint32_t kInk = 0xFFFFFFFF;

// Draws shapes into the strip, given relative to the centre of the cell being drawn (x) and to the
// top of the strip (y).
class Painter {
public:
    // The canvas is held by reference, so it must outlive the painter; main keeps both in scope.
    explicit Painter(ImageBuffer& canvas) : canvas_(canvas) {}
    // Every shape's x is an offset from this; main sets it before each glyph's draw, and it stays
    // 0 until then.
    void SetCentre(double x) { cx_ = x; }

    // Taken by value so the copy can be shifted by the centre; y is used unchanged.
    void Poly(std::vector<PathPoint> points) {
        for (PathPoint& p : points) p.x += cx_;
        PolygonFiller::Shared().Fill(points.data(), int(points.size()), kInk, canvas_, 256, false, nullptr);
    }

    void Line(double x0, double y0, double x1, double y1, double width) {
        PolygonFiller::Shared().DrawThickLine(cx_ + x0, y0, cx_ + x1, y1, width, kInk, canvas_, 256, false, nullptr);
    }

    // An axis-aligned rectangle as a four-corner polygon; coordinates are edges, so Box(-1.5, ...,
    // 1.5, ...) on a half-pixel centre covers exactly three columns.
    void Box(double x0, double y0, double x1, double y1) { Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }

    // A closed outline given clockwise on the screen (filled, or as a band inside it).
    void Shape(const std::vector<PathPoint>& points, double outline) {
        // The single shared path is cleared and rebuilt on each call; outline 0 fills the shape, a
        // positive value draws the band instead (the outlined stars, triangles and diamond).
        VectorPath& path = VectorPath::Shared();
        path.Clear();
        path.MoveTo({cx_ + points[0].x, points[0].y});
        for (size_t i = 1; i < points.size(); ++i) path.LineTo({cx_ + points[i].x, points[i].y});
        path.LineTo({cx_ + points[0].x, points[0].y});
        path.Close();
        Rasterizer::Shared().FillPath(path, canvas_, kInk, 256, false, nullptr, outline);
    }

    void Circle(double cy, double r) {
        VectorPath& path = VectorPath::Shared();
        path.SetEllipse({cx_, cy}, r, r);
        Rasterizer::Shared().FillPath(path, canvas_, kInk, 256, false, nullptr, 0);
    }

    void Ring(double cy, double r, double width) {
        // The ellipse runs counter-clockwise, so its outline band lies outside: start inside.
        VectorPath& path = VectorPath::Shared();
        // The ellipse is shrunk by the band width so that the band reaches back out to r: for '@',
        // 3.4 - 1.1 = 2.3, and the 1.1 band ends at 3.4.
        path.SetEllipse({cx_, cy}, r - width, r - width);
        Rasterizer::Shared().FillPath(path, canvas_, kInk, 256, false, nullptr, width);
    }

    // Returns 2 * points vertices alternating outer and inner radius, starting straight up (-pi/2,
    // as y grows downward) and stepping pi / points, which runs clockwise on the screen as Shape
    // needs. For 5 points that is 10 vertices 36 degrees apart, the first at (0, cy - outer).
    static std::vector<PathPoint> Star(int points, double cy, double outer, double inner, double turn = 0) {
        std::vector<PathPoint> v;
        const double pi = 3.14159265358979;
        for (int i = 0; i < 2 * points; ++i) {
            double a = -pi / 2 + turn + i * pi / points;
            double r = i % 2 ? inner : outer;
            v.push_back({r * std::cos(a), cy + r * std::sin(a)});
        }
        return v;
    }

    // Arrow along (dx, dy) through the middle of row 3, so that a level shaft is one crisp row.
    void Arrow(double dx, double dy) {
        // The shaft runs from the tail to the base of the head, and the head's tip sits 0.4 beyond
        // the end. For (1, 0): tail x -3.4, base 0.8, and head points (3.8, 3.5), (0.8, 5.71),
        // (0.8, 1.29), since the head's half-width is 2.6 * 0.85 = 2.21.
        const double len = 3.4, head = 2.6;
        double tx = -dx * len, ty = 3.5 - dy * len, hx = dx * len, hy = 3.5 + dy * len;
        double bx = hx - dx * head, by = hy - dy * head;
        Line(tx, ty, bx, by, 1.0);
        double nx = -dy * head * 0.85, ny = dx * head * 0.85;
        Poly({{hx + dx * 0.4, hy + dy * 0.4}, {bx + nx, by + ny}, {bx - nx, by - ny}});
    }

    // The apex lies 1.2 + offset along the direction from (0, 4); both arms go 2.4 back and 2.4 to
    // each side. For (1, 0, 0): apex (1.2, 4), arm ends (-1.2, 1.6) and (-1.2, 6.4). Offsets of
    // plus and minus 1.4 (or 1.2) give the double chevrons.
    void Chevron(double dx, double dy, double offset) {
        double ax = dx * (1.2 + offset), ay = 4 + dy * (1.2 + offset);
        double bx = ax - dx * 2.4, by = ay - dy * 2.4;
        Line(bx - dy * 2.4, by - dx * 2.4, ax, ay, 1.3);
        Line(ax, ay, bx + dy * 2.4, by + dx * 2.4, 1.3);
    }

    // The tip lies size along the direction from (0, 4), and the base 0.8 * size behind it, with
    // half-width size. For ':' (1, 0, 2.2): tip (2.2, 4), base corners (-1.76, 1.8) and (-1.76,
    // 6.2).
    void Triangle(double dx, double dy, double size, bool outline) {
        double tipX = dx * size, tipY = 4 + dy * size;
        double baseX = -dx * size * 0.8, baseY = 4 - dy * size * 0.8;
        double nx = -dy * size, ny = dx * size;
        std::vector<PathPoint> p = {{tipX, tipY}, {baseX - nx, baseY - ny}, {baseX + nx, baseY + ny}};
        // Clockwise on the screen: the sign of the cross product decides the order.
        double cross = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
        if (cross < 0) std::swap(p[1], p[2]);
        if (outline) Shape(p, 1.0);
        else Poly(p);
    }

    // A short stroke down to the right, then a long one up to the right. The second starts at x
    // -1.4, not -1, so the two strokes overlap at the joint.
    void CheckMark(double weight) {
        Line(-3.0, 4.0, -1.0, 6.2, weight);
        Line(-1.4, 6.2, 3.2, 1.2, weight);
    }

    // One-pixel border: rows 0 and 7 across the full width, and the side columns between them.
    // With half 3.5 on a half-pixel centre, the frame spans exactly seven whole columns.
    void FrameBox(double half) {
        Box(-half, 0, half, 1);
        Box(-half, 7, half, 8);
        Box(-half, 1, -half + 1, 7);
        Box(half - 1, 1, half, 7);
    }

private:
    ImageBuffer& canvas_;
    // Stays 0 until SetCentre is called.
    double cx_ = 0;
};

// Width is the cell's column count before widening. Draw paints using the painter's current
// centre, so it depends on SetCentre being called first.
struct Glyph {
    int width;
    std::function<void()> draw;
};

// Returns 96 cells for characters 32..127, indexed by c - 32. Cells that set leaves alone, 127
// among them, keep width 0 and draw nothing. The lambdas capture the painter by reference, so it
// must outlive the returned vector.
std::vector<Glyph> Glyphs(Painter& p) {
    std::vector<Glyph> g(96, Glyph{0, [&p] {}});
    auto set = [&](int c, int width, std::function<void()> draw) { g[size_t(c - 32)] = {width, std::move(draw)}; };
    // The unit component of a diagonal, so the diagonal arrows have the same length as the
    // straight ones.
    const double s = 0.70710678;
    set(' ', 3, [] {});
    // Arrows in eight directions.
    set('!', 8, [&p] { p.Arrow(1, 0); });
    set('"', 8, [&p] { p.Arrow(-1, 0); });
    set('#', 7, [&p] { p.Arrow(0, -1); });
    set('$', 7, [&p] { p.Arrow(0, 1); });
    set('%', 8, [&p, s] { p.Arrow(s, -s); });
    set('&', 8, [&p, s] { p.Arrow(-s, -s); });
    set('\'', 8, [&p, s] { p.Arrow(s, s); });
    set('(', 8, [&p, s] { p.Arrow(-s, s); });
    // Chevrons, single and double, and an ellipsis.
    set(')', 5, [&p] { p.Chevron(1, 0, 0); });
    set('*', 5, [&p] { p.Chevron(-1, 0, 0); });
    set('+', 7, [&p] { p.Chevron(0, -1, 0); });
    set(',', 7, [&p] { p.Chevron(0, 1, 0); });
    set('-', 8, [&p] { p.Chevron(1, 0, -1.4); p.Chevron(1, 0, 1.4); });
    set('.', 8, [&p] { p.Chevron(-1, 0, -1.4); p.Chevron(-1, 0, 1.4); });
    set('/', 9, [&p] { p.Box(-3.5, 5, -2, 6.5); p.Box(-0.75, 5, 0.75, 6.5); p.Box(2, 5, 3.5, 6.5); });
    // Level bars 0..8 and a full block.
    for (int level = 0; level <= 8; ++level)
        set('0' + level, 5, [&p, level] { p.Box(-1.5, 7.5 - std::max(level, 0), 1.5, 7.5); p.Box(-1.5, 7.5, 1.5, 8); });
    set('9', 6, [&p] { p.Box(-2.5, 0, 2.5, 8); });
    // Small triangles, a diamond, a bullet, a ring.
    set(':', 5, [&p] { p.Triangle(1, 0, 2.2, false); });
    set(';', 5, [&p] { p.Triangle(-1, 0, 2.2, false); });
    set('<', 6, [&p] { p.Triangle(0, -1, 2.2, false); });
    set('=', 6, [&p] { p.Triangle(0, 1, 2.2, false); });
    set('>', 7, [&p] { p.Poly({{0, 1}, {3, 4}, {0, 7}, {-3, 4}}); });
    set('?', 4, [&p] { p.Circle(4, 1.6); });
    set('@', 8, [&p] { p.Ring(4, 3.4, 1.1); });
    // Triangles, filled and outlined.
    set('A', 7, [&p] { p.Triangle(1, 0, 3.4, false); });
    set('B', 7, [&p] { p.Triangle(-1, 0, 3.4, false); });
    set('C', 8, [&p] { p.Triangle(0, -1, 3.4, false); });
    set('D', 8, [&p] { p.Triangle(0, 1, 3.4, false); });
    set('E', 7, [&p] { p.Triangle(1, 0, 3.4, true); });
    set('F', 7, [&p] { p.Triangle(-1, 0, 3.4, true); });
    set('G', 8, [&p] { p.Triangle(0, -1, 3.4, true); });
    set('H', 8, [&p] { p.Triangle(0, 1, 3.4, true); });
    // Check boxes and radio buttons.
    set('I', 9, [&p] { p.FrameBox(3.5); });
    set('J', 9, [&p] { p.FrameBox(3.5); p.CheckMark(1.3); });
    set('K', 9, [&p] { p.FrameBox(3.5); p.Line(-1.5, 2.5, 1.5, 5.5, 1.2); p.Line(-1.5, 5.5, 1.5, 2.5, 1.2); });
    set('L', 9, [&p] { p.FrameBox(3.5); p.Box(-1.5, 2, 1.5, 6); });
    set('M', 9, [&p] { p.Ring(4, 3.6, 1.0); });
    set('N', 9, [&p] { p.Ring(4, 3.6, 1.0); p.Circle(4, 1.6); });
    // Stars.
    set('O', 9, [&p] { p.Shape(p.Star(5, 4.3, 4.1, 1.7), 0); });
    set('P', 9, [&p] { p.Shape(p.Star(5, 4.3, 4.1, 1.7), 0.9); });
    set('Q', 7, [&p] { p.Shape(p.Star(5, 4.3, 3.0, 1.25), 0); });
    set('R', 9, [&p] { p.Shape(p.Star(4, 4, 4.0, 1.1), 0); });
    set('S', 9, [&p] { p.Shape(p.Star(6, 4, 4.0, 2.0), 0); });
    set('T', 9, [&p] {
        // Outlined star, then its left half filled: top point, straight down the middle to (0, 7),
        // then left vertices 6 to 9, keeping the clockwise order Shape needs.
        p.Shape(p.Star(5, 4.3, 4.1, 1.7), 0.9);
        std::vector<PathPoint> half = p.Star(5, 4.3, 4.1, 1.7);
        p.Shape({half[0], {0, 7.0}, half[6], half[7], half[8], half[9]}, 0);
    });
    // Rising signal bars, a menu grip and a rule.
    for (int n = 1; n <= 4; ++n)
        set('U' + n - 1, 9, [&p, n] {
            // Four bars at x -4, -1.9, 0.2 and 2.3, each 1.5 wide, bar i rising to 6 - 1.8 * i.
            // Bars at n or beyond shrink to a one-row stub at 7..8. For n = 2, the first two bars
            // reach 6 and 4.2.
            for (int i = 0; i < 4; ++i) {
                double x = -4 + i * 2.1, top = 6 - i * 1.8;
                if (i < n) p.Box(x, top, x + 1.5, 8);
                else p.Box(x, 7, x + 1.5, 8);
            }
        });
    set('Y', 8, [&p] { p.Box(-3.5, 1, 3.5, 2); p.Box(-3.5, 3.5, 3.5, 4.5); p.Box(-3.5, 6, 3.5, 7); });
    set('Z', 8, [&p] { p.Box(-3.5, 3.5, 3.5, 4.5); });
    // Squares, diamonds and circles, filled and outlined.
    set('[', 7, [&p] { p.Box(-3, 1, 3, 7); });
    set('\\', 7, [&p] { p.Box(-3, 1, 3, 2); p.Box(-3, 6, 3, 7); p.Box(-3, 2, -2, 6); p.Box(2, 2, 3, 6); });
    set(']', 8, [&p] { p.Poly({{0, 0}, {4, 4}, {0, 8}, {-4, 4}}); });
    set('^', 8, [&p] { p.Shape({{0, 0}, {4, 4}, {0, 8}, {-4, 4}}, 1.0); });
    set('_', 8, [&p] { p.Circle(4, 3.5); });
    set('`', 8, [&p] { p.Ring(4, 3.5, 1.0); });
    // Signs, marks and transport symbols.
    set('a', 7, [&p] { p.Box(-3, 3.5, 3, 4.5); p.Box(-0.5, 1, 0.5, 7); });
    set('b', 7, [&p] { p.Box(-3, 3.5, 3, 4.5); });
    set('c', 7, [&p] { p.Line(-2.5, 1.5, 2.5, 6.5, 1.2); p.Line(-2.5, 6.5, 2.5, 1.5, 1.2); });
    set('d', 8, [&p] { p.CheckMark(1.1); });
    set('e', 10, [&p] {
        // A horizontal double-headed arrow: the shaft plus a head at each end.
        p.Line(-2.5, 4, 2.5, 4, 1.1);
        p.Poly({{-4.5, 4}, {-2, 1.5}, {-2, 6.5}});
        p.Poly({{4.5, 4}, {2, 6.5}, {2, 1.5}});
    });
    set('f', 7, [&p] {
        // The vertical form of 'e': the shaft plus heads at the top and bottom.
        p.Line(0, 2, 0, 6, 1.1);
        p.Poly({{0, 0}, {2.5, 2.5}, {-2.5, 2.5}});
        p.Poly({{0, 8}, {-2.5, 5.5}, {2.5, 5.5}});
    });
    set('g', 7, [&p] { p.Chevron(0, -1, -1.2); p.Chevron(0, -1, 1.2); });
    set('h', 7, [&p] { p.Chevron(0, 1, -1.2); p.Chevron(0, 1, 1.2); });
    set('i', 9, [&p] { p.Arrow(1, 0); p.Box(3.5, 0.5, 4.5, 7.5); });
    set('j', 9, [&p] { p.Arrow(-1, 0); p.Box(-4.5, 0.5, -3.5, 7.5); });
    set('k', 8, [&p] { p.Poly({{0, 0.5}, {3.5, 4.5}, {-3.5, 4.5}}); p.Box(-3.5, 6, 3.5, 7.5); });
    set('l', 7, [&p] { p.Box(-3, 1, -1, 7); p.Box(1, 1, 3, 7); });
    set('m', 7, [&p] { p.Box(-3, 1, 3, 7); });
    set('n', 7, [&p] { p.Poly({{-2.5, 0.5}, {3.5, 4}, {-2.5, 7.5}}); });
    set('o', 7, [&p] { p.Circle(4, 3); });
    set('p', 9, [&p] { p.Poly({{-4, 1}, {0, 4}, {-4, 7}}); p.Poly({{0, 1}, {4, 4}, {0, 7}}); });
    set('q', 9, [&p] { p.Poly({{4, 1}, {4, 7}, {0, 4}}); p.Poly({{0, 1}, {0, 7}, {-4, 4}}); });
    set('r', 8, [&p] { p.Box(-3.5, 5, -2, 8); p.Box(-0.75, 3, 0.75, 8); p.Box(2, 1, 3.5, 8); });
    set('s', 5, [&p] { p.Box(-1.5, 2.5, 1.5, 5.5); });
    set('t', 4, [&p] { p.Circle(4, 1.1); });
    set('u', 8, [&p] { p.CheckMark(1.5); });
    set('v', 7, [&p] { p.Poly({{-3, 2.5}, {3, 2.5}, {0, 5.5}}); });
    set('w', 6, [&p] { p.Poly({{-1.5, 1}, {1.5, 4}, {-1.5, 7}}); });
    set('x', 8, [&p] { p.Line(-3, 1, 3, 7, 1.6); p.Line(-3, 7, 3, 1, 1.6); });
    set('y', 7, [&p] { p.Box(-0.5, 1, 0.5, 7); p.Line(-2.6, 2.5, 2.6, 5.5, 1.0); p.Line(-2.6, 5.5, 2.6, 2.5, 1.0); });
    set('z', 6, [&p] {
        // A two-by-three grid of small squares whose rows are 2.4 apart.
        for (int i = 0; i < 3; ++i) {
            p.Box(-2, 1 + i * 2.4, -0.8, 2.2 + i * 2.4);
            p.Box(0.8, 1 + i * 2.4, 2, 2.2 + i * 2.4);
        }
    });
    set('{', 4, [&p] { p.Box(-0.5, 1, 0.5, 7); });
    set('|', 3, [&p] { p.Box(-0.5, 0, 0.5, 8); });
    set('}', 8, [&p] { p.Box(-4, 7, 4, 8); });
    set('~', 9, [&p] {
        // Eight segments following a sine with amplitude 1.5 around row 4, stepping 0.9 radians
        // per column.
        for (int i = 0; i < 8; ++i)
            p.Line(-4 + i, 4 + 1.5 * std::sin(i * 0.9), -3 + i, 4 + 1.5 * std::sin((i + 1) * 0.9), 1.1);
    });
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: SymbolFontGenerator <output folder> [preview.pgm]\n");
        return 2;
    }
    ImageBuffer canvas;
    // One canvas holds the whole strip; each glyph is drawn at its own column offset.
    canvas.Allocate(kStripWidth, kHeight, false);
    Painter painter(canvas);
    std::vector<Glyph> glyphs = Glyphs(painter);
    // The sum of the designed widths, before widening.
    int total = 0;
    for (const Glyph& g : glyphs) total += g.width;
    // Widen the drawn cells (not the space, not 127) one column at a time up to the strip width.
    for (size_t i = 1; total < kStripWidth; i = i % 94 + 1, ++total) ++glyphs[i].width;
    // The loop above moves i around 1..94 (i % 94 + 1 takes 94 back to 1), skipping index 0 (the
    // space) and 95 (char 127), and adds one column per step. Widening can only grow total, so
    // exceeding 740 is the only way to fail here.
    if (total != kStripWidth) {
        std::fprintf(stderr, "SymbolFontGenerator: the glyphs are %d columns wide, more than %d\n", total,
                     kStripWidth);
        return 1;
    }

    // Four tables parallel to the glyphs, 96 entries each, in the order WriteRecord prints them.
    std::vector<int> starts, bearing, inkTop, inkBottom;
    int x = 0;
    for (const Glyph& g : glyphs) {
        starts.push_back(x);
        // The middle column's centre, so that odd-width shapes given at half pixels land on whole pixels.
        painter.SetCentre(x + g.width / 2 + 0.5);
        // The centre depends on the widened width, so the shapes are placed only now, after the
        // widening.
        g.draw();
        // Scans only this glyph's own columns. Any nonzero top byte counts as ink.
        int first = kHeight, last = -1, left = g.width;
        for (int row = 0; row < kHeight; ++row)
            for (int col = 0; col < g.width; ++col)
                if (canvas.PixelAt(x + col, row) >> 24) {
                    first = std::min(first, row);
                    last = std::max(last, row);
                    left = std::min(left, col);
                }
        // A cell with no ink (the space, 127) gets zeros. The bearing is the leftmost ink column,
        // capped at 3.
        bearing.push_back(last >= 0 ? std::min(left, 3) : 0);
        inkTop.push_back(last >= 0 ? first : 0);
        inkBottom.push_back(last >= 0 ? last + 1 : 0);
        x += g.width;
    }

    // Row by row, 740 values per row, each the top byte of its pixel.
    std::vector<int> strip;
    for (int row = 0; row < kHeight; ++row)
        for (int col = 0; col < kStripWidth; ++col) strip.push_back(int(canvas.PixelAt(col, row) >> 24));

    std::string path = std::string(argv[1]) + "/Font10_8.cpp";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "SymbolFontGenerator: cannot write %s\n", path.c_str());
        return 1;
    }
    std::fprintf(f, "// The symbol font of size 10 and height 8: pictograms drawn by fonts/generator/SymbolFontGenerator.\n");
    std::fprintf(f, "// Generated; run the generator again rather than editing it.\n");
    std::fprintf(f, "#include \"ui/toolkit/fonts/FontData.h\"\n\nnamespace FontData {\n\n");
    // Name and size must match kFont10_8 in FontData.h. Unlike the text fonts, no Latin-1
    // supplement is written.
    WriteRecord(f, "10_8", 10, kHeight, kStripWidth, {starts, bearing, inkTop, inkBottom, strip});
    std::fprintf(f, "\n}  // namespace FontData\n");
    std::fclose(f);

    // Optional preview, inverted so ink shows dark in the binary grey PGM. If the file cannot be
    // opened, the preview is skipped silently.
    if (argc > 2) {
        FILE* p = std::fopen(argv[2], "wb");
        if (p) {
            std::fprintf(p, "P5\n%d %d\n255\n", kStripWidth, kHeight);
            for (int v : strip) std::fputc(255 - v, p);
            std::fclose(p);
        }
    }
    return 0;
}
