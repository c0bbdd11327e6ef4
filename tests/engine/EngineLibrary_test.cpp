// A small host: loads the engine library by path, as a plug-in does, and drives it only through
// what the library exports.
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/imaging/BufferDesc.h"
#include "platform/gl/GlContext.h"
#include "platform/ipc/SharedMemory.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using TestSupport::ScopedEnv;

namespace {

const char* const kPlainExports[] = {
    "InitRenderer",       "ExitRenderer",   "RenderFrame",         "DoModalUI",
    "DoModalUI2",         "QueryRenderFrame", "TiledRenderProcess", "LoadSessionFile",
    "LoadCurrentSession", "GetSessionDataSize", "GetSessionData",  "GetSessionIcon",
    "InterpolateSessionData", "BeginToolChain", "AddToolToChain",   "SetToolParameterValue",
    "SetTopLevelMaskParameterValue", "EnableFeature"};

const char* const kClassExports[] = {
    "_ZN7QVN_API12InitRendererEi", "_ZN7QVN_API12ExitRendererEv", "_ZN7QVN_API21IsRendererInitializedEv",
    "_ZN7QVN_API11RenderFrameEPK10BufferDescS2_PKviii", "_ZN7QVN_API9DoModalUIEPK10BufferDescPKvii",
    "_ZN7QVN_API13QueryRendererEiiPKvi", "_ZN7QVN_API18TiledRenderProcessEPvi", "_ZN7QVN_API15LoadSessionFileEPKci",
    "_ZN7QVN_API18GetSessionDataSizeEv", "_ZN7QVN_API14GetSessionDataEPvi",
    "_ZN7QVN_API14GetSessionIconEPKviP10BufferDesc", "_ZN7QVN_API22InterpolateSessionDataEPKviS1_idPv",
    "_ZN7QVN_API14BeginToolChainEv", "_ZN7QVN_API14AddToolToChainEi", "_ZN7QVN_API21SetToolParameterValueEiid",
    "_ZN7QVN_API29SetTopLevelMaskParameterValueEid", "_ZN7QVN_API13EnableFeatureEii", "_ZN7QVN_APIaSERKS_"};

using InitFn = int (*)(int);
using VoidFn = void (*)();
using IntFn = int (*)();
using RenderFn = int (*)(const BufferDesc*, const BufferDesc*, const void*, int, int, int);
using ModalFn = int (*)(const BufferDesc*, const void*, int);
using Modal2Fn = int (*)(const BufferDesc*, const void*, int, int);
using AddToolFn = int (*)(int);
using QueryFn = int (*)(int, int, const void*, int);
using TiledFn = int (*)(void*, int);

struct Library {
    void* handle = dlopen(RADIVARO_ENGINE_PATH, RTLD_NOW | RTLD_LOCAL);
    ~Library() {
        // Never unloaded, as the plug-in keeps it: the engine may keep a thread of its own.
    }
    template <class Fn>
    Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle, name));
    }
};

const Library& Engine() {
    static Library library;
    return library;
}

// The link's objects have fixed names; this run gets a namespace of its own for them, so runs side by
// side (other builds, other test cases) never meet.
class OwnObjectNames : public ::testing::Environment {
    void SetUp() override { setenv("RADIVARO_IPC_NAMESPACE", ("rz_test_" + std::to_string(getpid())).c_str(), 1); }
};
[[maybe_unused]] auto* const ownNames = ::testing::AddGlobalTestEnvironment(new OwnObjectNames);

int RenderThreads() {
    int count = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name == "RadivaroRender";
    }
    return count;
}

void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

}  // namespace

TEST(EngineLibrary, ExportsItsInterfaceAndNothingElse) {
    ASSERT_NE(Engine().handle, nullptr) << dlerror();
    for (const char* name : kPlainExports) EXPECT_NE(dlsym(Engine().handle, name), nullptr) << name;
    for (const char* name : kClassExports) EXPECT_NE(dlsym(Engine().handle, name), nullptr) << name;
    for (const char* internal : {"_ZN12RenderEngine4InitEi", "_ZN8Pipeline8InstanceEv", "_ZN8Platform14IsProcessAliveEi",
                                 "_Z16InitGLExtensionsPKc", "_Z6EnginePv"})
        EXPECT_EQ(dlsym(Engine().handle, internal), nullptr) << internal << " is visible";
    EXPECT_EQ(fs::path(RADIVARO_ENGINE_PATH).filename(), "RadivaroRenderer_x64.so");
}

TEST(EngineLibrary, WithoutAnEngineEachExportGivesItsFixedResult) {
    ASSERT_NE(Engine().handle, nullptr) << dlerror();
    BufferDesc frame;
    const char look[3] = {1, 2, 3};
    EXPECT_EQ(Engine().Get<RenderFn>("RenderFrame")(&frame, &frame, look, 3, 0, 0), -1);
    EXPECT_EQ(Engine().Get<RenderFn>(kClassExports[3])(&frame, &frame, look, 3, 0, 0), -1);
    EXPECT_EQ(Engine().Get<ModalFn>("DoModalUI")(&frame, look, 3), 0);
    EXPECT_EQ(Engine().Get<Modal2Fn>("DoModalUI2")(&frame, look, 3, 2), 0);
    EXPECT_EQ(Engine().Get<Modal2Fn>(kClassExports[4])(&frame, look, 3, 2), -1);
    EXPECT_EQ(Engine().Get<AddToolFn>("AddToolToChain")('expo'), -1);
    EXPECT_EQ(Engine().Get<QueryFn>("QueryRenderFrame")(1920, 1080, nullptr, 0), 0);
    EXPECT_EQ(Engine().Get<QueryFn>(kClassExports[5])(1920, 1080, nullptr, 0), 0);
    char record[256] = {};
    EXPECT_EQ(Engine().Get<TiledFn>("TiledRenderProcess")(record, 2), 0);
    EXPECT_EQ(Engine().Get<TiledFn>(kClassExports[6])(record, 2), 0);
    EXPECT_EQ(Engine().Get<IntFn>(kClassExports[2])(), 0);
    EXPECT_EQ(Engine().Get<IntFn>("GetSessionDataSize")(), 0);
    EXPECT_EQ(Engine().Get<IntFn>(kClassExports[8])(), 0);
    Engine().Get<VoidFn>("ExitRenderer")();
    Engine().Get<VoidFn>(kClassExports[1])();
    Engine().Get<VoidFn>("BeginToolChain")();
}

TEST(EngineLibrary, InitialisesOncePerProcessThroughBothFrontEndsAndAgainAfterExit) {
    ASSERT_NE(Engine().handle, nullptr) << dlerror();
    TestSupport::ScopedUserFolders user;
    const fs::path temp = user.Dir() / "cache/Revivazero/Temp";
    auto initPlain = Engine().Get<InitFn>("InitRenderer");
    auto exitPlain = Engine().Get<VoidFn>("ExitRenderer");
    auto initClass = Engine().Get<InitFn>(kClassExports[0]);
    auto exitClass = Engine().Get<VoidFn>(kClassExports[1]);
    auto isInitialised = Engine().Get<IntFn>(kClassExports[2]);
    auto modalPlain = Engine().Get<ModalFn>("DoModalUI");
    auto modalClass = Engine().Get<Modal2Fn>(kClassExports[4]);
    const bool display = Platform::OpenGlDisplay();
    // The host's own context stays current across the engine's calls.
    Platform::GlContextHandle host = display ? Platform::CreateGlContext() : Platform::GlContextHandle{};
    if (host) {
        ASSERT_TRUE(Platform::MakeGlContextCurrent(host));
    }

    // Mesa as itself is not a capable card: no render thread. As "ati" it is, twice over.
    for (const char* vendor : {"", "ati", "ati"}) {
        SCOPED_TRACE(std::string("RADIVARO_GL_VENDOR=") + vendor);
        ScopedEnv env("RADIVARO_GL_VENDOR", *vendor ? std::optional<std::string>(vendor) : std::nullopt);
        const int expectedThreads = *vendor && display ? 1 : 0;
        Touch(temp / "VTVodiruImageTemp0000/Tile0000");
        Touch(temp / "left by the user");

        ASSERT_EQ(initPlain(3), 0);
        EXPECT_EQ(RenderThreads(), expectedThreads);
        EXPECT_EQ(Platform::CurrentGlContext().context, host.context);
        EXPECT_FALSE(fs::exists(temp / "VTVodiruImageTemp0000")) << "initialisation empties the temporary folder";
        EXPECT_TRUE(fs::exists(temp / "left by the user"));
        EXPECT_EQ(isInitialised(), 0) << "the plain front end does not count";

        // Once per process: later calls of either front end set nothing up again.
        Touch(temp / "VTVodiruImageTemp0001/Tile0000");
        EXPECT_EQ(initPlain(3), 0);
        EXPECT_EQ(initClass(1), 0);
        EXPECT_EQ(isInitialised(), 1);
        EXPECT_EQ(RenderThreads(), expectedThreads);
        EXPECT_TRUE(fs::exists(temp / "VTVodiruImageTemp0001"));

        EXPECT_EQ(Engine().Get<QueryFn>("QueryRenderFrame")(1920, 1080, nullptr, 0) & 0x3e, 0x2e)
            << "the processor can take the frame, whole or in tiles";

        BufferDesc frame;
        EXPECT_EQ(modalPlain(&frame, nullptr, 0), 10) << "with an engine: a session that cannot be set up";
        EXPECT_EQ(modalClass(&frame, nullptr, 0, 2), 10);

        // Either front end's exit tears the process state down and stops the render thread.
        exitClass();
        EXPECT_EQ(isInitialised(), 0);
        EXPECT_EQ(RenderThreads(), 0);
        EXPECT_EQ(Platform::CurrentGlContext().context, host.context);
        exitPlain();
        EXPECT_EQ(modalPlain(&frame, nullptr, 0), 0) << "no plain engine any more";
        fs::remove_all(temp / "VTVodiruImageTemp0001");
    }
    Platform::DestroyGlContext(host);
}

TEST(EngineLibrary, FailedInitKeepsThePlainEngineDropsTheClassOneAndStillEmptiesTheTemporaryFolder) {
    ASSERT_NE(Engine().handle, nullptr) << dlerror();
    TestSupport::ScopedUserFolders user;
    const fs::path temp = user.Dir() / "cache/Revivazero/Temp";
    auto initPlain = Engine().Get<InitFn>("InitRenderer");
    auto exitPlain = Engine().Get<VoidFn>("ExitRenderer");
    auto initClass = Engine().Get<InitFn>(kClassExports[0]);
    auto isInitialised = Engine().Get<IntFn>(kClassExports[2]);
    auto modalPlain = Engine().Get<ModalFn>("DoModalUI");
    BufferDesc frame;

    // A control block too small to be the link's: the engine must refuse to map it.
    auto blocker = std::make_unique<Platform::SharedMemory>();
    ASSERT_TRUE(blocker->Create("VE5_RevideViv", 16));
    Touch(temp / "VTVodiruImageTemp0000/Tile0000");

    EXPECT_EQ(initClass(0), -1);
    EXPECT_EQ(isInitialised(), 0);
    EXPECT_FALSE(fs::exists(temp / "VTVodiruImageTemp0000"));

    EXPECT_EQ(initPlain(2), -1);
    EXPECT_EQ(modalPlain(&frame, nullptr, 0), 10) << "the plain engine stays after a failed Init";
    EXPECT_EQ(initPlain(0), 0) << "not initialised, so Init runs again; without the block it succeeds";

    blocker.reset();
    exitPlain();
    EXPECT_EQ(initPlain(2), 0);
    exitPlain();
}

// Exit closes the editor the engine started (see the link tests); an editor in the words that it did
// not start, as one a person started, is not the host's to close.
TEST(EngineLibrary, ExitLeavesAnEditorItDidNotStart) {
    ASSERT_NE(Engine().handle, nullptr) << dlerror();
    TestSupport::ScopedUserFolders user;
    auto initPlain = Engine().Get<InitFn>("InitRenderer");
    auto exitPlain = Engine().Get<VoidFn>("ExitRenderer");

    ASSERT_EQ(initPlain(2), 0);
    // Play an editor the engine did not start: map the same control block and put its window token
    // in both window words.
    Platform::SharedMemory block;
    ASSERT_TRUE(block.Create("VE5_RevideViv", 4096));
    EXPECT_FALSE(block.Created()) << "the engine's block, not a new one";
    auto* words = static_cast<uint32_t*>(block.Data());
    words[36 / 4] = 4242;
    words[4 / 4] = 4242;
    words[8 / 4] = 77;

    exitPlain();
    EXPECT_EQ(words[8 / 4], 0u);
    EXPECT_EQ(words[4092 / 4], 0u) << "close request to an editor the engine did not start";
    EXPECT_EQ(words[4088 / 4], 0u) << "close request to an editor the engine did not start";
}

// A plug-in exits the engine when its process ends, maybe while a host thread still renders: the
// exit waits for that frame, and the frames after it find no engine.
TEST(EngineLibrary, ExitWaitsForAFrameAnotherThreadIsRendering) {
    ASSERT_NE(Engine().handle, nullptr) << dlerror();
    TestSupport::ScopedUserFolders user;
    auto init = Engine().Get<InitFn>("InitRenderer");
    auto exit = Engine().Get<VoidFn>("ExitRenderer");
    auto render = Engine().Get<RenderFn>("RenderFrame");
    auto begin = Engine().Get<VoidFn>("BeginToolChain");
    auto add = Engine().Get<AddToolFn>("AddToolToChain");
    constexpr int kSide = 384;
    std::vector<uint16_t> in(size_t{kSide} * kSide * 4, 30000), out(in.size());
    BufferDesc source;
    source.format = kFormatRGBA16;
    source.pixels = in.data();
    source.width = source.height = source.stride = kSide;
    BufferDesc destination = source;
    destination.pixels = out.data();

    for (int round = 0; round < 6; ++round) {
        ASSERT_EQ(init(0), 0);
        begin();
        add('expo');
        add('cont');
        std::atomic<int> rendered{0};
        std::atomic<bool> stop{false};
        std::thread host([&] {
            while (!stop.load())
                if (render(&source, &destination, nullptr, 0, 0, round) == 0) ++rendered;
        });
        while (rendered.load() < 1) std::this_thread::yield();
        exit();
        const int atExit = rendered.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The frame that ended as the exit began may still be counted, none after it.
        EXPECT_LE(rendered.load(), atExit + 1) << "frames rendered after the exit";
        stop = true;
        host.join();
    }
}

// Where the only graphics devices are software rasterizers, the card could not pass the check: the
// start-up probes none, so no rasterizer and no compiler are loaded, and frames render on the
// processor. Run in a process of its own (as the test runner does), nothing loaded them before.
TEST(EngineLibrary, WithSoftwareRasterizersOnlyTheStartLoadsNoGraphicsDriver) {
    ASSERT_NE(Engine().handle, nullptr) << dlerror();
    ScopedEnv env("RADIVARO_GL_VENDOR", std::nullopt);
    if (!Platform::OnlySoftwareRasterizers()) GTEST_SKIP() << "a graphics device other than a software rasterizer";
    auto driverLoaded = [] {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("LLVM") != std::string::npos || line.find("_dri.so") != std::string::npos) return true;
        return false;
    };
    if (driverLoaded()) GTEST_SKIP() << "the driver was loaded before the test";
    TestSupport::ScopedUserFolders user;
    ASSERT_EQ(Engine().Get<InitFn>("InitRenderer")(0), 0);
    EXPECT_FALSE(driverLoaded());
    Engine().Get<VoidFn>("BeginToolChain")();
    Engine().Get<AddToolFn>("AddToolToChain")('expo');
    std::vector<uint16_t> in(64 * 48 * 4, 30000), out(in.size(), 0);
    BufferDesc source;
    source.format = kFormatRGBA16;
    source.pixels = in.data();
    source.width = source.stride = 64;
    source.height = 48;
    BufferDesc destination = source;
    destination.pixels = out.data();
    EXPECT_EQ(Engine().Get<RenderFn>("RenderFrame")(&source, &destination, nullptr, 0, 0, 0), 0);
    EXPECT_NE(out[0], 0) << "the frame was not rendered";
    EXPECT_FALSE(driverLoaded()) << "the processor's render loaded it";
    Engine().Get<VoidFn>("ExitRenderer")();
}
