// Host threads rendering at once: each frame is rendered with the look it came with.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/RenderEngine.h"
#include "engine/TiledRenderContext.h"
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

// A host thread building a chain call by call while others render frames that carry their own look:
// no frame may come out with the other thread's half-built chain, and no chain call sees half a frame.
TEST(RenderFrameThreads, ChainCallsOnAnotherThreadNeverReachAFrameThatCarriesItsLook) {
    RenderEngine engine;
    Pipeline& pipeline = Pipeline::Instance();
    Frame src(kFormatRGBA16);
    src.FillRamp();
    const BufferDesc s = src.Desc();
    BuildLook(pipeline, 0.2, -0.6, 0.9);
    const std::vector<uint8_t> look = SaveLook();
    Frame reference(kFormatRGBA16, 0);
    const BufferDesc r = reference.Desc();
    ASSERT_EQ(engine.RenderFrame(&s, &r, look.data(), static_cast<int>(look.size()), 0x531, 3), 0);

    std::atomic<bool> stop{false};
    std::thread builder([&] {
        while (!stop.load()) {
            engine.BeginToolChain();
            engine.AddToolToChain('expo');
            engine.SetToolParameterValue(0, 0, 2.5);
            engine.AddToolToChain('cont');
            engine.SetToolParameterValue(10000, 0, 0.3);
        }
    });
    constexpr int kRenderers = 2, kFramesEach = 40;
    std::vector<int> wrong(kRenderers, 0);
    std::vector<std::thread> renderers;
    for (int t = 0; t < kRenderers; ++t)
        renderers.emplace_back([&, t] {
            for (int i = 0; i < kFramesEach; ++i) {
                Frame dst(kFormatRGBA16, 0);
                const BufferDesc d = dst.Desc();
                const int result = engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x531, 3);
                if (result != 0 || dst.bytes != reference.bytes) ++wrong[t];
            }
        });
    for (std::thread& th : renderers) th.join();
    stop = true;
    builder.join();
    for (int t = 0; t < kRenderers; ++t) EXPECT_EQ(wrong[t], 0) << "renderer " << t;
}

// A host asking what the engine can do while other threads render whole frames in tiled phases and
// release the processor renderer after frames: the answer stays the same, and no call reaches a
// renderer being made or deleted (run under ThreadSanitizer, see the README).
TEST(RenderFrameThreads, QueriesBesideTiledRendersAndReleasesSeeOneAnswer) {
    RenderEngine engine;
    Pipeline& pipeline = Pipeline::Instance();
    pipeline.ReleaseCpuContext();
    Frame src(kFormatRGBAFloat);
    src.FillRamp();
    const BufferDesc s = src.Desc();
    BuildLook(pipeline, 0.2, -0.6, 0.9);
    const std::vector<uint8_t> look = SaveLook();
    const int answer = engine.QueryRenderFrame(640, 480, look.data(), static_cast<int>(look.size()));

    std::atomic<bool> stop{false};
    std::atomic<int> differing{0}, queries{0};
    std::thread asker([&] {
        while (!stop.load()) {
            differing += engine.QueryRenderFrame(640, 480, look.data(), static_cast<int>(look.size())) != answer;
            ++queries;
        }
    });
    int failed = 0;
    for (int i = 0; i < 20; ++i) {
        Frame whole(kFormatRGBAFloat, 0), plain(kFormatRGBAFloat, 0);
        TiledRenderContext r{};
        r.fullWidth = r.tileWidth = Frame::kWidth;
        r.fullHeight = r.tileHeight = Frame::kHeight;
        r.look = look.data();
        r.lookBytes = static_cast<uint32_t>(look.size());
        r.renderFlags = 0x31;
        r.source = s;
        r.destination = whole.Desc();
        failed += engine.TiledRenderProcess(&r, 2) != 0;
        const BufferDesc d = plain.Desc();
        failed += engine.RenderFrame(&s, &d, look.data(), static_cast<int>(look.size()), 0x31 | 0x40, 3) != 0;
    }
    // Every render saw at least one query beside it on a loaded machine too.
    while (queries.load() < 20) std::this_thread::yield();
    stop = true;
    asker.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(differing.load(), 0);
}
