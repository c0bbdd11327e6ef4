/*
 * Checks the frame shared by the kernels: clipping a region to its buffers and when it counts as
 * valid, allocation of padded, aligned rows, splitting a row range across threads, and choosing
 * the CPU level. The thread count and the CPU level override are process-wide, so the tests that
 * change them set them back at the end.
 */
#include "CpuRender/KernelFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/imaging/CpuFeatures.h"
#include "platform/imaging/ParallelRows.h"

namespace {

TEST(KernelRegion, ClipToBuffers) {
    FloatBufferRGBA src, dst, empty;
    ASSERT_TRUE(src.AllocatePixels(100, 50, false));
    ASSERT_TRUE(dst.AllocatePixels(80, 60, false));
    KernelRegion r;
    r.source = &src;
    r.destination = &dst;
    r.ClipToBuffers();
    // The region becomes the overlap of both buffers: the destination's width 80 and the source's
    // height 50.
    EXPECT_EQ((std::vector<int>{r.x0, r.y0, r.x1, r.y1}), (std::vector<int>{0, 0, 80, 50}));
    r.destination = &empty;
    r.ClipToBuffers();
    EXPECT_EQ((std::vector<int>{r.x0, r.y0, r.x1, r.y1}), (std::vector<int>{0, 0, 0, 0}));
    r.destination = nullptr;
    r.ClipToBuffers();
    // With no destination the clip follows the source alone, but the region is then not valid.
    EXPECT_EQ((std::vector<int>{r.x0, r.y0, r.x1, r.y1}), (std::vector<int>{0, 0, 100, 50}));
    EXPECT_FALSE(r.IsValid()) << "no destination";
    r.destination = &dst;
    r.x1 = r.x0;
    EXPECT_FALSE(r.IsValid());
    r.Clear();
    EXPECT_EQ(r.source, nullptr);
}

TEST(FloatBufferRGBA_IPP, PaddedAlignedRows) {
    FloatBufferRGBA_IPP img;
    ASSERT_TRUE(img.AllocatePixels(3, 2, false));
    // 3 pixels of 16 bytes are 48 bytes, padded to 64. Pixel storage starts on a 32-byte boundary.
    EXPECT_EQ(img.rowBytes, 64);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(img.pixels) % 32, 0u);
    img.Row(1)[2].b = 7.0f;
    FloatPixelRGBA* before = img.pixels;
    // Asking again for the same size with true keeps both the block and its pixels.
    ASSERT_TRUE(img.AllocatePixels(3, 2, true));
    EXPECT_EQ(img.pixels, before);
    EXPECT_EQ(img.Row(1)[2].b, 7.0f);
    ASSERT_TRUE(img.AllocatePixels(2, 2, false));
    EXPECT_EQ(img.rowBytes, 32);
    // A zero or negative width or height fails.
    EXPECT_FALSE(img.AllocatePixels(0, 2, false));
    EXPECT_FALSE(img.AllocatePixels(2, -2, false));
}

TEST(ParallelRows, CoversEveryRowOnceWhateverTheThreadCount) {
    for (int threads : {1, 3, 8}) {
        Imaging::SetThreadCount(threads);
        EXPECT_EQ(GetOmpNumThreads(), threads);
        for (int rows : {0, 1, 5, 37, 1000}) {
            // Atomic counters, because chunks may run at the same time. The range starts at row
            // 10, so rows 0 to 9 must never be touched.
            std::vector<std::atomic<int>> hits(static_cast<size_t>(rows) + 10);
            Imaging::ParallelRows(10, 10 + rows, [&](int b, int e) {
                for (int y = b; y < e; ++y) hits[static_cast<size_t>(y)]++;
            });
            for (int y = 0; y < rows + 10; ++y) EXPECT_EQ(hits[static_cast<size_t>(y)], y >= 10 ? 1 : 0);
        }
    }
    // Setting 0 here stops later tests from inheriting 8 threads.
    Imaging::SetThreadCount(0);
}

TEST(CpuKernels, LevelFollowsTheOverride) {
    Imaging::SetCpuLevelOverride(1);
    EXPECT_EQ(CpuKernels().cpuLevel, 1);
    // -1 drops the override, so the level comes from the processor.
    Imaging::SetCpuLevelOverride(-1);
    EXPECT_GE(CpuKernels().cpuLevel, 1) << "every x86-64 processor has SSE2";
}

}  // namespace
