/*
 * Checks the four-lane Pow4, Exp4 and Log4 against the scalar C library to within two units in the
 * last place, and checks Pow4 on zero, negative and zero-exponent inputs.
 */
#include "platform/imaging/VecMathLibm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

float Lane(__m128 v, int i) {
    float f[4];
    std::memcpy(f, &v, sizeof f);
    return f[i];
}

// Distance in units in the last place between two finite floats of one sign.
int Ulps(float a, float b) {
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // Positive finite floats sort in the same order as their bits read as integers, so the
    // difference counts the floats between them.
    return std::abs(ia - ib);
}

TEST(VecMathLibm, LanesAgreeWithTheScalarFunctions) {
    int worst = 0;
    for (float base = 1e-6f; base < 1000.0f; base *= 1.37f)
        for (float e : {0.1f, 0.4545f, 1.0f, 2.2f, 3.7f}) {
            // _mm_set_ps takes lanes from highest to lowest, so lane 3 holds base, lane 0 holds
            // base * 2 and lane 1 holds 1.
            const __m128 p = Imaging::Pow4(_mm_set_ps(base, base * 0.5f, 1.0f, base * 2.0f), _mm_set1_ps(e));
            worst = std::max(worst, Ulps(Lane(p, 3), std::pow(base, e)));
            worst = std::max(worst, Ulps(Lane(p, 0), std::pow(base * 2.0f, e)));
            EXPECT_EQ(Lane(p, 1), 1.0f);
        }
    EXPECT_LE(worst, 2);
    // Lanes 3 to 0 hold 0^2, 0^0, (-2)^0.5 and 5^0.
    const __m128 special = Imaging::Pow4(_mm_set_ps(0.0f, 0.0f, -2.0f, 5.0f), _mm_set_ps(2.0f, 0.0f, 0.5f, 0.0f));
    EXPECT_EQ(Lane(special, 3), 0.0f);
    EXPECT_EQ(Lane(special, 2), 1.0f);
    EXPECT_TRUE(std::isnan(Lane(special, 1)));
    EXPECT_EQ(Lane(special, 0), 1.0f);
    EXPECT_LE(Ulps(Lane(Imaging::Exp4(_mm_set1_ps(1.5f)), 0), std::exp(1.5f)), 2);
    EXPECT_LE(Ulps(Lane(Imaging::Log4(_mm_set1_ps(7.25f)), 0), std::log(7.25f)), 2);
}

}  // namespace
