// 'film' SwingTilt: graphics-card program.
#include "core/tools/film_SwingTilt.h"

#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/cpu/ToolValues.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

namespace {

// As on the processor: the panel offers 1 to 10 steps, a look file may hold any number, and each
// step blurs the whole frame once.
constexpr int kMaxSteps = 32;
constexpr int kKeptUnit = 1, kResultUnit = 3, kResultSlot = 8;

struct Point {
    double x, y;
};

}  // namespace

// Values: 0 blur size (percent of the width), 1 steps, 2..5 the points X1, Y1, X2, Y2 (percent from
// the centre), 6 the focus line between them (-100 at point 1, 100 at point 2). Step i blurs the
// kept image by 2^((i + 1) L / n) q percent and takes it in beyond the i-th n-th of the way from the
// focus line towards either point; the accumulated result waits on unit 3.
void SwingTilt::BuildGpuProgram(Pipeline& p) {
    const double size = Value(0);
    const int n = std::clamp(ToolValues::Truncated(Value(1)), 1, kMaxSteps);
    const double q = std::min(1.0, size / n), l = std::log2(size / q);
    const bool flipped = p.rowsAscending == 1;
    int32_t w = 0, h = 0;
    p.GetRenderSize(&w, &h, false);
    // Texel (i, j) is centred at (i + 0.5, j + 0.5) where the processor weighs pixel (i, j) at (i, j).
    auto at = [&](double x, double y) {
        return Point{(x / 100.0 + 0.5) * w + 0.5, ((flipped ? -y : y) / 100.0 + 0.5) * h + 0.5};
    };
    const Point p1 = at(Value(2), Value(3)), p2 = at(Value(4), Value(5));
    // NaN takes the processor's choice, next to point 2.
    const double centre = (Value(6) + 100.0) / 200.0;
    const double c = centre < 0.001 ? 0.001 : std::min(0.999, centre);
    const Point m{p1.x + c * (p2.x - p1.x), p1.y + c * (p2.y - p1.y)};

    if (thumbnailFlags & 1) {
        // The ramps from the focus line out to both points, as a red tint.
        ToolProgram::WriteInOpenProgram(p, [&](LowLevelShader& s) {
            s.EmitTiltBand(m.x, m.y, p1.x, p1.y, m.x, m.y, p2.x, p2.y, 1.0);
            s.EmitMaskedBlend(2, 0, 1.0, 1.0, 0);
        });
        return;
    }
    // No size has nothing to blur (its schedule would be 0 / 0), and coincident points give no pixel
    // any weight: the image stays, as on the processor.
    if (!(size > 0.0) || (p1.x == p2.x && p1.y == p2.y)) return;

    const Point d1{(p1.x - m.x) / n, (p1.y - m.y) / n}, d2{(p2.x - m.x) / n, (p2.y - m.y) / n};
    LowLevelShader& shader = *p.ProgramBuilder();
    p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
    p.SnapshotToTexture(kKeptUnit);
    Point a = m, b = m;
    for (int i = 0; i < n; ++i) {
        p.GpuBlur(std::exp2((i + 1) * l / n) * q / 100.0, false, false);
        // Weight 0 up to this step's start on either side, rising to 1 at its end.
        shader.EmitTiltBand(a.x, a.y, a.x + d1.x, a.y + d1.y, b.x, b.y, b.x + d2.x, b.y + d2.y, p.PixelAspect());
        a = {a.x + d1.x, a.y + d1.y};
        b = {b.x + d2.x, b.y + d2.y};
        shader.EmitMaskedBlend(0, 0, 1.0, 0.0, i == 0 ? kKeptUnit : kResultUnit);
        if (i == n - 1) break;
        // The result so far to unit 3, and the kept image again for the next blur.
        p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
        p.CopyToTexture(0, 0, p.renderWidth, p.renderHeight, kResultUnit, kResultSlot);
        p.FlushPass(true);
        shader.EmitTex(0, kKeptUnit, 0, nullptr);
    }
}

}  // namespace Algorithm
