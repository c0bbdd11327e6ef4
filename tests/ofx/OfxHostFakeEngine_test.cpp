// The built plug-in in a host, with a stand-in engine beside it that records every call: what the
// plug-in hands the engine per frame, and the "Apply Look..." session.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FakeEngine.h"
#include "ofx/api/OfxMessage.h"
#include "TestHost.h"

using namespace TestOfx;

namespace {

// Opens the same engine library the plug-in loads and calls its FakeEngine export, so the record
// it returns is the one the plug-in's calls fill; the lookup runs once and throws on every call if
// it failed.
FakeEngineState& Engine() {
    static FakeEngineState* state = [] {
        void* library = dlopen(ENGINE_BINARY, RTLD_NOW | RTLD_LOCAL);
        auto fn = library ? reinterpret_cast<FakeEngineFn>(dlsym(library, "FakeEngine")) : nullptr;
        return fn ? fn() : nullptr;
    }();
    if (!state) throw std::runtime_error("stand-in engine not found");
    return *state;
}

// Builds one host for the whole process, kept and never destroyed, so every test below shares one
// loaded plug-in and its engine; the engine is made to fail its start during the load actions, and
// the answer is reset afterwards.
Host& LoadedHost() {
    static Host* host = [] {
        Engine().initResult = 14;  // the engine fails to initialise: reported once per process
        auto* h = new Host;
        std::string why;
        // Both load actions must succeed, which is why the first test expects at least two start
        // calls.
        if (!h->Load(PLUGIN_BINARY, why)) ADD_FAILURE() << why;
        else if (h->LoadAction() != kOfxStatOK || h->LoadAction() != kOfxStatOK) ADD_FAILURE() << "load action";
        else if (h->Describe() != kOfxStatOK) ADD_FAILURE() << "describe";
        else if (h->DescribeInContext(kOfxImageEffectContextFilter) != kOfxStatOK) ADD_FAILURE() << "in context";
        Engine().initResult = 0;
        return h;
    }();
    return *host;
}

// Fills each row with its own number so a test can tell from a pixel's value which row it came
// from and in which order rows were handed on.
void SetByteFrame(Clip& clip, int w, int h, bool topDown) {
    Frame& f = clip.frame;
    f.width = w, f.height = h, f.depth = kOfxBitDepthByte, f.components = kOfxImageComponentRGBA;
    f.bytesPerPixel = 4, f.topDown = topDown;
    f.memory.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) std::memset(f.Pixel(0, y), 10 + y, static_cast<size_t>(w) * 4);  // row y holds 10+y
}

// The text below is this look in the stored form: a hex count line, 0000000a for ten bytes, then
// the ten bytes as hex pairs.
const std::vector<unsigned char> kLook = {'V', 'U', '5', 'p', 0, 0, 0, 8, 1, 2};
const char* const kLookText = "0000000a\n56553570000000080102\n";

// Every instance starts with a 6-by-4 bottom-up byte frame on both clips; a test changes the
// frames after this if it needs others.
Effect* NewInstance(const std::string& text) {
    OfxStatus status = kOfxStatFailed;
    Effect* instance = LoadedHost().CreateInstance(text, status);
    EXPECT_EQ(status, kOfxStatOK);
    SetByteFrame(*instance->FindClip("Source"), 6, 4, false);
    SetByteFrame(*instance->FindClip("Output"), 6, 4, false);
    return instance;
}

}  // namespace

TEST(OfxHostFakeEngine, InitFailureIsReportedOnTheFirstInstanceOncePerProcess) {
    Host& host = LoadedHost();
    auto reports = [&host] {
        std::vector<Message> found;
        for (const Message& m : host.Messages())
            if (m.text.find("did not initialize successfully") != std::string::npos) found.push_back(m);
        return found;
    };
    // Loading alone has shown nothing: the report waits for an instance.
    EXPECT_TRUE(reports().empty()) << "a message needs an instance the host can show it on";
    EXPECT_EQ(Engine().lastInitFlags, 3);
    EXPECT_GE(Engine().initCalls, 2);

    Effect* first = NewInstance("");
    Effect* second = NewInstance("");
    // Two instances but one report: only the first instance gets it.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].handle, first->Handle());
    EXPECT_EQ(reports()[0].type, kOfxMessageError);
    host.DestroyInstance(first);
    host.DestroyInstance(second);
}

TEST(OfxHostFakeEngine, AFrameTheEngineDoesNotRenderFailsWithAMessageOnTheInstance) {
    Host& host = LoadedHost();
    Effect* instance = NewInstance(kLookText);
    // A negative result and a positive nonzero one both count as failure.
    for (const int engineResult : {-1, 10}) {
        SCOPED_TRACE(engineResult);
        Engine().renderResult = engineResult;
        host.Messages().clear();
        EXPECT_EQ(host.Render(instance, 3), kOfxStatFailed);
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(host.Messages()[0].handle, instance->Handle());
        EXPECT_EQ(host.Messages()[0].type, kOfxMessageError);
    }
    Engine().renderResult = 0;
    host.Messages().clear();
    EXPECT_EQ(host.Render(instance, 3), kOfxStatOK);
    EXPECT_TRUE(host.Messages().empty());
    // The host counts fetched images that were not released; zero means the failed renders
    // released theirs too.
    EXPECT_EQ(host.OpenImages(), 0);
    host.DestroyInstance(instance);
}

TEST(OfxHostFakeEngine, ALookTextThatCannotBeReadIsReportedNotPassedThrough) {
    Host& host = LoadedHost();
    // One text has a count of ten bytes but only five pairs; the other has no count at all.
    for (const char* stored : {"0000000a\n5655357000", "not a look"}) {
        SCOPED_TRACE(stored);
        Effect* instance = NewInstance(stored);
        std::string identityClip = "unset";
        // kOfxStatReplyDefault here means the plug-in does not declare the frame a pass-through.
        EXPECT_EQ(host.IsIdentity(instance, 0, identityClip), kOfxStatReplyDefault) << "no pass-through";
        host.Messages().clear();
        const int calls = Engine().renderCalls;
        EXPECT_EQ(host.Render(instance, 0), kOfxStatFailed);
        // The count of engine calls is unchanged: the render fails before the engine is reached.
        EXPECT_EQ(Engine().renderCalls, calls);
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_NE(host.Messages()[0].text.find("cannot read the look"), std::string::npos);

        // A readable look mends it.
        ASSERT_EQ(host.SetCustomValue(instance, "customLookData", kLookText, 0), kOfxStatOK);
        EXPECT_EQ(host.Render(instance, 0), kOfxStatOK);
        host.DestroyInstance(instance);
    }
}

// A stored look text copied through another system: "\r\n" line ends, white space before the count.
// It was refused; it reads as the writer's own text does.
TEST(OfxHostFakeEngine, ALookTextWithCrLfLineEndsOrLeadingSpaceRendersTheSameLook) {
    Host& host = LoadedHost();
    // Each variant must hand the engine exactly kLook and raise no message.
    for (const char* stored : {"0000000a\r\n56553570000000080102\r\n", " \t0000000a\n56553570000000080102\n",
                               "\r\n0000000a\r\n5655357000000008\r\n0102\r\n"}) {
        SCOPED_TRACE(stored);
        Effect* instance = NewInstance(stored);
        host.Messages().clear();
        EXPECT_EQ(host.Render(instance, 0), kOfxStatOK);
        EXPECT_TRUE(host.Messages().empty());
        EXPECT_EQ(Engine().session, kLook);
        host.DestroyInstance(instance);
    }
}

TEST(OfxHostFakeEngine, WithoutItsEngineAFrameWithALookFailsAndSaysSo) {
    // The plug-in binary alone in a folder of its own: no engine beside it, none on the search path.
    char folder[] = "/tmp/ofx-no-engine-XXXXXX";
    // mkdtemp replaces the X's in place, so folder then holds the real path used for the copy and
    // for the cleanup.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string copy = std::string(folder) + "/VTVodiruOFX.ofx";
    ASSERT_EQ(std::system(("cp '" + std::string(PLUGIN_BINARY) + "' '" + copy + "'").c_str()), 0);
    // Loading the copy happens in a child, so the shared host and engine of this process are
    // untouched; the child reports each failing step by its own exit code.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Cleared only in the child; the parent's environment stays as the other tests need it.
        unsetenv("LD_LIBRARY_PATH");
        Host host;
        std::string why;
        if (!host.Load(copy, why) || host.LoadAction() != kOfxStatOK || host.Describe() != kOfxStatOK ||
            host.DescribeInContext(kOfxImageEffectContextFilter) != kOfxStatOK)
            std::_Exit(2);
        OfxStatus status = kOfxStatFailed;
        Effect* instance = host.CreateInstance(kLookText, status);
        if (status != kOfxStatOK) std::_Exit(3);
        SetByteFrame(*instance->FindClip("Source"), 6, 4, false);
        SetByteFrame(*instance->FindClip("Output"), 6, 4, false);
        host.Messages().clear();
        // Exit codes 4 and 5 separate a render that did not fail from a failure without the one
        // expected message on this instance.
        if (host.Render(instance, 0) != kOfxStatFailed) std::_Exit(4);
        if (host.Messages().size() != 1 || host.Messages()[0].handle != instance->Handle() ||
            host.Messages()[0].text.find("could not be loaded") == std::string::npos)
            std::_Exit(5);
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::remove(copy.c_str());
    rmdir(folder);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(OfxHostFakeEngine, UnloadExitsTheEngineAndTheNextLoadInitialisesItAgain) {
    Host& host = LoadedHost();
    // Counts are taken relative to the shared record, since earlier tests already called both.
    const int exits = Engine().exitCalls, inits = Engine().initCalls;
    EXPECT_EQ(host.UnloadAction(), kOfxStatOK);
    EXPECT_EQ(Engine().exitCalls, exits + 1);
    // Loading again leaves the shared host loaded for the tests that follow.
    EXPECT_EQ(host.LoadAction(), kOfxStatOK);
    EXPECT_EQ(Engine().initCalls, inits + 1);
}

TEST(OfxHostFakeEngine, TheEngineIsExitedOnceMoreWhenTheProcessEnds) {
    // mkstemp creates the file and fills in its name; it is closed at once since only its path is
    // passed on.
    char log[] = "/tmp/ofx-fake-exit-XXXXXX";
    const int fd = mkstemp(log);
    ASSERT_GE(fd, 0);
    close(fd);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("FAKE_ENGINE_EXIT_LOG", log, 1);
        LoadedHost();
        // std::exit, unlike std::_Exit, runs the process's exit handlers, and the log must then
        // hold exactly one line although the load actions ran twice.
        std::exit(0);  // no unload action: only the process's end exits the engine
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string text;
    if (FILE* f = std::fopen(log, "r")) {
        char buf[64];
        while (std::fgets(buf, sizeof buf, f)) text += buf;
        std::fclose(f);
    }
    std::remove(log);
    EXPECT_EQ(text, "exit\n");
}

TEST(OfxHostFakeEngine, ABundleLoadedByARelativePathFindsItsEngineAfterTheDirectoryChanges) {
    const std::string binary = PLUGIN_BINARY;
    // If the path has no bundle folder, find gives npos and substr keeps the whole path, so the
    // chdir below fails and the child exits with 2.
    const std::string bundleParent = binary.substr(0, binary.find("/VTVodiruOFX.ofx.bundle/"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Loaded by a relative name; then the current directory moves somewhere without an engine.
        if (chdir(bundleParent.c_str()) != 0) std::_Exit(2);
        Host host;
        std::string why;
        if (!host.Load("./VTVodiruOFX.ofx.bundle/Contents/Linux-x86-64/VTVodiruOFX.ofx", why)) std::_Exit(3);
        if (chdir("/") != 0) std::_Exit(4);
        // Resetting the record after the load and before the load action makes initCalls count
        // only the start that the load action makes.
        Engine() = FakeEngineState{};
        if (host.LoadAction() != kOfxStatOK) std::_Exit(5);
        std::_Exit(Engine().initCalls == 1 ? 0 : 6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(OfxHostFakeEngine, EachFrameReachesTheEngineWithItsRowOrderAndFrameNumber) {
    Host& host = LoadedHost();
    Effect* instance = NewInstance(kLookText);
    struct Case {
        bool topDown;
        double time;
        int flags, frame;
    };
    // The two cases differ in row order and time; 12.9 gives frame 12 and -0.5 gives 0, so the
    // time is neither rounded to nearest nor floored below zero.
    for (const Case& c : {Case{false, 12.9, 0x539, 12}, Case{true, -0.5, 0x531, 0}}) {
        SCOPED_TRACE(c.time);
        Clip& source = *instance->FindClip("Source");
        SetByteFrame(source, 6, 4, c.topDown);
        SetByteFrame(*instance->FindClip("Output"), 6, 4, c.topDown);
        const int before = Engine().renderCalls;
        ASSERT_EQ(host.Render(instance, c.time), kOfxStatOK);
        ASSERT_EQ(Engine().renderCalls, before + 1);
        EXPECT_EQ(Engine().flags, c.flags);
        EXPECT_EQ(Engine().frame, c.frame);
        EXPECT_EQ(Engine().session, kLook);
        const BufferDesc& s = Engine().source;
        EXPECT_EQ(s.format, 1);
        EXPECT_EQ(s.width, 6);
        EXPECT_EQ(s.height, 4);
        EXPECT_EQ(s.stride, 6);
        // Bottom-up or top-down, the source handed on starts at the frame's first byte in memory.
        EXPECT_EQ(s.pixels, source.frame.memory.data());  // the lowest-addressed row either way
        EXPECT_EQ(Engine().destination.pixels, instance->FindClip("Output")->frame.memory.data());
    }
    host.DestroyInstance(instance);
}

TEST(OfxHostFakeEngine, ConfirmedSessionStoresTheEditedLookAndFlipsTheHiddenSwitch) {
    Host& host = LoadedHost();
    Effect* instance = NewInstance(kLookText);
    SetByteFrame(*instance->FindClip("Source"), 6, 4, false);  // bottom-up
    // The record is reset so the counts below start at zero; modalResult 1 confirms the session.
    Engine() = FakeEngineState{};
    Engine().modalResult = 1;
    Engine().editedLook = {'V', 'U', '5', 'p', 0, 0, 0, 8, 0xAB, 0xCD, 0xEF};

    host.timeLineTime = 3;
    ASSERT_EQ(host.UserChangesParam(instance, "editButton", kOfxChangeUserEdited, 0), kOfxStatOK);
    EXPECT_EQ(Engine().modal2Calls, 1);
    EXPECT_EQ(Engine().modalFlags, 2);
    EXPECT_EQ(Engine().modalSession, kLook);
    // The editor's frame holds the top row first.
    EXPECT_EQ(Engine().modalFrame.stride, Engine().modalFrame.width);
    ASSERT_EQ(Engine().modalFramePixels.size(), 6u * 4 * 4);
    // Row y holds 10 + y and the frame is bottom-up, so the first byte being 13 shows the top row
    // came first and the last byte, 10, the bottom row.
    EXPECT_EQ(Engine().modalFramePixels.front(), 10 + 3);
    EXPECT_EQ(Engine().modalFramePixels.back(), 10 + 0);

    // The eleven edited bytes are stored as count 0000000b followed by their hex pairs.
    EXPECT_EQ(instance->params.Find("customLookData")->stringValue, "0000000b\n5655357000000008abcdef\n");
    EXPECT_EQ(instance->params.Find("linearGamma")->intValue, 1);

    // The host's notice of the new text made the plug-in take the edited look.
    ASSERT_EQ(host.Render(instance, 1), kOfxStatOK);
    EXPECT_EQ(Engine().session, Engine().editedLook);
    host.DestroyInstance(instance);
}

TEST(OfxHostFakeEngine, TheSessionFrameIsTakenAtTheTimelineTimeElseTheLastRenderElseTheLastChange) {
    Host& host = LoadedHost();
    Effect* instance = NewInstance(kLookText);
    Engine() = FakeEngineState{};
    // A timeline time of 0 is passed over here, so the frame's time comes from the other two
    // sources.
    host.timeLineTime = 0;
    // Nothing rendered yet: the time of the last change, which the button press itself is.
    ASSERT_EQ(host.UserChangesParam(instance, "editButton", kOfxChangeUserEdited, 7), kOfxStatOK);
    EXPECT_EQ(host.lastImageTime, 7);
    ASSERT_EQ(host.Render(instance, 5), kOfxStatOK);
    ASSERT_EQ(host.UserChangesParam(instance, "editButton", kOfxChangeUserEdited, 9), kOfxStatOK);
    EXPECT_EQ(host.lastImageTime, 5);
    host.timeLineTime = 3;
    ASSERT_EQ(host.UserChangesParam(instance, "editButton", kOfxChangeUserEdited, 9), kOfxStatOK);
    EXPECT_EQ(host.lastImageTime, 3);
    EXPECT_EQ(Engine().modal2Calls, 3);
    // Set back because the host is shared with the tests that follow.
    host.timeLineTime = 0;
    host.DestroyInstance(instance);
}

TEST(OfxHostFakeEngine, ASessionWhoseLookCannotBeFetchedKeepsThePreviousLook) {
    Host& host = LoadedHost();
    Effect* instance = NewInstance(kLookText);
    Engine() = FakeEngineState{};
    Engine().modalResult = 1;
    Engine().editedLook = std::vector<unsigned char>(40, 7);
    // GetSessionDataSize still answers 40 but GetSessionData fails, so the plug-in has a size
    // without the bytes.
    Engine().dataAnswer = 0;  // a count without bytes
    ASSERT_EQ(host.UserChangesParam(instance, "editButton", kOfxChangeUserEdited, 0), kOfxStatOK);
    EXPECT_EQ(instance->params.Find("customLookData")->stringValue, kLookText);
    EXPECT_EQ(instance->params.Find("linearGamma")->intValue, 0);
    ASSERT_EQ(host.Render(instance, 1), kOfxStatOK);
    EXPECT_EQ(Engine().session, kLook);

    // A confirmed session with an empty look empties the parameter.
    Engine().dataAnswer = 1;
    // An empty edited look gives a size of 0, and GetSessionData then succeeds for a size of 0
    // while copying nothing.
    Engine().editedLook.clear();
    ASSERT_EQ(host.UserChangesParam(instance, "editButton", kOfxChangeUserEdited, 0), kOfxStatOK);
    EXPECT_EQ(instance->params.Find("customLookData")->stringValue, "");
    std::string identityClip;
    // With no look left, the plug-in declares the frame a pass-through.
    EXPECT_EQ(host.IsIdentity(instance, 0, identityClip), kOfxStatOK);
    host.DestroyInstance(instance);
}

TEST(OfxHostFakeEngine, SessionFailuresAreShownAndChangeNothing) {
    Host& host = LoadedHost();
    Effect* instance = NewInstance(kLookText);
    Engine() = FakeEngineState{};

    // The editor cannot be launched.
    Engine().modalResult = 10;
    host.Messages().clear();
    ASSERT_EQ(host.UserChangesParam(instance, "editButton", kOfxChangeUserEdited, 0), kOfxStatOK);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text, "Sorry, unable to launch the Radivaro application.");

    // No source frame to show.
    instance->FindClip("Source")->hasImage = false;
    host.Messages().clear();
    const int calls = Engine().modal2Calls;
    ASSERT_EQ(host.UserChangesParam(instance, "editButton", kOfxChangeUserEdited, 0), kOfxStatOK);
    EXPECT_EQ(Engine().modal2Calls, calls);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text, "Sorry, unable to create a suitable preview frame for Radivaro.");

    // The button pressed by anything but the user opens nothing.
    instance->FindClip("Source")->hasImage = true;
    // Changes made by the plug-in or by a time change do not count as a press of the button.
    ASSERT_EQ(host.UserChangesParam(instance, "editButton", kOfxChangePluginEdited, 0), kOfxStatOK);
    ASSERT_EQ(host.UserChangesParam(instance, "editButton", kOfxChangeTime, 0), kOfxStatOK);
    EXPECT_EQ(Engine().modal2Calls, calls);
    EXPECT_EQ(instance->params.Find("customLookData")->stringValue, kLookText);
    // Every image fetched during these failed sessions was released.
    EXPECT_EQ(host.OpenImages(), 0);
    host.DestroyInstance(instance);
}
