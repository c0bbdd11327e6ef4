#include "CpuRender/CpuBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CpuRender/KernelLoop.h"

namespace CpuRender {

namespace {

// ---- Recursive Gaussian ------------------------------------------------------------------------
// One coefficient set per lane, so the four channels of a pixel filter side by side.
struct Recursive {
    V4 a0, a1, a2, a3, b1, b2, coefp, coefn;
};

struct Lane {
    float a0, a1, a2, a3, b1, b2, coefp, coefn;
};

// Deriche's order-0 smoothing filter; its gain is 1, so a constant line stays constant.
Lane DericheLane(float s) {
    const float alpha = 1.695f / s;
    const float e1 = std::exp(-alpha), e2 = std::exp(-2.0f * alpha);
    const float k = (1.0f - e1) * (1.0f - e1) / (1.0f + 2.0f * alpha * e1 - e2);
    Lane l;
    l.a0 = k;
    l.a1 = k * (alpha - 1.0f) * e1;
    l.a2 = k * (alpha + 1.0f) * e1;
    l.a3 = -k * e2;
    l.b1 = -2.0f * e1;
    l.b2 = e2;
    l.coefp = (l.a0 + l.a1) / (1.0f + l.b1 + l.b2);
    l.coefn = (l.a2 + l.a3) / (1.0f + l.b1 + l.b2);
    return l;
}

Recursive Coefficients(const float sigma[4]) {
    Lane l[4];
    for (int c = 0; c < 4; ++c) l[c] = DericheLane(sigma[c]);
    auto pick = [&](float Lane::*f) { return V4{l[0].*f, l[1].*f, l[2].*f, l[3].*f}; };
    return {pick(&Lane::a0), pick(&Lane::a1), pick(&Lane::a2), pick(&Lane::a3),
            pick(&Lane::b1), pick(&Lane::b2), pick(&Lane::coefp), pick(&Lane::coefn)};
}

Recursive Coefficients(float sigma) {
    const float s[4] = {sigma, sigma, sigma, sigma};
    return Coefficients(s);
}

// With AlphaOnly the colour lanes pass the source through untouched (even infinities).
constexpr I4 kAlphaLane = {0, 0, 0, -1};

template <bool AlphaOnly>
inline V4 Keep(V4 filtered, V4 source) {
    if constexpr (AlphaOnly) return kAlphaLane ? filtered : source;
    return filtered;
}
// K lines of n pixels each, step floats apart, filtered side by side: their recursions are
// independent chains, so K of them keep the processor busy where one waits on its own latency. The
// forward pass writes f (fstep floats apart) and the backward pass adds it into the destination;
// both read only the line, whose end samples stand in for what lies beyond. f is the destination
// itself, or a scratch line when the destination is the source: each sample is read before its
// place is written. A line is filtered less its first sample, which is added back at the end: the
// filter's gain is 1, so this changes nothing in exact arithmetic, but with a large sigma the
// recursion amplifies rounding by about 1/alpha^2, and a flat line must stay flat. The term on the
// previous output goes last, to keep the loop's dependency chain short.
template <bool AlphaOnly, int K>
void RecursiveLines(const float* const* s, float* const* d, float* const* f, int n, long step, long fstep,
                    const Recursive& coefficients) {
    // A local copy: the stores through d could otherwise alias the coefficients and force reloads.
    const Recursive c = coefficients;
    V4 base[K], xp[K], yp[K], yb[K];
    for (int k = 0; k < K; ++k) {
        base[k] = Load(s[k]);
        xp[k] = yp[k] = yb[k] = V4{};
    }
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < K; ++k) {
            const V4 raw = Load(s[k] + i * step), x = raw - base[k];
            const V4 y = (c.a0 * x + c.a1 * xp[k] - c.b2 * yb[k]) - c.b1 * yp[k];
            Store(f[k] + i * fstep, Keep<AlphaOnly>(y, raw));
            xp[k] = x;
            yb[k] = yp[k];
            yp[k] = y;
        }
    }
    V4 xn[K], xa[K], yn[K], ya[K];
    for (int k = 0; k < K; ++k) {
        xn[k] = xa[k] = Load(s[k] + (n - 1) * step) - base[k];
        yn[k] = ya[k] = c.coefn * xn[k];
    }
    for (int i = n - 1; i >= 0; --i) {
        for (int k = 0; k < K; ++k) {
            const V4 y = (c.a2 * xn[k] + c.a3 * xa[k] - c.b2 * ya[k]) - c.b1 * yn[k];
            const V4 forward = Load(f[k] + i * fstep), next = Load(s[k] + i * step) - base[k];
            Store(d[k] + i * step, Keep<AlphaOnly>((forward + y) + base[k], forward));
            xa[k] = xn[k];
            xn[k] = next;
            ya[k] = yn[k];
            yn[k] = y;
        }
    }
}

// A thread's scratch floats for in-place filtering, kept for its next pass.
float* Scratch(size_t floats) {
    thread_local std::vector<float> scratch;
    if (scratch.size() < floats) scratch.resize(floats);
    return scratch.data();
}

// Rows a thread filters side by side.
constexpr int kRowsAtOnce = 4;

template <bool AlphaOnly>
void RecursiveX(const KernelRegion& region, const Recursive& c) {
    const KernelRegion r = Inside(region, region.source);
    if (!r.IsValid()) return;
    const bool inPlace = r.source == r.destination;
    const int n = r.Width();
    Imaging::ParallelChunks(r.y0, r.y1, kRowsAtOnce, [&](int yBegin, int yEnd) {
        float* scratch = inPlace ? Scratch(4 * static_cast<size_t>(kRowsAtOnce) * static_cast<size_t>(n)) : nullptr;
        const float* s[kRowsAtOnce];
        float *d[kRowsAtOnce], *f[kRowsAtOnce];
        const auto lines = [&](int y, int count) {
            for (int k = 0; k < count; ++k) {
                s[k] = SrcRow(r, y + k);
                d[k] = DstRow(r, y + k);
                f[k] = inPlace ? scratch + 4L * n * k : d[k];
            }
        };
        int y = yBegin;
        for (; y + kRowsAtOnce <= yEnd; y += kRowsAtOnce) {
            lines(y, kRowsAtOnce);
            RecursiveLines<AlphaOnly, kRowsAtOnce>(s, d, f, n, 4, 4, c);
        }
        for (; y < yEnd; ++y) {
            lines(y, 1);
            RecursiveLines<AlphaOnly, 1>(s, d, f, n, 4, 4, c);
        }
    }, n);
}

// Columns go in strips of kStrip pixels walked down and up together; the strip's columns are
// independent chains. Narrow enough that a strip of a 4K frame (source and scratch, 2160 rows)
// stays in a core's L2 cache between the forward and the backward walk, which then reads no memory.
constexpr int kStrip = 8;

// Rows are a frame's width apart, beyond what the hardware prefetchers follow, so the walks fetch
// the strip's rows this far ahead themselves.
constexpr int kAhead = 6;
inline void Prefetch(const float* s, const float* d) {
    __builtin_prefetch(s);
    __builtin_prefetch(s + 16);
    __builtin_prefetch(d, 1);
    __builtin_prefetch(d + 16, 1);
}

// The forward walk writes a scratch strip of w pixels a row, which stays in the cache, so the
// destination (which may be the source: the backward walk reads each sample before its place is
// written) is walked once. On small pages, as a host's frame may lie on, every row of a walk is a
// miss in the translation caches.
template <bool AlphaOnly>
void RecursiveStrip(const KernelRegion& r, int x, int w, float* scratch, const Recursive& coefficients) {
    const Recursive c = coefficients;
    const auto forwardRow = [&](int y) { return scratch + 4L * kStrip * (y - r.y0); };
    V4 base[kStrip], xp[kStrip], yp[kStrip], yb[kStrip];
    {
        const float* s = ImageRow(*r.source, r.y0, x);
        for (int k = 0; k < w; ++k) {
            base[k] = Load(s + 4 * k);
            xp[k] = yp[k] = yb[k] = V4{};
        }
    }
    for (int y = r.y0; y < r.y1; ++y) {
        const float* s = ImageRow(*r.source, y, x);
        float* f = forwardRow(y);
        if (y + kAhead < r.y1) Prefetch(ImageRow(*r.source, y + kAhead, x), forwardRow(y + kAhead));
        for (int k = 0; k < w; ++k) {
            const V4 raw = Load(s + 4 * k), in = raw - base[k];
            const V4 out = (c.a0 * in + c.a1 * xp[k] - c.b2 * yb[k]) - c.b1 * yp[k];
            Store(f + 4 * k, Keep<AlphaOnly>(out, raw));
            xp[k] = in;
            yb[k] = yp[k];
            yp[k] = out;
        }
    }
    V4 xn[kStrip], xa[kStrip], yn[kStrip], ya[kStrip];
    {
        const float* s = ImageRow(*r.source, r.y1 - 1, x);
        for (int k = 0; k < w; ++k) {
            xn[k] = xa[k] = Load(s + 4 * k) - base[k];
            yn[k] = ya[k] = c.coefn * xn[k];
        }
    }
    for (int y = r.y1 - 1; y >= r.y0; --y) {
        const float* s = ImageRow(*r.source, y, x);
        const float* f = forwardRow(y);
        float* d = ImageRow(*r.destination, y, x);
        if (y - kAhead >= r.y0) Prefetch(ImageRow(*r.source, y - kAhead, x), ImageRow(*r.destination, y - kAhead, x));
        for (int k = 0; k < w; ++k) {
            const V4 out = (c.a2 * xn[k] + c.a3 * xa[k] - c.b2 * ya[k]) - c.b1 * yn[k];
            const V4 forward = Load(f + 4 * k), next = Load(s + 4 * k) - base[k];
            Store(d + 4 * k, Keep<AlphaOnly>((forward + out) + base[k], forward));
            xa[k] = xn[k];
            xn[k] = next;
            ya[k] = yn[k];
            yn[k] = out;
        }
    }
}

template <bool AlphaOnly>
void RecursiveY(const KernelRegion& region, const Recursive& c) {
    const KernelRegion r = Inside(region, region.source);
    if (!r.IsValid()) return;
    const int strips = (r.Width() + kStrip - 1) / kStrip;
    Imaging::ParallelChunks(0, strips, 1, [&](int begin, int end) {
        float* scratch = Scratch(4 * static_cast<size_t>(kStrip) * static_cast<size_t>(r.Height()));
        for (int i = begin; i < end; ++i) {
            const int x = r.x0 + i * kStrip;
            RecursiveStrip<AlphaOnly>(r, x, std::min(kStrip, r.x1 - x), scratch, c);
        }
    });
}

// ---- Short binomial filters ------------------------------------------------------------------
// Weights centre first; they read up to R pixels beyond the rectangle, clamped to the image.
template <int R>
struct Binomial;
template <>
struct Binomial<1> {
    static constexpr float w[2] = {1.0f / 2, 1.0f / 4};
};
template <>
struct Binomial<2> {
    static constexpr float w[3] = {6.0f / 16, 4.0f / 16, 1.0f / 16};
};
template <>
struct Binomial<3> {
    static constexpr float w[4] = {20.0f / 64, 15.0f / 64, 6.0f / 64, 1.0f / 64};
};

template <int R, class At>
inline V4 BinomialAt(At&& at) {
    V4 acc = Binomial<R>::w[0] * at(0);
    for (int k = 1; k <= R; ++k) acc += Binomial<R>::w[k] * (at(-k) + at(k));
    return acc;
}

template <int R>
void BinomialX(const KernelRegion& region) {
    const KernelRegion r = Inside(region, region.source);
    const int last = r.source->width - 1;
    // Columns whose taps all lie inside the image need no clamping.
    const int inBegin = std::clamp(R, r.x0, r.x1), inEnd = std::clamp(last - R + 1, inBegin, r.x1);
    ForRows(r, [&](int y) {
        const float* s = ImageRow(*r.source, y, 0);
        float* d = ImageRow(*r.destination, y, 0);
        auto clamped = [&](int x) {
            Store(d + 4 * x, BinomialAt<R>([&](int k) { return Load(s + 4 * std::clamp(x + k, 0, last)); }));
        };
        for (int x = r.x0; x < inBegin; ++x) clamped(x);
        for (int x = inBegin; x < inEnd; ++x) Store(d + 4 * x, BinomialAt<R>([&](int k) { return Load(s + 4 * (x + k)); }));
        for (int x = inEnd; x < r.x1; ++x) clamped(x);
    });
}

// kBinomialRows output rows per step from the source rows they share, each loaded once; each thread
// walks its rows in column strips narrow enough that those rows stay in the first-level cache from
// one step to the next. Every pixel gets the same sum as a column-by-column walk would give it.
constexpr int kBinomialStrip = 256;
constexpr int kBinomialRows = 4;

template <int R>
void BinomialY(const KernelRegion& region) {
    const KernelRegion r = Inside(region, region.source);
    if (!r.IsValid()) return;
    const int last = r.source->height - 1;
    constexpr int kTaps = 2 * R + kBinomialRows;
    Imaging::ParallelRows(r.y0, r.y1, [&](int yBegin, int yEnd) {
        for (int x0 = r.x0; x0 < r.x1; x0 += kBinomialStrip) {
            const int n = std::min(kBinomialStrip, r.x1 - x0);
            for (int y = yBegin; y < yEnd; y += kBinomialRows) {
                const float* rows[kTaps];
                for (int k = 0; k < kTaps; ++k) rows[k] = ImageRow(*r.source, std::clamp(y - R + k, 0, last), x0);
                if (y + kBinomialRows > yEnd) {
                    // The last rows of the thread's share, one at a time.
                    for (int m = 0; y + m < yEnd; ++m) {
                        float* d = ImageRow(*r.destination, y + m, x0);
                        for (int i = 0; i < n; ++i)
                            Store(d + 4 * i, BinomialAt<R>([&](int k) { return Load(rows[R + m + k] + 4 * i); }));
                    }
                    break;
                }
                float* d[kBinomialRows];
                for (int m = 0; m < kBinomialRows; ++m) d[m] = ImageRow(*r.destination, y + m, x0);
                for (int i = 0; i < n; ++i) {
                    V4 v[kTaps];
                    for (int k = 0; k < kTaps; ++k) v[k] = Load(rows[k] + 4 * i);
                    for (int m = 0; m < kBinomialRows; ++m) Store(d[m] + 4 * i, BinomialAt<R>([&](int k) { return v[R + m + k]; }));
                }
            }
        }
    });
}

}  // namespace

void RecursiveGaussianX(const KernelRegion& r, double sigma) {
    if (!r.IsValid()) return;
    if (sigma < 1.0) return BinomialX<1>(r);
    if (sigma < 2.0) return BinomialX<2>(r);
    if (sigma < 3.0) return BinomialX<3>(r);
    RecursiveX<false>(r, Coefficients(static_cast<float>(std::fmax(sigma - 2.0, 1.0))));
}

void RecursiveGaussianY(const KernelRegion& r, double sigma) {
    if (!r.IsValid()) return;
    if (sigma < 1.0) return BinomialY<1>(r);
    if (sigma < 2.0) return BinomialY<2>(r);
    if (sigma < 3.0) return BinomialY<3>(r);
    RecursiveY<false>(r, Coefficients(static_cast<float>(std::fmax(sigma - 2.0, 1.0))));
}

namespace {
Recursive ClampedCoefficients(const float sigma[4]) {
    const float s[4] = {std::fmax(sigma[0], 0.1f), std::fmax(sigma[1], 0.1f), std::fmax(sigma[2], 0.1f),
                        std::fmax(sigma[3], 0.1f)};
    return Coefficients(s);
}
}  // namespace

void BlurVecX(const KernelRegion& r, const float sigma[4]) { RecursiveX<false>(r, ClampedCoefficients(sigma)); }
void BlurVecY(const KernelRegion& r, const float sigma[4]) { RecursiveY<false>(r, ClampedCoefficients(sigma)); }
void BlurAlphaX(const KernelRegion& r, float sigma) { RecursiveX<true>(r, Coefficients(std::fmax(sigma, 0.1f))); }
void BlurAlphaY(const KernelRegion& r, float sigma) { RecursiveY<true>(r, Coefficients(std::fmax(sigma, 0.1f))); }

// ---- Halving -----------------------------------------------------------------------------------
// Both filters sit half a source pixel after 2i; indices beyond the source repeat its edge.
void DownsampleX(const KernelRegion& region, int /*factor*/, int taps) {
    const KernelRegion r = Inside(region);
    const int last = r.source ? r.source->width - 1 : 0;
    const bool four = taps == 4;
    ForRows(r, [&](int y) {
        const float* s = ImageRow(*r.source, y, 0);
        float* d = DstRow(r, y);
        auto at = [&](int j) { return Load(s + 4 * std::clamp(j, 0, last)); };
        for (int i = r.x0; i < r.x1; ++i) {
            const int j = 2 * i;
            const V4 v = four ? 0.125f * at(j - 1) + 0.375f * at(j) + 0.375f * at(j + 1) + 0.125f * at(j + 2)
                              : 0.5f * (at(j) + at(j + 1));
            Store(d + 4 * (i - r.x0), v);
        }
    });
}

// Row by row: destination row i reads whole source rows around 2i.
void DownsampleY(const KernelRegion& region, int /*factor*/, int taps) {
    const KernelRegion r = Inside(region);
    const int last = r.source ? r.source->height - 1 : 0;
    ForRows(r, [&](int i) {
        auto row = [&](int j) { return ImageRow(*r.source, std::clamp(j, 0, last), r.x0); };
        float* d = DstRow(r, i);
        const int n = r.Width();
        const int j = 2 * i;
        if (taps == 4) {
            const float *a = row(j - 1), *b = row(j), *c = row(j + 1), *e = row(j + 2);
            for (int k = 0; k < n; ++k)
                Store(d + 4 * k, 0.125f * Load(a + 4 * k) + 0.375f * Load(b + 4 * k) + 0.375f * Load(c + 4 * k) +
                                     0.125f * Load(e + 4 * k));
        } else {
            const float *a = row(j), *b = row(j + 1);
            for (int k = 0; k < n; ++k) Store(d + 4 * k, 0.5f * (Load(a + 4 * k) + Load(b + 4 * k)));
        }
    });
}

}  // namespace CpuRender
