// The editor's side of a host's editing session, with the test process as the host: the control
// block, the frame block and the named events as the engine makes them, on the headless window.
#include "EditorFixture.h"
#include "support/ChildProcess.h"
#include "support/ToolsOf.h"

#include "app/model/AppFeatureFlags.h"
#include "app/model/HostMode.h"
#include "app/model/Registry.h"
#include "app/model/Preferences.h"
#include "app/shell/commands/Dialogs.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/SampleImage.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/PresetList.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedObject.h"
#include "render/cpu/CpuContext.h"
#include "ui/panels/IOPanes.h"
#include "ui/panels/MainPanel.h"
#include "ui/tools/IOTool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Block = SharedControlBlock;
using LookPreset::PresetFile;

// The engine's half of the link, played by the test; the editor made next counts as started by it.
struct FakeHost {
    TestSupport::ScopedEnv startedBy;
    SharedSegment segment;
    Platform::NamedEvent frameEvent, pluginEvent;
    Platform::SharedMemory frameBlock;

    explicit FakeHost(uint32_t mode, uint32_t hostProcess = static_cast<uint32_t>(getpid()))
        : startedBy(Block::kHostProcessVariable, std::to_string(hostProcess)) {
        EXPECT_EQ(segment.Map(), 0);
        Store(&Block::hostProcessId, hostProcess);
        Store(&Block::modeWord, mode);
        EXPECT_TRUE(frameEvent.Create(HostLink::kFrameEventName, true, false));
        EXPECT_TRUE(pluginEvent.Create(HostLink::kPluginEventName, false, false));
    }
    ~FakeHost() { Store(&Block::hostProcessId, 0); }

    uint32_t Load(uint32_t Block::*word) const { return Block::Load(segment.View()->*word); }
    void Store(uint32_t Block::*word, uint32_t value) { Block::Store(segment.View()->*word, value); }

    // Writes a frame block of the header, the pixel bytes and the look, and signals the frame.
    void Send(const FrameBlockHeader& h, const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& look) {
        Store(&Block::resultCode, 0xFFFF);
        Store(&Block::sessionBytes, 0xFFFF);
        frameBlock.Close();
        const size_t bytes = sizeof h + pixels.size() + look.size();
        ASSERT_TRUE(frameBlock.Create(FrameBlockHeader::kName, bytes));
        auto* out = static_cast<uint8_t*>(frameBlock.Data());
        std::memcpy(out, &h, sizeof h);
        if (!pixels.empty()) std::memcpy(out + sizeof h, pixels.data(), pixels.size());
        if (!look.empty()) std::memcpy(out + sizeof h + pixels.size(), look.data(), look.size());
        frameEvent.Set();
    }
};

// A frame of 8-bit RGBA pixels: mid grey with its first row (the top) white.
struct Frame {
    FrameBlockHeader header{};
    std::vector<uint8_t> pixels;
    Frame(int width, int height, int format = kFormatRGBA8) {
        header = {format, width, height, width, 0, 0, 65536, 65536};
        pixels.assign(static_cast<size_t>(width) * height * BytesPerPixel(format), 128);
        if (format == kFormatRGBA8) std::fill(pixels.begin(), pixels.begin() + width * 4, uint8_t{255});
        header.imageBytes = static_cast<int32_t>(pixels.size());
    }
};

// A look of one exposure tool at +1 stop, as a host keeps it.
std::vector<uint8_t> ExposureLook(const TestSupport::TempDir& dir) {
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool('expo'));
    tool->values[0] = 1.0;
    PipelineScope::ToolBase* tools[] = {tool.get()};
    PresetFile file;
    const std::string path = dir / "host.vu5";
    EXPECT_TRUE(file.Write(XFileSpec(path), PresetFile::kTools, tools, nullptr, nullptr, nullptr, "Host look", 9, 1.0));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

MainPanel* Panel(HeadlessEditor& e) { return e.app.ActiveView()->MainPanel(); }

bool Signalled(FakeHost& host, HeadlessEditor& e, int seconds = 30) {
    return e.PumpUntil([&] { return host.pluginEvent.Wait(0) == Platform::NamedEvent::WaitResult::Signalled; }, seconds);
}

int32_t ToolCount(Pipeline& pipeline) {
    CriticalSectionLock hold(pipeline.renderLock);
    return pipeline.ToolCount();
}

// The render thread's verdict on a refused frame, taken before an idle pass would show it in a box.
std::string RefusalOf(FakeHost& host, HeadlessEditor& e, const FrameBlockHeader& h, const std::vector<uint8_t>& pixels) {
    host.Send(h, pixels, {});
    std::string message;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (message.empty() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (host.Load(&Block::frameState) == 1 && !e.app.GetRenderThread().FrameIntake())
            message = e.app.GetRenderThread().TakePendingMessage();
    }
    return message;
}

}  // namespace

TEST(FrameBlock, HeaderCountsAreCheckedAgainstTheMappedBytes) {
    struct Case {
        const char* what;
        FrameBlockHeader header;
        size_t mapped;
        FrameBlockFault fault;
    };
    const int32_t rgba = kFormatRGBA8;
    const Case cases[] = {
        {"a whole frame with its look", {rgba, 4, 2, 4, 32, 10, 0, 65536}, 32 + 32 + 10, FrameBlockFault::kNone},
        {"padded rows", {rgba, 3, 2, 4, 32, 0, 0, 0}, 64, FrameBlockFault::kNone},
        {"no size at all is the intake's to refuse", {rgba, 0, 0, 0, 0, 0, 0, 0}, 32, FrameBlockFault::kNone},
        {"fewer bytes than a header", {}, 31, FrameBlockFault::kShortHeader},
        {"a negative look count", {rgba, 4, 2, 4, 32, -1, 0, 0}, 64, FrameBlockFault::kNegativeCount},
        {"a negative width", {rgba, -4, 2, 4, 32, 0, 0, 0}, 64, FrameBlockFault::kNegativeCount},
        {"pixels beyond the block", {rgba, 4, 2, 4, 32, 0, 0, 0}, 63, FrameBlockFault::kBeyondBlock},
        {"a look beyond the block", {rgba, 4, 2, 4, 32, 100, 0, 0}, 64 + 99, FrameBlockFault::kBeyondBlock},
        {"counts whose sum wraps 32 bits", {rgba, 4, 2, 4, 0x7FFFFFF0, 0x7FFFFFF0, 0, 0}, 64, FrameBlockFault::kBeyondBlock},
        {"an unknown format", {99, 4, 2, 4, 32, 0, 0, 0}, 64, FrameBlockFault::kUnknownFormat},
        {"rows shorter than the width", {rgba, 4, 2, 3, 32, 0, 0, 0}, 64, FrameBlockFault::kShortRows},
        {"fewer pixel bytes than stride x height", {rgba, 4, 2, 4, 31, 0, 0, 0}, 63, FrameBlockFault::kShortPixels},
        {"pixel bytes of a smaller format", {kFormatRGBAFloat, 4, 2, 4, 32, 0, 0, 0}, 64, FrameBlockFault::kShortPixels},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block(std::max<size_t>(c.mapped, 32), 0);
        std::memcpy(block.data(), &c.header, sizeof c.header);
        FrameBlockHeader read{};
        EXPECT_EQ(CheckFrameBlock(block.data(), c.mapped, read), c.fault) << c.what;
    }
}

// The editor copies the header and what it describes, not the whole block: a small frame in a large
// block costs the frame's bytes. A header that asks for more than the block holds comes alone and is
// refused as before.
TEST(FrameBlock, OnlyWhatTheHeaderDescribesIsCopied) {
    TestSupport::ScopedEnv ns("RADIVARO_IPC_NAMESPACE", "rz_described_" + std::to_string(getpid()));
    const Frame frame(64, 48);
    const size_t image = frame.pixels.size(), large = size_t{256} << 20;
    struct Case {
        const char* what;
        int32_t lookBytes;
        size_t blockBytes, copied;
        FrameBlockFault fault;
    };
    const Case cases[] = {
        {"a small frame in a large block", 10, large, 32 + image + 10, FrameBlockFault::kNone},
        {"a block of just the frame", 0, 32 + image, 32 + image, FrameBlockFault::kNone},
        {"a look reaching past the block", 100, 32 + image + 99, 32, FrameBlockFault::kBeyondBlock},
        {"a negative look count", -1, large, 32, FrameBlockFault::kNegativeCount},
        {"a block shorter than a header", 0, 31, 31, FrameBlockFault::kShortHeader},
    };
    for (const Case& c : cases) {
        FrameBlockHeader h = frame.header;
        h.sessionBytes = c.lookBytes;
        Platform::SharedObject block;
        ASSERT_TRUE(block.Open(FrameBlockHeader::kName, c.blockBytes, Platform::SharedObject::Mode::CreateOrOpen)) << c.what;
        ASSERT_TRUE(block.Created()) << c.what;
        ASSERT_TRUE(block.Write(0, &h, std::min(sizeof h, c.blockBytes))) << c.what;
        if (c.blockBytes >= 32 + image) {
            ASSERT_TRUE(block.Write(sizeof h, frame.pixels.data(), image)) << c.what;
        }
        size_t copied = 0;
        FrameBlockFault fault = FrameBlockFault::kNone;
        ASSERT_TRUE(HostLink::ReadFrameBlock([&](const uint8_t* p, size_t n) {
            copied = n;
            FrameBlockHeader read{};
            fault = CheckFrameBlock(p, n, read);
            if (fault == FrameBlockFault::kNone) {
                EXPECT_EQ(std::memcmp(p + sizeof h, frame.pixels.data(), image), 0) << c.what;
            }
        })) << c.what;
        EXPECT_EQ(copied, c.copied) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what;
    }
}

// A host that keeps shrinking its frame block to nothing for a moment and growing it back (as
// zeros) while the editor copies it: the editor gets no bytes or whole zero bytes, never a SIGBUS;
// a block left alone arrives whole.
TEST(FrameBlock, AHostThatShrinksTheBlockWhileItIsReadCannotFaultTheEditor) {
    TestSupport::ScopedEnv ns("RADIVARO_IPC_NAMESPACE", "rz_shrink_" + std::to_string(getpid()));
    Frame frame(2048, 2048);  // 16 MB: the copy takes long enough to be cut
    std::vector<uint8_t> bytes(sizeof frame.header + frame.pixels.size());
    std::memcpy(bytes.data(), &frame.header, sizeof frame.header);
    std::memcpy(bytes.data() + sizeof frame.header, frame.pixels.data(), frame.pixels.size());
    Platform::SharedObject block;
    ASSERT_TRUE(block.Open(FrameBlockHeader::kName, bytes.size(), Platform::SharedObject::Mode::CreateOrOpen));
    ASSERT_TRUE(block.Write(0, bytes.data(), bytes.size()));
    bool whole = false;
    ASSERT_TRUE(HostLink::ReadFrameBlock([&](const uint8_t* p, size_t n) { whole = n == bytes.size() && std::memcmp(p, bytes.data(), n) == 0; }));
    EXPECT_TRUE(whole);

    TestSupport::ChildProcess host([size = bytes.size(), header = frame.header, editor = getpid()](int fd) {
        Platform::SharedObject o;
        if (!o.Open(FrameBlockHeader::kName, 0, Platform::SharedObject::Mode::OpenExisting)) return 1;
        // Until the test kills it, or ends without doing so. The header comes back at once, so the
        // editor mostly sets out to copy the whole frame.
        for (bool told = false; getppid() == editor; told = true) {
            if (ftruncate(o.Descriptor(), 0) != 0 || ftruncate(o.Descriptor(), static_cast<off_t>(size)) != 0 ||
                !o.Write(0, &header, sizeof header))
                return 2;
            if (!told) TestSupport::ChildProcess::Report(fd, 'r');
            // Mostly whole: a reader that takes the size finds it, then loses it mid-copy.
            usleep(200);
        }
        return 0;
    });
    ASSERT_EQ(host.Read(5000), 'r');
    for (int read = 0; read < 10; ++read) {
        size_t handed = 1, nonZero = 0;
        ASSERT_TRUE(HostLink::ReadFrameBlock([&](const uint8_t* p, size_t n) {
            handed = n;
            // Every byte is touched, as the pixel loads touch them.
            for (size_t i = sizeof frame.header; i < n; ++i) nonZero += p[i] != 0;
        }));
        // A header caught zeroed describes no pixels and comes alone.
        EXPECT_TRUE(handed == 0 || handed == sizeof frame.header || handed == bytes.size()) << handed;
        EXPECT_EQ(nonZero, 0u) << "pixels from before the host shrank the block";
    }
}

// An editor a person started while a host holds the link is not that host's: it does not announce
// itself, takes no frame, and its exit does not answer the host's session.
TEST(HostSession, AnEditorTheHoldingHostDidNotStartServesNoHost) {
    HeadlessEditor e;
    FakeHost host(0);
    TestSupport::ScopedEnv person(Block::kHostProcessVariable, std::nullopt);
    ASSERT_TRUE(e.app.InitInstance());
    EXPECT_FALSE(e.app.HostWaiting());
    EXPECT_FALSE(IsHostMode());
    EXPECT_EQ(host.Load(&Block::altEditorWindow), 0u);
    EXPECT_EQ(host.Load(&Block::editorProcessId), 0u);
    Frame frame(64, 48);
    host.Send(frame.header, frame.pixels, {});
    e.PumpUntil([] { return false; }, 1);
    EXPECT_FALSE(e.app.InHostSession());
    EXPECT_EQ(host.Load(&Block::frameState), 0u) << "the person's editor took the host's frame";
    e.app.PostClose();
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    e.app.ExitInstance();
    EXPECT_EQ(host.pluginEvent.Wait(0), Platform::NamedEvent::WaitResult::Timeout) << "its exit answered the host";
}

TEST(HostSession, ConfirmHandsTheEditedLookBackAndCancelHandsNothing) {
    HeadlessEditor e;
    FakeHost host(0);
    const std::vector<uint8_t> look = ExposureLook(e.folders.Dir());
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_TRUE(e.app.HostWaiting());
    EXPECT_TRUE(IsHostMode());
    // The host finds the editor by its words, written once the main panel exists.
    EXPECT_EQ(host.Load(&Block::editorProcessId), static_cast<uint32_t>(getpid()));
    EXPECT_EQ(host.Load(&Block::altEditorWindow), static_cast<uint32_t>(getpid()));

    Frame frame(64, 48);
    frame.header.sessionBytes = static_cast<int32_t>(look.size());
    host.Send(frame.header, frame.pixels, look);
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.InHostSession(); }));
    EXPECT_EQ(host.Load(&Block::frameState), 2u);
    EXPECT_EQ(Panel(e)->CurrentTab(), MainPanel::kLookTab);
    EXPECT_EQ(ToolCount(e.app.GetPipeline()), 1) << "the host's look is on the chain";
    // The host's frame is shown the right way up: its white first row at the top.
    ASSERT_TRUE(e.PumpUntil([&] {
        const Rect r = e.Picture();
        return r.Width() == 64 && r.Height() == 48 && (e.PixelAt(r.left + 32, r.top) & 0xFF) > 240 &&
               (e.PixelAt(r.left + 32, r.bottom - 1) & 0xFF) < 250;
    }));

    // The edit: a second tool on the chain.
    {
        CriticalSectionLock hold(e.app.GetPipeline().renderLock);
        e.app.GetPipeline().AppendTool(CreateTool('expo'));
    }
    ShowPipelineChain(*e.app.ActiveView()->MainPanel(), e.app.GetPipeline());  // the look shown is the look handed back
    host.pluginEvent.Reset();
    std::vector<Platform::CursorShape> shapes;
    e.window->cursorObserver = [&](Platform::CursorShape shape) { shapes.push_back(shape); };
    e.app.HandBackLook(1);
    e.window->cursorObserver = nullptr;
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes.front(), Platform::CursorShape::Wait) << "the hand-back runs under the wait cursor";
    EXPECT_EQ(shapes.back(), Platform::CursorShape::Arrow) << "and gives the arrow back";
    EXPECT_EQ(host.pluginEvent.Wait(0), Platform::NamedEvent::WaitResult::Signalled);
    EXPECT_EQ(host.Load(&Block::resultCode), 1u);
    const uint32_t bytes = host.Load(&Block::sessionBytes);
    ASSERT_GT(bytes, 0u);
    EXPECT_FALSE(e.window->Shown()) << "hidden until the next frame";
    {
        Platform::SharedMemory session;
        ASSERT_TRUE(session.Open(HostLink::kSessionBlockName, false));
        EXPECT_EQ(session.Size(), bytes) << "exactly the stream";
        PresetFile handed;
        PipelineScope::ToolList tools;
        ASSERT_TRUE(handed.LoadToolsInto(XFileSpec(session.Data(), bytes), tools));
        EXPECT_EQ(tools.size(), 2u);
        // The I/O tabs are hidden: tools and images only.
        PresetFile all;
        ASSERT_TRUE(all.Check(XFileSpec(session.Data(), bytes), 31));
        EXPECT_EQ(all.inputTool, nullptr);
        EXPECT_EQ(all.outputTool, nullptr);
    }

    // The next frame comes without a look: a new look, and no undo back into the last one.
    // It also brings a pixel aspect, which the input pane shows.
    host.Store(&Block::altEditorRequest, Block::kRequestShowMaximized);
    ASSERT_TRUE(e.PumpUntil([&] { return e.window->Shown(); }));
    Frame square(32, 32);
    square.header.pixelAspect16 = 3 << 15;
    host.Send(square.header, square.pixels, {});
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.InHostSession() && ToolCount(e.app.GetPipeline()) == 0; }));
    ASSERT_TRUE(e.PumpUntil([&] { return Panel(e)->UndoCount() == 0; }));
    if (auto* input = dynamic_cast<IOTool*>(Panel(e)->PaneOfTab(MainPanel::kInputTab)->IOToolPanel()))
        EXPECT_DOUBLE_EQ(input->ValueAsDouble(input->PixelAspectIndex()), 1.5);
    else
        ADD_FAILURE() << "no input tool shown";
    host.pluginEvent.Reset();
    e.app.HandBackLook(0);
    EXPECT_EQ(host.pluginEvent.Wait(0), Platform::NamedEvent::WaitResult::Signalled);
    EXPECT_EQ(host.Load(&Block::resultCode), 0u);
    EXPECT_EQ(host.Load(&Block::sessionBytes), 0u);
    {
        // The cancel made no block; the last confirmed one is still held for the host.
        Platform::SharedMemory session;
        ASSERT_TRUE(session.Open(HostLink::kSessionBlockName, false));
        EXPECT_EQ(session.Size(), bytes);
    }

    host.Store(&Block::altEditorRequest, Block::kRequestClose);
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    host.pluginEvent.Reset();
    EXPECT_EQ(e.app.ExitInstance(), 0);
    EXPECT_EQ(host.Load(&Block::editorProcessId), 0u);
    EXPECT_EQ(host.Load(&Block::altEditorWindow), 0u);
    EXPECT_EQ(host.pluginEvent.Wait(0), Platform::NamedEvent::WaitResult::Signalled) << "a waiting host is released";
}

TEST(HostSession, RefusedFramesAreSaidAndHandBackNothing) {
    HeadlessEditor e;
    FakeHost host(0);
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_TRUE(e.app.HostWaiting());
    Frame good(40, 30);
    host.Send(good.header, good.pixels, {});
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.InHostSession(); }));

    struct Case {
        const char* what;
        FrameBlockHeader header;
        std::vector<uint8_t> pixels;
        const char* said;
    };
    Frame shortRows(40, 30);
    shortRows.header.stride = 39;
    // Larger than the processor renders (16777216 pixels), in one byte a pixel.
    Frame huge(4097, 4097, kFormatGray8);
    Frame empty(0, 0);
    Frame lying(40, 30);
    lying.header.imageBytes += 1000;
    std::vector<Case> cases = {
        {"rows shorter than the width", shortRows.header, shortRows.pixels, "does not match its data"},
        {"counts beyond the block", lying.header, lying.pixels, "does not match its data"},
        {"a frame too large", huge.header, huge.pixels, "too large"},
        {"a frame of no size", empty.header, {}, "has no pixels"},
    };
    for (const Case& c : cases) {
        host.pluginEvent.Reset();
        const std::string message = RefusalOf(host, e, c.header, c.pixels);
        EXPECT_NE(message.find(c.said), std::string::npos) << c.what << ": " << message;
        ASSERT_TRUE(Signalled(host, e)) << c.what << ": the host was not answered";
        EXPECT_EQ(host.Load(&Block::resultCode), 0u) << c.what;
        EXPECT_EQ(host.Load(&Block::sessionBytes), 0u) << c.what;
        EXPECT_EQ(host.Load(&Block::frameState), 1u) << c.what;
        Pipeline& pipeline = e.app.GetPipeline();
        CriticalSectionLock hold(pipeline.displayLock);
        EXPECT_EQ(pipeline.displayImage.width, 40) << c.what << ": the picture was replaced";
    }

    // A renderer error while the frame loads: its text waits for the user, the host hears 0.
    host.Store(&Block::altEditorRequest, Block::kRequestShowMaximized);
    host.pluginEvent.Reset();
    e.app.GetPipeline().GetCpuContext()->PushError("the card melted", 1);
    const std::string message = RefusalOf(host, e, good.header, good.pixels);
    EXPECT_EQ(message.rfind("An error occurred while attempting to load the frame (the card melted", 0), 0u) << message;
    ASSERT_TRUE(Signalled(host, e));
    EXPECT_EQ(host.Load(&Block::resultCode), 0u);
    e.app.PostClose();
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    e.app.ExitInstance();
}

TEST(HostSession, ASessionBlockThatCannotBeMadeAnewIsSaidAndTheSessionStays) {
    HeadlessEditor e;
    FakeHost host(0);
    ASSERT_TRUE(e.app.InitInstance());
    Frame frame(16, 16);
    host.Send(frame.header, frame.pixels, {});
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.InHostSession(); }));
    e.app.HandBackLook(1);
    const uint32_t first = host.Load(&Block::sessionBytes);
    ASSERT_GT(first, 0u);

    // A reader that holds on to the block: the next one cannot be made under its name.
    auto reader = std::make_unique<Platform::SharedMemory>();
    ASSERT_TRUE(reader->Open(HostLink::kSessionBlockName, false));
    host.Store(&Block::altEditorRequest, Block::kRequestShowMaximized);
    host.Send(frame.header, frame.pixels, {});
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.InHostSession(); }));
    {
        CriticalSectionLock hold(e.app.GetPipeline().renderLock);
        e.app.GetPipeline().AppendTool(CreateTool('expo'));
    }
    ShowPipelineChain(*e.app.ActiveView()->MainPanel(), e.app.GetPipeline());  // the look shown is the look handed back
    host.pluginEvent.Reset();
    e.app.HandBackLook(1);
    const std::string said = e.app.GetRenderThread().TakePendingMessage();
    EXPECT_NE(said.find("could not be handed back"), std::string::npos) << said;
    EXPECT_TRUE(e.app.InHostSession()) << "the edit stays for another try";
    EXPECT_EQ(host.pluginEvent.Wait(0), Platform::NamedEvent::WaitResult::Timeout) << "no success was reported";
    EXPECT_EQ(reader->Size(), first) << "the held block was left to its holder";

    reader.reset();
    e.app.HandBackLook(1);
    const uint32_t second = host.Load(&Block::sessionBytes);
    EXPECT_GT(second, first) << "a block of the new look's size";
    Platform::SharedMemory session;
    ASSERT_TRUE(session.Open(HostLink::kSessionBlockName, false));
    EXPECT_EQ(session.Size(), second);
    EXPECT_EQ(host.Load(&Block::resultCode), 1u);
    e.app.PostClose();
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    e.app.ExitInstance();
}

// The user's session and settings, as the user's last own start left them, stay as they were
// through the host's session: the theater's start, the close and the preferences each wrote them.
TEST(HostSession, TheUsersSessionAndSettingsAreNotWritten) {
    HeadlessEditor e;
    FakeHost host(0);
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_TRUE(IsHostMode());
    const std::string path = PresetList::CurrentSessionSpec.path;
    ASSERT_FALSE(path.empty());
    const std::string userSession = "the user's own session bytes";
    std::ofstream(path, std::ios::binary) << userSession;
    const std::vector<uint8_t> aspect = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};  // 1.5
    WriteRegistryBinary("PixelAspect", aspect);
    WriteRegistryIntArray("SelectedLook", {3, 4});
    WriteRegistryDword("HelpPanel", 7);
    WriteRegistryIntArray("LookSubDir", {5});
    WriteRegistryDword("AutoShowFade", 3);
    const Preferences before = Preferences::Instance();
    const auto unchanged = [&](const char* when) {
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), userSession) << when;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadRegistryBinary("PixelAspect", bytes));
        EXPECT_EQ(bytes, aspect) << when;
        std::vector<int32_t> selection;
        ReadRegistryIntArray("SelectedLook", selection);
        EXPECT_EQ(selection, (std::vector<int32_t>{3, 4})) << when;
        EXPECT_EQ(ReadRegistryDword("HelpPanel"), 7) << when;
        std::vector<int32_t> folders;
        ReadRegistryIntArray("LookSubDir", folders);
        EXPECT_EQ(folders, std::vector<int32_t>{5}) << when;
        EXPECT_EQ(ReadRegistryDword("AutoShowFade"), 3) << when;
    };

    AutoShow& theater = Panel(e)->GetLookPane()->Theater();
    theater.Start();
    ASSERT_TRUE(theater.Running());
    unchanged("after the theater started");
    theater.Stop(false);
    Preferences faster = before;
    faster.AutoShowFade = 40;
    Preferences::Instance().Save(faster, nullptr);
    EXPECT_EQ(Preferences::Instance().AutoShowFade, 40) << "the running editor takes them";
    theater.Start();
    e.app.PostClose();
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    e.app.ExitInstance();
    unchanged("after the close");
    Preferences::Instance() = before;
}

TEST(HostSession, AHostWhoseProcessEndedIsNotWaitedFor) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    HeadlessEditor e;
    FakeHost host(0, static_cast<uint32_t>(child));
    ASSERT_TRUE(e.app.InitInstance());
    EXPECT_FALSE(e.app.HostWaiting()) << "a dead host's id is no host";
    EXPECT_FALSE(IsHostMode());
    e.app.PostClose();
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    e.app.ExitInstance();
}

// A close request left in the block by an earlier session is not the new editor's to act on: it is
// cleared as the editor announces itself.
TEST(HostSession, AStaleCloseRequestIsClearedWhenTheEditorTakesTheBlock) {
    HeadlessEditor e;
    FakeHost host(0);
    host.Store(&Block::altEditorRequest, Block::kRequestClose);
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_TRUE(e.app.HostWaiting());
    EXPECT_EQ(host.Load(&Block::altEditorRequest), Block::kRequestNone);
    e.PumpUntil([] { return false; }, 1);
    EXPECT_FALSE(e.app.QuitPosted()) << "the stale request closed the editor";
    e.app.PostClose();
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    e.app.ExitInstance();
}

// The about box shows the alternate picture when the host wrote 15 into its feature word; without a
// mapped block the word reads 0.
TEST(HostSession, TheAboutBoxTakesTheHostsFeatureWord) {
    HeadlessEditor e;
    FakeHost host(0);
    host.Store(&Block::featureWord, 15);
    EXPECT_EQ(HostFeatureWord(e.app.Link()), 0u) << "not mapped before start-up";
    ASSERT_TRUE(e.app.InitInstance());
    EXPECT_EQ(HostFeatureWord(e.app.Link()), 15u);
    EXPECT_EQ(CSplashDialog(HostFeatureWord(e.app.Link())).PictureId(), 1002);
    host.Store(&Block::featureWord, 0);
    e.app.PostClose();
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    e.app.ExitInstance();
}

TEST(HostSession, BaseModeSimplifiesTheEditorAndCountsTheFirstRun) {
    for (int run = 0; run < 2; ++run) {
        HeadlessEditor e;
        FakeHost host(Block::kModeBase);
        // The same settings folder for both runs: the second finds the first run's count.
        TestSupport::ScopedEnv config("XDG_CONFIG_HOME", "/tmp/rz_host_base_" + std::to_string(getpid()));
        if (run == 1) WriteRegistryDword("HelpPanel", 0);  // as the user left it
        AppFeatureFlags::Instance() = AppFeatureFlags{};
        ASSERT_TRUE(e.app.InitInstance());
        EXPECT_FALSE(AppFeatureFlags::Instance().toolsButton);
        EXPECT_FALSE(AppFeatureFlags::Instance().graphsToggle);
        EXPECT_EQ(ReadRegistryDword("RunCount"), 1);
        EXPECT_EQ(ReadRegistryDword("HelpPanel"), run == 0 ? 1 : 0) << "run " << run;
        EXPECT_EQ(ReadRegistryDword("GraphsPanel"), 0);
        e.app.PostClose();
        ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
        e.app.ExitInstance();
    }
    std::filesystem::remove_all("/tmp/rz_host_base_" + std::to_string(getpid()));
    AppFeatureFlags::Instance() = AppFeatureFlags{};
}

TEST(HostSession, ALinearFrameIsEncodedForDisplay) {
    HeadlessEditor e;
    FakeHost host(Block::kModeLine);
    ASSERT_TRUE(e.app.InitInstance());
    FrameBlockHeader h{kFormatRGBAFloat, 32, 32, 32, 32 * 32 * 16, 0, 0, 65536};
    std::vector<float> grey(32 * 32 * 4, 0.5f);
    std::vector<uint8_t> pixels(reinterpret_cast<uint8_t*>(grey.data()), reinterpret_cast<uint8_t*>(grey.data() + grey.size()));
    host.Send(h, pixels, {});
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.InHostSession(); }));
    // 0.5 in linear light is 0.5^(1/2.2) = 0.73 on screen.
    ASSERT_TRUE(e.PumpUntil([&] {
        const Rect r = e.Picture();
        if (r.Width() != 32) return false;
        const int v = static_cast<int>(e.PixelAt(r.left + 16, r.top + 16) & 0xFF);
        return std::abs(v - 186) <= 3;
    })) << std::hex << e.PixelAt(e.Picture().left + 16, e.Picture().top + 16);
    e.app.PostClose();
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    e.app.ExitInstance();
}

// The mean of the sample picture's blue bytes.
double SampleMean() {
    const SampleImage::Image& sample = SampleImage::Instance().image;
    if (!sample.pixels || sample.width <= 0 || sample.height <= 0) return 0.0;
    double sum = 0.0;
    for (int y = 0; y < sample.height; ++y)
        for (int x = 0; x < sample.width; ++x) sum += sample.Row(y)[x].argb & 0xFF;
    return sum / (static_cast<double>(sample.width) * sample.height);
}

// The sample picture is the ungraded source: a new source (its input view) makes it anew, a graded
// result (here a black one) leaves it as it is.
TEST(HostSession, TheSamplePictureFollowsTheSourceNotTheGradedResult) {
    HeadlessEditor e;
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_EQ(Preferences::Instance().SampleLook, 0) << "the sample picture is the current frame";
    Pipeline& pipeline = e.app.GetPipeline();
    ASSERT_TRUE(e.PumpUntil([&] { return SampleMean() > 20.0; })) << "the start-up picture";
    if (Panel(e)->CurrentTab() != MainPanel::kLookTab) Panel(e)->SwitchTab(MainPanel::kLookTab);
    e.PumpUntil([] { return false; }, 1);
    const double before = SampleMean();
    auto fill = [&](FloatBufferRGBA& image, float v) {
        CriticalSectionLock hold(pipeline.displayLock);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) image.Row(y)[x] = {v, v, v, 1.0f};
    };
    fill(pipeline.displayImage, 0.0f);
    pipeline.SetChangeBits(1u << Pipeline::kChangeResult);
    e.window->RequestPass();  // as the render thread does when its work is done
    e.PumpUntil([] { return false; }, 1);
    EXPECT_NEAR(SampleMean(), before, 0.5) << "a graded result changed the thumbnails' picture";

    fill(pipeline.viewImages[Pipeline::kInputView], 0.8f);
    pipeline.SetChangeBits(1u << Pipeline::kChangeInputView);
    e.window->RequestPass();
    EXPECT_TRUE(e.PumpUntil([] { return std::abs(SampleMean() - 204.0) < 2.0; }, 10)) << "a new source: " << SampleMean();
    e.app.PostClose();
    ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    e.app.ExitInstance();
}
