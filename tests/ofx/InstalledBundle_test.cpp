// The plug-in installed as the README says (scripts/install-ofx.sh into a folder), loaded by a host
// from that folder: its "Apply Look..." button opens the editor installed beside the engine, found
// with no setting naming it, on the host's frame, and OK hands the look back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "TestHost.h"
#include "support/TempDir.h"

// Last: the X11 headers define macros that other headers use as names.
#include "support/X11Client.h"

using namespace TestOfx;
namespace fs = std::filesystem;

namespace {

bool Poll(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return done();
}

}  // namespace

TEST(InstalledBundle, TheButtonOpensTheInstalledEditorOnTheFrameAndOKHandsTheLookBack) {
    TestSupport::X11Client x11;
    if (!x11.Connected()) GTEST_SKIP() << "no X display; this test runs under xvfb-run";
    TestSupport::TempDir dir;
    const std::string plugins = dir / "ofx";
    const std::string install = "bash '" SOURCE_DIR "/scripts/install-ofx.sh' '" + plugins + "' '" BUILD_DIR "' > '" +
                                std::string(dir / "install.log") + "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << "the install failed; see " << std::string(dir / "install.log");
    const fs::path binaries = fs::path(plugins) / "VTVodiruOFX.ofx.bundle/Contents/Linux-x86-64";
    for (const char* part : {"VTVodiruOFX.ofx", "RadivaroRenderer_x64.so", "RozuvodoreZU", "default.jpg",
                             "Help/Radivaro/DO_Ruvovezo_z1.0_Arede.html", "Dovuz/Low Key.vu5", "Dovuz/Tone"})
        EXPECT_TRUE(fs::exists(binaries / part)) << part;
    struct stat info {};
    ASSERT_EQ(stat((binaries / "Dovuz/Tone").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0555, 0555u) << "the library is not readable by every user";

    // A user of its own, with no setting that names the editor.
    TestSupport::ScopedUserFolders folders;
    TestSupport::ScopedEnv ns("RADIVARO_IPC_NAMESPACE", "rzi" + std::to_string(getpid()));
    TestSupport::ScopedEnv video("SDL_VIDEODRIVER", "x11"), render("SDL_RENDER_DRIVER", "software"),
        bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    Host host;
    std::string why;
    ASSERT_TRUE(host.Load((binaries / "VTVodiruOFX.ofx").string(), why)) << why;
    ASSERT_EQ(host.LoadAction(), kOfxStatOK);
    ASSERT_EQ(host.Describe(), kOfxStatOK);
    ASSERT_EQ(host.DescribeInContext(kOfxImageEffectContextFilter), kOfxStatOK);
    OfxStatus status = kOfxStatFailed;
    Effect* instance = host.CreateInstance("", status);
    ASSERT_EQ(status, kOfxStatOK);
    for (const char* name : {"Source", "Output"}) {
        Frame& f = instance->FindClip(name)->frame;
        f.width = 320, f.height = 180, f.depth = kOfxBitDepthByte, f.components = kOfxImageComponentRGBA;
        f.bytesPerPixel = 4, f.topDown = true;
        f.memory.assign(static_cast<size_t>(f.width) * f.height * 4, 0);
        for (int y = 0; y < f.height; ++y) std::memset(f.Pixel(0, y), y < f.height / 2 ? 200 : 40, static_cast<size_t>(f.width) * 4);
    }

    auto pressed = std::async(std::launch::async, [&] { return host.UserChangesParam(instance, "editButton", kOfxChangeUserEdited, 0); });
    ::Window window = 0;
    ASSERT_TRUE(Poll([&] { return (window = x11.FindWindow("Revivazero (Radivaro)")) != 0; }, 90)) << "no editor came";
    // Return is OK once the editor has taken the frame in; before, it is pressed again.
    bool answered = false;
    for (int i = 0; i < 60 && !answered; ++i) {
        std::system(("xdotool key --window " + std::to_string(window) + " Return >/dev/null 2>&1").c_str());
        answered = pressed.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    }
    ASSERT_TRUE(answered) << "OK did not answer the host";
    EXPECT_EQ(pressed.get(), kOfxStatOK);
    EXPECT_FALSE(instance->params.Find("customLookData")->stringValue.empty()) << "no look came back";
    host.DestroyInstance(instance);
    host.UnloadAction();
    EXPECT_TRUE(Poll([&] { return x11.FindWindow("Revivazero (Radivaro)") == 0; }, 20)) << "the editor stayed after the unload";
}
