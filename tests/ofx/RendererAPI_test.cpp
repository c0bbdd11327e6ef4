/*
 * Checks the binding that loads the rendering engine at run time, using fake engine libraries
 * built with some exports left out. Each test builds a RendererAPI over its own candidate paths,
 * then StateOf zeroes the fake's call counters, so later checks see only calls made through the
 * binding. The tests cover an unloadable library, a missing required export, re-initialization
 * after Exit, and which modal export is used.
 */
#include "ofx/RendererAPI.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "FakeEngine.h"

namespace {

// Opening a path already loaded in this process yields that same copy, so these counters are the
// ones the binding's calls update; null when the library or its FakeEngine export is missing.
FakeEngineState* StateOf(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);  // the copy the binding loaded
    if (!library) return nullptr;
    auto fn = reinterpret_cast<FakeEngineFn>(dlsym(library, "FakeEngine"));
    if (!fn) return nullptr;
    *fn() = FakeEngineState{};
    return fn();
}

}  // namespace

TEST(RendererAPI, MissingLibraryDegradesEveryCall) {
    RendererAPI api({"/nonexistent/RadivaroRenderer_x64.so", "RadivaroRenderer_x64_nonexistent.so"});
    EXPECT_EQ(api.Init(3), RendererAPI::kCannotLoad);
    EXPECT_FALSE(api.IsLoaded());
    BufferDesc frame;
    EXPECT_EQ(api.RenderFrame(&frame, &frame, nullptr, 0, 0, 0), -1);
    EXPECT_EQ(api.DoModalUI(&frame, nullptr, 0, 2), 0);
    EXPECT_EQ(api.GetSessionDataSize(), 0);
    EXPECT_EQ(api.GetSessionData(nullptr, 0), 0);
    api.Exit();
}

TEST(RendererAPI, FirstCandidateThatOpensWinsAndInitRunsAgainAfterExit) {
    RendererAPI api({"/nonexistent/RadivaroRenderer_x64.so", FAKE_ENGINE_FULL});
    FakeEngineState* state = StateOf(FAKE_ENGINE_FULL);
    ASSERT_NE(state, nullptr);
    const int initsBefore = state->initCalls;
    EXPECT_EQ(api.Init(3), 0);
    EXPECT_TRUE(api.IsLoaded());
    EXPECT_TRUE(api.HasDoModalUI2());
    EXPECT_EQ(state->lastInitFlags, 3);
    api.Exit();
    // After Exit, Init reaches the engine again.
    EXPECT_EQ(api.Init(3), 0);
    EXPECT_EQ(state->initCalls, initsBefore + 2);

    BufferDesc frame;
    state->modalResult = 1;
    // With DoModalUI2 exported, the modal call goes through it and passes the flags on.
    EXPECT_EQ(api.DoModalUI(&frame, nullptr, 0, 2), 1);
    EXPECT_EQ(state->modalFlags, 2);
    EXPECT_EQ(state->modal2Calls, 1);
}

TEST(RendererAPI, WithoutDoModalUI2TheModalCallFallsBack) {
    RendererAPI api({FAKE_ENGINE_NO_MODAL2});
    FakeEngineState* state = StateOf(FAKE_ENGINE_NO_MODAL2);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(api.Load(), RendererAPI::kLoaded);
    EXPECT_FALSE(api.HasDoModalUI2());
    BufferDesc frame;
    state->modalResult = 1;
    EXPECT_EQ(api.DoModalUI(&frame, nullptr, 0, 2), 1);
    EXPECT_EQ(state->modalCalls, 1);
}

TEST(RendererAPI, AMissingRequiredExportMeansNoEngineCallAtAll) {
    RendererAPI api({FAKE_ENGINE_NO_MASK});
    FakeEngineState* state = StateOf(FAKE_ENGINE_NO_MASK);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(api.Init(3), RendererAPI::kMissingExport);
    EXPECT_FALSE(api.IsLoaded());
    BufferDesc frame;
    EXPECT_EQ(api.RenderFrame(&frame, &frame, nullptr, 0, 0, 0), -1);
    EXPECT_EQ(api.DoModalUI(&frame, nullptr, 0, 2), 0);
    api.Exit();
    // When a required export is missing, not even Exit reaches the engine.
    EXPECT_EQ(state->initCalls + state->renderCalls + state->modalCalls + state->modal2Calls + state->exitCalls, 0);
}

TEST(RendererAPI, DefaultCandidatesLookBesideThePluginFirstByFullPath) {
    const auto candidates = RendererAPI::DefaultCandidates();
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].front(), '/');
    EXPECT_NE(candidates[0].find("/RadivaroRenderer_x64.so"), std::string::npos);
    EXPECT_EQ(candidates[1], "RadivaroRenderer_x64.so");
}
