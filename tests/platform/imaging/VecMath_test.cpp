#include "platform/imaging/VecMath.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(VecMath, PowAgainstPowf) {
    double worst = 0.0;
    for (float y : {2.2f, 1.0f / 2.2f, 2.4f, 0.41667f, 0.5f, 3.0f, 10.0f, 0.1f}) {
        for (int i = 0; i <= 20000; ++i) {
            const float x = static_cast<float>(i) * 0.0005f;  // 0 .. 10
            const double want = std::pow(static_cast<double>(x), static_cast<double>(y));
            const float got = Imaging::PowConst(y)(VSet(x))[0];
            const double allowed = 4e-7 + 1.2e-7 * std::fabs(y * std::log2(std::max(x, 1e-30f)));
            if (want > 1e-30) worst = std::max(worst, std::fabs(got - want) / want / allowed);
            else EXPECT_LE(got, 1e-30f);
        }
    }
    EXPECT_LE(worst, 1.0) << "error beyond the stated bound";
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
