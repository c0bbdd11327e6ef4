#include "core/imaging/BasisTable.h"

#include <gtest/gtest.h>

namespace {

// The phases 0, 1/4, 1/2 and 3/4 carry the weights the card's B-spline enlargement writes into its
// programs; every phase's four weights add up to 1.
TEST(BasisTable, UniformCubicBSplineWeights) {
    BasisTable table;
    EXPECT_TRUE(table.Empty());
    ASSERT_TRUE(table.Build(4096));
    ASSERT_EQ(table.Size(), 4096);
    const float rows[4][4] = {{0.166667f, 0.666666f, 0.166667f, 0.0f},
                              {0.070312f, 0.61198f, 0.315104f, 0.002604f},
                              {0.020833f, 0.479167f, 0.479167f, 0.020833f},
                              {0.002604f, 0.315104f, 0.61198f, 0.070312f}};
    for (int q = 0; q < 4; ++q)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(table.Weights(q * 1024)[k], rows[q][k], 2e-6) << q << ", " << k;
    for (int i = 0; i < 4096; i += 41) {
        const float* w = table.Weights(i);
        EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-6f) << i;
    }
    EXPECT_FALSE(table.Build(0));
    EXPECT_EQ(table.Size(), 4096) << "a refused size keeps the table";
}

}  // namespace
