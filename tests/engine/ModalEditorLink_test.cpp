// The engine's side of the modal link against a real second process: the stand-in editor program.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/EngineState.h"
#include "engine/FrameBlockHeader.h"
#include "engine/RenderEngine.h"
#include "engine/SharedControlBlock.h"
#include "engine/SharedSegment.h"
#include "platform/ipc/ProcessAlive.h"
#include "platform/process/Process.h"
#include "platform/settings/Settings.h"
#include "tests/engine/EngineTestLook.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

using Block = SharedControlBlock;
using TestSupport::ChildProcess;
using TestSupport::ScopedEnv;

namespace {

constexpr int kLineMode = 1, kAlternate = 2;

struct ModalLink : ::testing::Test {
    TestSupport::ScopedUserFolders user;
    ScopedEnv ns{"RADIVARO_IPC_NAMESPACE", "rz_link_" + std::to_string(getpid())};
    TestSupport::TempDir dir;
    ScopedEnv report{"RZ_STANDIN_REPORT", dir / "report"};
    RenderEngine engine;
    EngineTest::Frame frame{kFormatRGBA8};
    std::vector<uint8_t> look;

    void SetUp() override {
        ASSERT_TRUE(Platform::WriteSettingString("Software\\Kestrune Software\\ZiduvoriRadivaro", "AppPathDL", STANDIN_EDITOR_PATH));
        EngineTest::BuildLook(Pipeline::Instance());
        look = EngineTest::SaveLook();
        ASSERT_FALSE(look.empty());
        frame.FillRamp();
        engine.editorPollChecks = 100;
        engine.editorPollIntervalMs = 50;
    }

    ~ModalLink() override {
        // The engine keeps its events for the process; closed here, the last holder removes them.
        Engine().altFrameEvent.Close();
        Engine().frameEvent.Close();
        Engine().pluginEvent.Close();
    }

    void TearDown() override {
        EngineState& s = Engine();
        if (s.segment && s.segment->IsMapped()) Block::Store(s.segment->View()->altEditorRequest, Block::kRequestClose);
        if (s.editorChildPid <= 0) return;
        for (int i = 0; i < 100; ++i) {
            if (Platform::ReapProcess(s.editorChildPid)) {
                Block::Store(s.segment->View()->altEditorRequest, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(s.editorChildPid, SIGKILL);
        waitpid(s.editorChildPid, nullptr, 0);
        // The next editor of the test must not find the request meant for this one.
        Block::Store(s.segment->View()->altEditorRequest, 0);
    }

    int Session(int flags, const void* bytes, int size) {
        const BufferDesc d = frame.Desc();
        return engine.DoModalUI(&d, bytes, size, flags);
    }
    Block& ControlBlock() { return *Engine().segment->View(); }

    std::vector<uint8_t> Stored() {
        std::vector<uint8_t> out(static_cast<size_t>(engine.GetSessionDataSize()));
        if (!out.empty()) {
            EXPECT_EQ(engine.GetSessionData(out.data(), static_cast<int>(out.size())), 1);
        }
        return out;
    }
    std::vector<uint8_t> ReadReport() {
        std::ifstream in(dir / "report", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

}  // namespace

TEST_F(ModalLink, ConfirmedSessionHandsTheFrameOverAndStoresTheEditedLook) {
    ScopedEnv mode("RZ_STANDIN_MODE", "confirm");
    // The host's memory ends with the last pixel of the last row: nothing past it may be read.
    const int bpp = 4, rowBytes = EngineTest::Frame::kStride * bpp;
    const size_t span = static_cast<size_t>(rowBytes) * (EngineTest::Frame::kHeight - 1) + EngineTest::Frame::kWidth * bpp;
    std::vector<uint8_t> tight(frame.bytes.begin(), frame.bytes.begin() + static_cast<ptrdiff_t>(span));
    BufferDesc host = frame.Desc();
    host.pixels = tight.data();
    ASSERT_EQ(engine.DoModalUI(&host, look.data(), static_cast<int>(look.size()), kAlternate | kLineMode), 1);

    std::vector<uint8_t> edited = look;
    for (char c : {'e', 'd', 'i', 't', '\0', '\0', '\0', '\0'}) edited.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(Stored(), edited);

    // What the editor received: the mode word, then the frame block.
    const std::vector<uint8_t> got = ReadReport();
    const size_t imageBytes = static_cast<size_t>(rowBytes) * EngineTest::Frame::kHeight;
    ASSERT_EQ(got.size(), 4 + sizeof(FrameBlockHeader) + imageBytes + look.size());
    uint32_t modeWord = 0;
    std::memcpy(&modeWord, got.data(), 4);
    EXPECT_EQ(modeWord, Block::kModeLine);
    FrameBlockHeader h{};
    std::memcpy(&h, got.data() + 4, sizeof h);
    EXPECT_EQ(h.format, kFormatRGBA8);
    EXPECT_EQ(h.width, EngineTest::Frame::kWidth);
    EXPECT_EQ(h.height, EngineTest::Frame::kHeight);
    EXPECT_EQ(h.stride, EngineTest::Frame::kStride);
    EXPECT_EQ(h.imageBytes, static_cast<int32_t>(imageBytes)) << "computed from the stride";
    EXPECT_EQ(h.sessionBytes, static_cast<int32_t>(look.size()));
    EXPECT_EQ(h.pixelAspect16, 65536);
    EXPECT_EQ(h.gain16, 65536);
    const uint8_t* pixels = got.data() + 4 + sizeof h;
    for (int y = 0; y < EngineTest::Frame::kHeight; ++y)
        ASSERT_EQ(std::memcmp(pixels + y * rowBytes, frame.bytes.data() + y * rowBytes, EngineTest::Frame::kWidth * bpp), 0) << y;
    EXPECT_EQ(std::vector<uint8_t>(pixels + span, pixels + imageBytes), std::vector<uint8_t>(imageBytes - span, 0))
        << "the last row's padding is sent as zeros";
    EXPECT_EQ(std::vector<uint8_t>(got.end() - static_cast<ptrdiff_t>(look.size()), got.end()), look);

    // The link is free again; the editor stays and takes the next frame without being started anew.
    EXPECT_EQ(Block::Load(ControlBlock().hostProcessId), 0u);
    EXPECT_EQ(Block::Load(ControlBlock().resultCode), 0u);
    const int started = Engine().editorChildPid;
    ASSERT_EQ(Session(kAlternate, look.data(), 4), 1) << "a look of 4 bytes is sent as none";
    EXPECT_EQ(Engine().editorChildPid, started);
    std::memcpy(&h, ReadReport().data() + 4, sizeof h);
    EXPECT_EQ(h.sessionBytes, 0);
    EXPECT_EQ(Stored().size(), 16u) << "just the editor's own look: the header and its chunk";
}

TEST_F(ModalLink, EndingsOtherThanAConfirmationKeepTheStoredLook) {
    struct Case {
        const char* mode;
        int result;
    } cases[] = {
        {"cancel", 0},
        {"bogus", 0},      // a result code that means nothing is no confirmation
        {"oversize", 10},  // more bytes claimed than the session block holds: not fetched
        {"die", 0},        // the editor vanished mid-session: the wait ends, nothing was confirmed
        {"quit", 0},       // the editor was closed: it cleared its window word and said so
        {"garbage", 10},   // a valid head and random bytes after it: no look, though confirmed
    };
    for (const Case& c : cases) {
        ScopedEnv mode("RZ_STANDIN_MODE", c.mode);
        EXPECT_EQ(Session(kAlternate, look.data(), static_cast<int>(look.size())), c.result) << c.mode;
        EXPECT_EQ(engine.GetSessionDataSize(), 0) << c.mode;
        EXPECT_EQ(Block::Load(ControlBlock().hostProcessId), 0u) << c.mode;
        // Each case gets an editor of its own mode.
        TearDown();
        Engine().editorChildPid = 0;
    }
}

TEST_F(ModalLink, ASecondSessionOfTheSameProcessIsRefusedAndLeavesTheFirstAlone) {
    ScopedEnv mode("RZ_STANDIN_MODE", "hold");
    ASSERT_EQ(Engine().segment->Map(), 0);  // mapped before the session's thread looks at it
    int first = -1;
    std::thread session([&] { first = Session(kAlternate, look.data(), static_cast<int>(look.size())); });
    // The editor holds the first session open until told to go on.
    bool loaded = false;
    for (int i = 0; i < 1000 && !loaded; ++i) {
        loaded = Block::Load(ControlBlock().frameState) == 2;
        if (!loaded) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Session(kAlternate, look.data(), static_cast<int>(look.size())), 10);
    EXPECT_EQ(Block::Load(ControlBlock().hostProcessId), static_cast<uint32_t>(getpid())) << "the first session's claim stands";
    std::ofstream(dir / "report.go") << "go";
    session.join();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(Stored().size(), look.size() + 8);
}

TEST_F(ModalLink, ThePlainVariantUsesItsOwnWindowWordEventAndSessionBlock) {
    ScopedEnv mode("RZ_STANDIN_MODE", "confirm");
    ScopedEnv variant("RZ_STANDIN_VARIANT", "plain");
    ASSERT_TRUE(Platform::WriteSettingString("Software\\Kestrune Software\\ZiduvoriVodiru", "AppPath", STANDIN_EDITOR_PATH));
    ASSERT_EQ(Session(kLineMode, look.data(), static_cast<int>(look.size())), 1);
    EXPECT_EQ(Stored().size(), look.size() + 8);
    EXPECT_NE(Block::Load(ControlBlock().plainEditorWindow), 0u);
    EXPECT_EQ(Block::Load(ControlBlock().altEditorWindow), 0u);
    Block::Store(ControlBlock().plainEditorRequest, Block::kRequestClose);
}

TEST_F(ModalLink, NoEditorOrNoUsableFrameFailsTheSession) {
    engine.editorPollChecks = 3;
    {
        ScopedEnv mode("RZ_STANDIN_MODE", "hide");
        EXPECT_EQ(Session(kAlternate, look.data(), static_cast<int>(look.size())), 10) << "the window never appears";
        TearDown();
        Engine().editorChildPid = 0;
    }
    ASSERT_TRUE(Platform::WriteSettingString("Software\\Kestrune Software\\ZiduvoriRadivaro", "AppPathDL", dir / "missing"));
    EXPECT_EQ(Session(kAlternate, nullptr, 0), 10) << "no program to start";

    // Descriptors the engine cannot copy from are refused before any editor is started.
    BufferDesc bad = frame.Desc();
    bad.stride = bad.width - 1;
    EXPECT_EQ(engine.DoModalUI(&bad, nullptr, 0, kAlternate), 10);
    bad = frame.Desc();
    bad.pixels = nullptr;
    EXPECT_EQ(engine.DoModalUI(&bad, nullptr, 0, kAlternate), 10);
    bad = frame.Desc();
    bad.format = 40;
    EXPECT_EQ(engine.DoModalUI(&bad, nullptr, 0, kAlternate), 10);
    EXPECT_EQ(engine.DoModalUI(nullptr, nullptr, 0, kAlternate), 10);
    EXPECT_EQ(Engine().editorChildPid, 0);
    EXPECT_EQ(Block::Load(ControlBlock().hostProcessId), 0u);
}

TEST_F(ModalLink, AnotherLivingHostKeepsTheLinkAndADeadOneDoesNot) {
    ScopedEnv mode("RZ_STANDIN_MODE", "cancel");
    ChildProcess host([](int fd) {
        SharedSegment segment;
        if (segment.Map() != 0) return 1;
        Block::Store(segment.View()->hostProcessId, static_cast<uint32_t>(getpid()));
        ChildProcess::Report(fd, 'c');
        pause();
        return 0;
    });
    ASSERT_EQ(host.Read(5000), 'c');
    EXPECT_EQ(Session(kAlternate, look.data(), static_cast<int>(look.size())), 10);
    EXPECT_EQ(Block::Load(ControlBlock().hostProcessId), static_cast<uint32_t>(host.Pid())) << "not ours to clear";
    EXPECT_EQ(Engine().editorChildPid, 0) << "no editor started for a busy link";

    host.Kill();
    EXPECT_EQ(Session(kAlternate, look.data(), static_cast<int>(look.size())), 0) << "a dead host's claim is stale";
}

// The editor shrinks its session block to nothing and back while the engine copies the confirmed
// look out of it: the session fails, the stored look stays, and the host does not die of SIGBUS.
TEST_F(ModalLink, AnEditorThatShrinksItsSessionBlockUnderTheCopyFailsTheSession) {
    ScopedEnv mode("RZ_STANDIN_MODE", "shrink");
    for (int session = 0; session < 3; ++session) {
        EXPECT_EQ(Session(kAlternate, look.data(), static_cast<int>(look.size())), 10) << session;
        EXPECT_EQ(engine.GetSessionDataSize(), 0) << session;
    }
}

// The window word is the editor's to write, and any peer can write it: the session still ends when
// the editor the engine started is gone.
TEST_F(ModalLink, TheSessionEndsWhenItsEditorIsGoneWhateverTheWindowWordSays) {
    ScopedEnv mode("RZ_STANDIN_MODE", "stomp");
    auto session = std::async(std::launch::async, [&] { return Session(kAlternate, look.data(), static_cast<int>(look.size())); });
    if (session.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        Block::Store(ControlBlock().altEditorWindow, 0);  // lets the hung wait go
        FAIL() << "the host waits on a window word naming pid 1";
    }
    EXPECT_EQ(session.get(), 0);
    EXPECT_EQ(Block::Load(ControlBlock().hostProcessId), 0u);
}

// A claim is honoured only for a process that holds the control block: an id a peer wrote (pid 1,
// which never ends) or a living process that is no host does not refuse the next session.
TEST_F(ModalLink, AClaimNamingAProcessWithoutTheLinkLapses) {
    ScopedEnv mode("RZ_STANDIN_MODE", "confirm");
    ASSERT_FALSE(Engine().segment->IsMapped()) << "the bystander would inherit the mapping";
    ChildProcess bystander([](int fd) {
        ChildProcess::Report(fd, 'r');
        pause();
        return 0;
    });
    ASSERT_EQ(bystander.Read(5000), 'r');
    ASSERT_EQ(Engine().segment->Map(), 0);
    for (const uint32_t claim : {1u, static_cast<uint32_t>(bystander.Pid())}) {
        Block::Store(ControlBlock().hostProcessId, claim);
        EXPECT_EQ(Session(kAlternate, look.data(), static_cast<int>(look.size())), 1) << claim;
        EXPECT_EQ(Block::Load(ControlBlock().hostProcessId), 0u) << claim;
    }
}

// An editor that a person (or another host) started, announced in the window word, is not this
// host's: the session goes to an editor the engine starts, and unloading closes only that one.
TEST_F(ModalLink, AnEditorTheEngineDidNotStartIsNeitherUsedNorClosed) {
    ScopedEnv mode("RZ_STANDIN_MODE", "confirm");
    ASSERT_EQ(engine.Init(0), 0);
    ASSERT_EQ(Engine().segment->Map(), 0);
    int person = 0;
    ASSERT_TRUE(Platform::StartProcess(STANDIN_EDITOR_PATH, {}, "", person));
    struct Reaper {
        int pid;
        ~Reaper() {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } reaper{person};
    for (int i = 0; i < 500 && Block::Load(ControlBlock().altEditorWindow) != static_cast<uint32_t>(person); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(Block::Load(ControlBlock().altEditorWindow), static_cast<uint32_t>(person));

    ASSERT_EQ(Session(kAlternate, look.data(), static_cast<int>(look.size())), 1);
    const int own = Engine().editorChildPid;
    EXPECT_GT(own, 0);
    EXPECT_NE(own, person);
    EXPECT_EQ(Stored().size(), look.size() + 8);

    engine.Exit(false);
    bool closed = false;
    for (int i = 0; i < 500 && !(closed = Platform::ReapProcess(own)); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(closed) << "unloading left the engine's own editor";
    Engine().editorChildPid = 0;
    EXPECT_FALSE(Platform::ReapProcess(person));
    EXPECT_EQ(kill(person, 0), 0) << "unloading closed the person's editor";
}

// A host's child forked after the host's engine started an editor inherits the editor's id but not
// the editor, which serves the parent alone: the child's session goes to an editor the child starts,
// and the parent's editor stays the parent's.
TEST_F(ModalLink, AChildForkedAfterTheEditorStartedHasNoEditorOfItsOwnYet) {
    ScopedEnv mode("RZ_STANDIN_MODE", "confirm");
    ASSERT_EQ(Session(kAlternate, look.data(), static_cast<int>(look.size())), 1);
    const int parents = Engine().editorChildPid;
    ASSERT_GT(parents, 0);

    ChildProcess child([&](int fd) {
        const int result = Session(kAlternate, look.data(), static_cast<int>(look.size()));
        const int own = Engine().editorChildPid;
        ChildProcess::Report(fd, static_cast<char>('0' + result));
        ChildProcess::Report(fd, own > 0 && own != parents ? 'o' : 'x');
        if (own > 0) {
            kill(own, SIGKILL);
            waitpid(own, nullptr, 0);
        }
        return 0;
    });
    EXPECT_EQ(child.Read(60000), '1') << "the child's session";
    EXPECT_EQ(child.Read(5000), 'o') << "the child's editor is one it started";
    EXPECT_EQ(child.Wait(), 0);

    EXPECT_EQ(Session(kAlternate, look.data(), static_cast<int>(look.size())), 1);
    EXPECT_EQ(Engine().editorChildPid, parents) << "the parent's editor serves it still";
}
