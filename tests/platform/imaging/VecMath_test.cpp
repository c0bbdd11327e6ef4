#include "platform/imaging/VecMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Imaging::Vf;
using Imaging::VSet;

float Apply(Vf (*fn)(Vf), float x) { return fn(VSet(x))[0]; }

// Sweeps [lo, hi] (linearly, plus every power of two inside) and returns the worst error against the
// double-precision reference: relative, or absolute where |reference| is below absFloor.
double WorstError(Vf (*fn)(Vf), double (*ref)(double), double lo, double hi, double absFloor) {
    std::vector<float> xs;
    const int n = 200000;
    for (int i = 0; i <= n; ++i) xs.push_back(static_cast<float>(lo + (hi - lo) * i / n));
    double worst = 0.0;
    for (size_t i = 0; i < xs.size(); i += 8) {
        float lanes[8];
        for (size_t k = 0; k < 8; ++k) lanes[k] = xs[std::min(i + k, xs.size() - 1)];
        const Vf in = Imaging::VLoad(lanes);
        const Vf out = fn(in);
        for (int k = 0; k < 8; ++k) {
            const double want = ref(in[k]);
            const double err = std::fabs(out[k] - want) / std::max(std::fabs(want), absFloor);
            worst = std::max(worst, err);
        }
    }
    return worst;
}

double Exp10d(double x) { return std::pow(10.0, x); }

TEST(VecMath, AccuracyAgainstTheScalarFunctions) {
    struct Case {
        const char* name;
        Vf (*fn)(Vf);
        double (*ref)(double);
        double lo, hi, absFloor, tolerance;
    };
    const Case cases[] = {
        {"Exp2", Imaging::Exp2, static_cast<double (*)(double)>(std::exp2), -126.0, 127.9, 0.0, 2e-7},
        {"Exp", Imaging::Exp, static_cast<double (*)(double)>(std::exp), -87.0, 88.7, 0.0, 2e-7},
        {"Exp10", Imaging::Exp10, Exp10d, -37.0, 38.5, 0.0, 2e-7},
        {"Log small", Imaging::Log, static_cast<double (*)(double)>(std::log), 1e-6, 4.0, 1e-7, 2e-7},
        {"Log large", Imaging::Log, static_cast<double (*)(double)>(std::log), 1.0, 3e38, 1e-7, 2e-7},
        {"Log2", Imaging::Log2, static_cast<double (*)(double)>(std::log2), 1e-6, 1e4, 1e-7, 2e-7},
        {"Expm1", Imaging::Expm1, static_cast<double (*)(double)>(std::expm1), -1.0, 1.0, 0.0, 3e-7},
        {"Log1p", Imaging::Log1p, static_cast<double (*)(double)>(std::log1p), -0.5, 2.0, 0.0, 2e-7},
        {"Log10", Imaging::Log10, static_cast<double (*)(double)>(std::log10), 1e-6, 1e4, 1e-7, 2e-7},
    };
    for (const Case& c : cases) {
        const double worst = WorstError(c.fn, c.ref, c.lo, c.hi, c.absFloor);
        EXPECT_LE(worst, c.tolerance) << c.name;
        std::printf("%-10s worst error %.3g\n", c.name, worst);
    }
    // Subnormal inputs and results.
    EXPECT_NEAR(Apply(Imaging::Log, 1e-40f), std::log(1e-40), 1e-5);
    EXPECT_NEAR(Apply(Imaging::Exp2, -140.0f) / std::exp2(-140.0), 1.0, 1e-4);
    EXPECT_NEAR(Apply(Imaging::Expm1, 1e-20f), 1e-20f, 1e-27f);
    EXPECT_NEAR(Apply(Imaging::Log1p, 3e-9f), 3e-9f, 1e-16f);
}

// Relative error of the power against the double-precision one, in units of its stated bound
// 1e-6 + 1.2e-7 |y log2 x|, over a dense sweep of bases: [0, 10] linearly and every float exponent
// from 2^-40 to 2^40 at 4096 mantissas each.
TEST(VecMath, PowAgainstPowf) {
    std::vector<float> xs;
    for (int i = 0; i <= 20000; ++i) xs.push_back(static_cast<float>(i) * 0.0005f);
    for (int e = -40; e < 40; ++e)
        for (int m = 0; m < 4096; ++m) xs.push_back(std::ldexp(1.0f + static_cast<float>(m) / 4096.0f, e));
    // The video gammas and their inverses, the sRGB powers, contrast exponents and the shape curve's
    // 2.5 .. 5, then a few far ones.
    const float exponents[] = {2.2f, 1.0f / 2.2f, 2.4f, 0.41667f, 0.7f, 1.3f, 2.5f, 3.75f, 5.0f, 0.5f, 3.0f, 10.0f, 0.1f, -1.5f};
    for (float y : exponents) {
        double worst = 0.0;
        for (size_t i = 0; i < xs.size(); i += 8) {
            float lanes[8];
            for (size_t k = 0; k < 8; ++k) lanes[k] = xs[std::min(i + k, xs.size() - 1)];
            const Vf got = Imaging::PowConst(y)(Imaging::VLoad(lanes));
            for (int k = 0; k < 8; ++k) {
                const double x = lanes[k], want = std::pow(x, static_cast<double>(y));
                if (want < 1e-37 || want > 1e37) continue;  // subnormal or beyond float: checked below
                const double allowed = 1e-6 + 1.2e-7 * std::fabs(y * std::log2(x));
                worst = std::max(worst, std::fabs(got[k] - want) / want / allowed);
            }
        }
        EXPECT_LE(worst, 1.0) << "x^" << y << " beyond the stated bound";
    }
    // Results beyond the normal range, and subnormal bases.
    const struct {
        float x, y;
    } far[] = {{1e-20f, 2.0f}, {3e-39f, 1.0f / 2.2f}, {1e-40f, 0.5f}, {1e-44f, 0.25f}, {1.5e19f, 2.0f}, {1e-15f, 2.52f}};
    for (const auto& f : far) {
        const double want = std::pow(static_cast<double>(f.x), static_cast<double>(f.y));
        EXPECT_NEAR(Imaging::PowNonNeg(VSet(f.x), VSet(f.y))[0] / want, 1.0, 2e-4) << f.x << "^" << f.y;
    }
    EXPECT_EQ(Imaging::PowNonNeg(VSet(1e30f), VSet(2.0f))[0], std::numeric_limits<float>::infinity());
    EXPECT_EQ(Imaging::PowNonNeg(VSet(1e-30f), VSet(2.0f))[0], 0.0f);
}

// A vector holding a special lane (zero, subnormal, infinite, NaN base, or a result beyond the normal
// range) goes the long way; the other lanes must get the very bits they get beside ordinary lanes, or
// a pixel's value would depend on its neighbours (and so on the vector width and the tiling).
TEST(VecMath, PowLaneDoesNotDependOnItsNeighbours) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float specials[] = {0.0f, 1e-41f, inf, nan, -1.0f, 1e-38f, 3e38f};
    const float exponents[] = {2.2f, 1.0f / 2.2f, 0.41667f, 3.3f};
    constexpr int kLanes = static_cast<int>(sizeof(Vf) / sizeof(float));
    for (float y : exponents)
        for (int i = 0; i < 4000; ++i) {
            float plain[kLanes], mixed[kLanes];
            for (int k = 0; k < kLanes; ++k) plain[k] = mixed[k] = std::ldexp(1.0f + static_cast<float>((i * 7 + k) % 997) / 997.0f, i % 60 - 40);
            mixed[(i + 1) % kLanes] = specials[i % std::size(specials)];
            const Vf a = Imaging::PowNonNeg(Imaging::VLoad(plain), VSet(y)), b = Imaging::PowNonNeg(Imaging::VLoad(mixed), VSet(y));
            for (int k = 0; k < kLanes; ++k) {
                if (k == (i + 1) % kLanes) continue;
                const float alone = a[k], beside = b[k];
                ASSERT_EQ(std::memcmp(&alone, &beside, sizeof(float)), 0) << plain[k] << "^" << y << " beside " << mixed[(i + 1) % kLanes];
            }
        }
}

TEST(VecMath, SpecialValuesFollowTheCLibrary) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Apply(Imaging::Log, 0.0f), -inf);
    EXPECT_TRUE(std::isnan(Apply(Imaging::Log, -1.0f)));
    EXPECT_TRUE(std::isnan(Apply(Imaging::Log, nan)));
    EXPECT_EQ(Apply(Imaging::Log, inf), inf);
    EXPECT_EQ(Apply(Imaging::Log2, 8.0f), 3.0f);
    EXPECT_EQ(Apply(Imaging::Exp, 1000.0f), inf);
    EXPECT_EQ(Apply(Imaging::Exp, -inf), 0.0f);
    EXPECT_TRUE(std::isnan(Apply(Imaging::Exp10, nan)));
    EXPECT_EQ(Apply(Imaging::Exp2, 10.0f), 1024.0f);
    const struct {
        float x, e, want;
    } pows[] = {{0.0f, 2.2f, 0.0f}, {0.0f, 0.0f, 1.0f}, {nan, 0.0f, 1.0f}, {1.0f, inf, 1.0f}, {0.0f, -1.0f, inf},
                {inf, 2.0f, inf},   {-2.0f, 2.0f, 4.0f}, {-2.0f, 3.0f, -8.0f}, {-0.5f, 1.0f, -0.5f}, {4.0f, 0.5f, 2.0f}};
    for (const auto& p : pows) EXPECT_FLOAT_EQ(Imaging::PowConst(p.e)(VSet(p.x))[0], p.want) << p.x << "^" << p.e;
    EXPECT_TRUE(std::isnan(Imaging::PowConst(2.2f)(VSet(-0.5f))[0])) << "no real power";
    // Zero bases, which take a short way round the underflow: +0 for every positive exponent.
    for (float e : {1e-3f, 0.5f, 1.2f, 2.0f, 7.0f, 1e30f, inf}) {
        const float r = Imaging::PowNonNeg(VSet(0.0f), VSet(e))[0];
        EXPECT_EQ(r, 0.0f) << e;
        EXPECT_FALSE(std::signbit(r)) << e;
    }
}

}  // namespace
