/*
 * Compares the minimum filter for four-channel float images, with replicated borders, against a
 * brute-force version. It also checks that the thread count does not change the output and that
 * bad sizes and anchors are refused without writing. Each run first asks FilterMinBufferSize for
 * the scratch size, then passes a buffer of that many bytes to FilterMinBorderReplicateC4.
 */
#include "platform/imaging/FilterMin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/imaging/ParallelRows.h"
#include "tests/support/FloatImages.h"

namespace {

// Brute force: every mask position clamped into the area.
std::vector<float> Reference(const std::vector<float>& src, int w, int h, int m, int anchor) {
    std::vector<float> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                float v = src[(static_cast<size_t>(y) * w + x) * 4 + c];
                for (int j = 0; j < m; ++j)
                    for (int i = 0; i < m; ++i) {
                        // Clamping repeats the edge. With x = 0, anchor 1 and m = 3, i = 0 gives
                        // sx = clamp(-1) = 0, so the edge pixel is counted twice.
                        const int sx = std::clamp(x - anchor + i, 0, w - 1), sy = std::clamp(y - anchor + j, 0, h - 1);
                        v = std::min(v, src[(static_cast<size_t>(sy) * w + sx) * 4 + c]);
                    }
                out[(static_cast<size_t>(y) * w + x) * 4 + c] = v;
            }
    return out;
}

std::vector<float> RunFilter(const std::vector<float>& src, int w, int h, int m, int anchor) {
    int bytes = 0;
    EXPECT_EQ(Imaging::FilterMinBufferSize(w, h, m, &bytes), Imaging::kOk);
    std::vector<char> buffer(static_cast<size_t>(bytes));
    std::vector<float> dst(src.size(), -99.0f);
    // Both row steps are in bytes: four floats of four bytes each make w * 16.
    EXPECT_EQ(Imaging::FilterMinBorderReplicateC4(src.data(), w * 16, dst.data(), w * 16, w, h, m, anchor, buffer.data()),
              Imaging::kOk);
    return dst;
}

TEST(FilterMin, MatchesBruteForceWithReplicatedBorder) {
    struct Case {
        int w, h, m, anchor;
    };
    // Single pixels and lines, a mask wider than the area, an off-centre anchor, more rows than
    // the filter has work blocks.
    for (const Case& k : {Case{1, 1, 3, 1}, Case{1, 9, 3, 1}, Case{9, 1, 5, 2}, Case{7, 5, 1, 0}, Case{13, 11, 3, 1},
                          Case{6, 4, 9, 4}, Case{10, 7, 4, 0}, Case{10, 7, 4, 3}, Case{5, 150, 3, 1}}) {
        std::vector<float> src(static_cast<size_t>(k.w) * k.h * 4);
        for (size_t i = 0; i < src.size(); ++i) src[i] = TestImages::Noise(static_cast<int>(i), k.w, k.m);
        EXPECT_EQ(RunFilter(src, k.w, k.h, k.m, k.anchor), Reference(src, k.w, k.h, k.m, k.anchor))
            << k.w << "x" << k.h << " mask " << k.m << " anchor " << k.anchor;
    }
}

TEST(FilterMin, SameResultOnOneAndManyThreads) {
    const int w = 31, h = 97;
    std::vector<float> src(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < src.size(); ++i) src[i] = TestImages::Noise(static_cast<int>(i), 3, 3);
    std::vector<float> one, many;
    {
        TestImages::ThreadCountScope t(1);
        one = RunFilter(src, w, h, 5, 2);
    }
    {
        TestImages::ThreadCountScope t(8);
        many = RunFilter(src, w, h, 5, 2);
    }
    // The results must be exactly equal, not just close, between one thread and eight.
    EXPECT_EQ(one, many);
}

TEST(FilterMin, RefusesBadArgumentsAndWritesNothing) {
    int bytes = -1;
    EXPECT_EQ(Imaging::FilterMinBufferSize(0, 4, 3, &bytes), Imaging::kSizeError);
    EXPECT_EQ(Imaging::FilterMinBufferSize(4, 4, 0, &bytes), Imaging::kSizeError);
    // A refused size query leaves the output count untouched.
    EXPECT_EQ(bytes, -1);
    std::vector<float> src(16 * 4, 1.0f), dst(16 * 4, 7.0f);
    std::vector<char> buffer(4096);
    // An anchor of 3 lies outside a three-wide mask, which is refused, while anchor 3 with mask 4
    // is among the accepted cases above.
    EXPECT_EQ(Imaging::FilterMinBorderReplicateC4(src.data(), 64, dst.data(), 64, 4, 4, 3, 3, buffer.data()),
              Imaging::kAnchorError);
    EXPECT_EQ(Imaging::FilterMinBorderReplicateC4(src.data(), 64, dst.data(), 64, -1, 4, 3, 1, buffer.data()),
              Imaging::kSizeError);
    // dst still holding 7 everywhere shows that neither refused call wrote a pixel.
    EXPECT_EQ(dst, std::vector<float>(16 * 4, 7.0f));
}

}  // namespace
