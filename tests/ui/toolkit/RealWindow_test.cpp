// Runs under xvfb-run: one event script drives the headless window and a real SDL window, and both
// must show the same pixels. The real window's picture is read back from the X server and saved.
#include "platform/window/HeadlessWindow.h"
#include "platform/window/SdlWindow.h"
#include "support/PngWriter.h"
#include "support/ToolkitPanes.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

constexpr int kWidth = 80, kHeight = 60;

std::vector<uint32_t> Play(Platform::Window& window, int settleMs, int backWidth, int backHeight) {
    DemoTree demo(kWidth, kHeight);
    EnsureBackBuffer(backWidth, backHeight);
    {
        WindowHost host(window);
        host.SetRoot(demo.root.get());
        host.RunFor(settleMs);  // the real window maps and is exposed
        Platform::WindowEvent paint;
        paint.kind = Platform::WindowEventKind::Paint;
        host.Dispatch(paint);
        PlayScript(window, host, DemoScript());
        host.RunFor(settleMs);
        host.SetRoot(nullptr);
    }
    FreeBackBuffer();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!window.ReadPixels(pixels, w, h) || w != kWidth || h != kHeight) pixels.clear();
    return pixels;
}

}  // namespace

TEST(RealWindow, TheDemoScriptShowsTheSamePixelsAsTheHeadlessWindow) {
    std::string error;
    std::unique_ptr<Platform::Window> real = Platform::CreateSdlWindow("toolkit script", kWidth, kHeight, error);
    if (!real) GTEST_SKIP() << "no display for a real window (" << error << "); run under xvfb-run";
    real->Show(true);

    Platform::HeadlessWindow headless(kWidth, kHeight);
    const std::vector<uint32_t> expected = Play(headless, 0, kWidth, kHeight);
    // The real run goes through a tiny back buffer, so tiling is checked against the screen too.
    const std::vector<uint32_t> shown = Play(*real, 300, 7, 5);
    ASSERT_EQ(shown.size(), expected.size()) << "the real window could not be read back";
    ASSERT_TRUE(WritePng(SCREENSHOT_DIR "/toolkit_real_window.png", shown, kWidth, kHeight));
    int differing = 0;
    for (size_t i = 0; i < shown.size(); ++i) differing += (shown[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << "pixels differ between the real and the headless window";
}
