// Host threads rendering at once: each frame is rendered with the look it came with.
#include <gtest/gtest.h>

#include <thread>

#include "engine/RenderEngine.h"
#include "tests/engine/EngineTestLook.h"

using namespace EngineTest;

TEST(RenderFrameThreads, EachFrameGetsItsOwnLookWhileThreadsRenderAtOnce) {
    RenderEngine engine;
    Pipeline& pipeline = Pipeline::Instance();
    constexpr int kThreads = 4, kFramesEach = 6;

    std::vector<std::vector<uint8_t>> looks;
    std::vector<std::vector<uint8_t>> expected;
    Frame src(kFormatRGBA16);
    src.FillRamp();
    const BufferDesc s = src.Desc();
    for (int t = 0; t < kThreads; ++t) {
        BuildLook(pipeline, 0.05 * t, 0.3 * t - 0.4, 0.6 + 0.1 * t);
        looks.push_back(SaveLook());
        Frame dst(kFormatRGBA16, 0);
        const BufferDesc d = dst.Desc();
        ASSERT_EQ(engine.RenderFrame(&s, &d, looks[t].data(), static_cast<int>(looks[t].size()), 0x531, 7), 0);
        expected.push_back(dst.bytes);
    }
    for (int t = 1; t < kThreads; ++t) ASSERT_NE(expected[t], expected[0]) << "the looks must differ";

    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kFramesEach; ++i) {
                Frame dst(kFormatRGBA16, 0);
                const BufferDesc d = dst.Desc();
                const int result =
                    engine.RenderFrame(&s, &d, looks[t].data(), static_cast<int>(looks[t].size()), 0x531, 7);
                if (result != 0 || dst.bytes != expected[t]) ++wrong[t];
            }
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}
