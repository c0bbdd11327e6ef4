#include "CpuRender/HslRangeTable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>

#include "core/imaging/BasisTable.h"

namespace {

// Bands red, orange, yellow, green, cyan, blue, purple, magenta: rise start, rise end, fall start,
// fall end, as fractions of the hue circle (red wraps round 0).
constexpr double kBaseEdges[32] = {
    0.907, 0.963, 1.007, 1.048,  0.007, 0.048, 0.12,  0.152,  0.12,  0.152, 0.176, 0.229,  0.176, 0.229, 0.37,  0.445,
    0.37,  0.445, 0.545, 0.613,  0.545, 0.613, 0.713, 0.753,  0.713, 0.753, 0.777, 0.823,  0.777, 0.823, 0.907, 0.963,
};

constexpr double kTwoPi = 6.283185307179586;
constexpr float kTiny = 9.313224e-10f;  // 2^-30

// Owning the block here frees it at process exit.
std::unique_ptr<float[]>& Table() {
    static std::unique_ptr<float[]> table;
    return table;
}

std::mutex& BuildLock() {
    static std::mutex lock;
    return lock;
}

struct Widened {
    double edges[32] = {};
};

// Each transition between neighbouring bands is widened by up to 2.2 times and moved by at most the
// flat top it eats into; the four edges of a band stay in order. Only widths enter the widening, so the
// edges stay where the band table puts them (red reaching past 1, orange starting just below 0); the
// weights read every edge round the circle.
Widened Widen() {
    Widened w;
    constexpr double kMaxWiden = static_cast<double>(2.2f);
    for (int d = 0; d < 8; ++d) {
        const double* p = kBaseEdges + ((d + 7) % 8) * 4;
        const double* e = kBaseEdges + d * 4;
        const double* n = kBaseEdges + ((d + 1) % 8) * 4;
        const double hp = (p[2] - p[1]) / 2, hd = (e[2] - e[1]) / 2, hn = (n[2] - n[1]) / 2;
        const double wp = p[3] - p[2], wd = e[3] - e[2];
        const double c = std::min(kMaxWiden, (hp + hd) / wp + 1);
        const double t = wp / 2 * (c - 1);
        const double u = std::min(std::max(0.0, t - hp), hd - t);
        const double m = std::min(kMaxWiden, (hd + hn) / wd + 1);
        const double f = wd / 2 * (m - 1);
        const double v = std::min(std::max(0.0, f - hd), hn - f);
        const double cr = (e[0] + e[1]) / 2, hr = (e[1] - e[0]) / 2, cf = (e[2] + e[3]) / 2, hf = (e[3] - e[2]) / 2;
        double* out = w.edges + d * 4;
        out[0] = cr + u - c * hr;
        out[1] = std::max(cr + u + c * hr, out[0] + 0.000001);
        out[2] = std::max(cf + v - m * hf, out[1] + 0.000001);
        out[3] = std::max(cf + v + m * hf, out[2] + 0.000001);
    }
    return w;
}

// Made once, by whichever band asks first.
const Widened& WidenedState() {
    static const Widened w = Widen();
    return w;
}

double BandWeight(double x, const double* e) {
    double f = 0.0;
    for (int j = 0; j < 3; ++j) {
        double h = x - e[j];
        if (h < -0.5) h += 1.0;
        else if (h > 0.5) h -= 1.0;
        if (h < 0.0) break;
        h /= e[j + 1] - e[j];
        if (h <= 1.0) {
            f += h;
            break;
        }
        f += 1.0;
    }
    if (f < 0.0) return 0.0;
    if (f < 1.0) return f * f * (3 - 2 * f);
    if (f < 2.0) return 1.0;
    if (f < 3.0) {
        const double u = 3 - f;
        return u * u * (3 - 2 * u);
    }
    return 0.0;
}

inline float& At(float* t, int row, int step, int component) {
    return t[(static_cast<size_t>(row) * HslRangeTable::kSteps + static_cast<size_t>(step)) * 4 + static_cast<size_t>(component)];
}

inline float Flush(float v) { return std::fabs(v) < kTiny ? 0.0f : v; }

// A difference of two hues, the short way round the circle.
inline float Wrapped(float d) {
    if (d > 0.5f) return d - 1.0f;
    if (d < -0.5f) return d + 1.0f;
    return d;
}

// Flattens the stretches where the values v(0 .. kSteps - 1) (indices taken round the circle) run
// backwards; false when they have no fold at all.
template <class Value>
bool FlattenFolds(Value v) {
    constexpr int kSteps = HslRangeTable::kSteps;
    constexpr float kTol = 0.000001f;
    auto at = [&](int i) -> float& { return v(((i % kSteps) + kSteps) % kSteps); };
    auto step = [&](int i) { return Wrapped(at(i + 1) - at(i)); };

    int current = 0;
    for (int i = 0; i < kSteps; ++i)
        if (step(i) > kTol) {
            current = i;
            break;
        }
    int previousTop = -1;
    for (int round = 0; round < 12; ++round) {
        int top = -1;
        for (int i = 0; i < kSteps; ++i)
            if (step(current + i) < -kTol) {
                top = (current + i) % kSteps;
                break;
            }
        if (top < 0) return false;
        if (top <= previousTop) break;
        previousTop = top;
        const float tv = at(top);
        float lowest = tv, lowestDiff = 0.0f;
        int lowIndex = top;
        for (int i = 1; i < kSteps; ++i) {
            const float d = Wrapped(at(top + i) - tv);
            if (d > kTol) break;
            if (d < lowestDiff) lowestDiff = d, lowest = at(top + i), lowIndex = top + i;
        }
        float level = ((tv < lowest ? tv + 1.0f : tv) + lowest) / 2;
        if (level >= 1.0f) level -= 1.0f;
        int from = top, to = lowIndex;
        for (int i = 0; i < kSteps && Wrapped(at(from - 1) - level) >= -kTol; ++i) --from;
        for (int i = 0; i < kSteps && Wrapped(at(to + 1) - level) <= kTol; ++i) ++to;
        for (int i = from; i <= to && i < from + kSteps; ++i) at(i) = level;
        current = lowIndex % kSteps;
    }
    return true;
}

}  // namespace

float* HslRangeTable::Data() { return Table().get(); }

void HslRangeTable::Release() { Table().reset(); }

double HslRangeTable::HueShift(int band, double amount) {
    const double* e = WidenedEdges() + band * 4;
    const double s = std::clamp(amount, -1.0, 1.0);
    const double centre = (e[1] + e[2]) / 2;
    return s < 0.0 ? s * (centre - e[0]) : s * (e[3] - centre);
}

const double* HslRangeTable::WidenedEdges() { return WidenedState().edges; }

float* HslRangeTable::Build() {
    std::lock_guard<std::mutex> hold(BuildLock());
    if (Table()) return Table().get();
    std::unique_ptr<float[]> block(new (std::nothrow) float[kFloats]);
    if (!block) return nullptr;
    float* t = block.get();
    std::fill(t, t + kFloats, 0.0f);
    const double* edges = WidenedState().edges;
    for (int r = 0; r < kRows; ++r) {
        double x = 0.0;
        for (int i = 0; i < kSteps; ++i, x += 0.0001220703125) At(t, r, i, 1) = static_cast<float>(BandWeight(x, edges + r * 4));
    }
    constexpr int kTexels = kSteps * kRows;
    for (int j = 0; j < kTexels; ++j) {
        const double x = j / 65535.0;
        const double a = std::acos(-1.0 + 2.0 * x) / kTwoPi;
        t[j * 4 + 3] = static_cast<float>(std::clamp(a, 0.0, 0.5));
        const double divisor = std::cos(1.0471975803375244 - kTwoPi / 3 * x);
        t[j * 4 + 0] = divisor > 0.0 ? static_cast<float>(std::cos(kTwoPi / 3 * x) / divisor) : -1.0f;
    }
    // The B-spline weights are the other table that the renders look up rather than compute; a
    // basis that cannot be had leaves its users to fail on their own, not this table.
    if (BasisTable::Global().Empty()) BasisTable::Global().Build(4096);
    for (int k = 0; k < kFloats; ++k) t[k] = Flush(t[k]);
    Table() = std::move(block);
    return Table().get();
}

bool HslRangeTable::Spread(const double* hueShifts, const double* saturations, const double* lightnesses, float* steps) {
    float* t = Build();
    if (!t || !steps || !hueShifts || !saturations || !lightnesses) return false;
    float* hues = steps;
    float* sats = steps + kSteps;
    float* lums = steps + 2 * kSteps;
    for (int i = 0; i < kSteps; ++i) {
        double hue = i / 8192.0, sat = 0.0, lum = 0.0;
        for (int k = 0; k < kRows; ++k) {
            const double w = At(t, k, i, 1);
            hue += hueShifts[k] * w;
            sat += saturations[k] * w;
            lum += lightnesses[k] * w;
        }
        if (hue < 0.0) hue += 1.0;
        else if (hue >= 1.0) hue -= 1.0;
        hues[i] = static_cast<float>(hue);
        sats[i] = static_cast<float>(sat);
        lums[i] = static_cast<float>(lum);
    }
    FlattenFolds([hues](int i) -> float& { return hues[i]; });
    for (int i = 0; i < 3 * kSteps; ++i) steps[i] = Flush(steps[i]);
    return true;
}

void HslRangeTable::Update(const double* hueShifts, const double* saturations, const double* lightnesses) {
    // A missing array only builds the table.
    float* t = Build();
    if (!t || !hueShifts || !saturations || !lightnesses) return;
    std::unique_ptr<float[]> steps(new (std::nothrow) float[3 * kSteps]);
    if (!steps || !Spread(hueShifts, saturations, lightnesses, steps.get())) return;
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < kSteps; ++i) At(t, r, i, 2) = steps[static_cast<size_t>(r * kSteps + i)];
}

bool HslRangeTable::MakeMonotonic(int component, int row) {
    float* t = Data();
    if (!t || component < 0 || component > 3 || row < 0 || row >= kRows) return false;
    return FlattenFolds([&](int i) -> float& { return At(t, row, i, component); });
}
