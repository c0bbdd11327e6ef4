#pragma once
// Graphics-card fixtures: a GL context on Mesa's surfaceless display with a device probed as a
// capable card, and a program run (load a program, draw one W x H quad over a float image, read the
// floats back). Tests that need the display skip with one message where it cannot be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/tools/GenericWorld.h"
#include "platform/gl/GlContext.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/GraphicsProbe.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"
#include "support/TempDir.h"

namespace GpuHarness {

inline constexpr char kNoDisplay[] = "no EGL display can be opened on this machine (surfaceless Mesa): graphics-card test skipped";

// The GL context of the test program, current on the test thread while a session lives. One context
// serves every test of a program: Mesa's software rasterizer keeps state across contexts that it
// can read after a destroyed context freed it, so tests never destroy theirs. Devices attached to
// it are probed as an ATI card (RADIVARO_GL_VENDOR=ati), which runs the whole graphics-card path on
// Mesa; each device deletes its GL objects (ReleaseResources) before its session ends.
class GlSession {
public:
    GlSession() : vendor_("RADIVARO_GL_VENDOR", "ati") {
        handle_ = SharedContext();
        if (handle_ && !Platform::MakeGlContextCurrent(handle_)) handle_ = {};
    }
    ~GlSession() {
        if (handle_) Platform::MakeGlContextCurrent({});
    }
    GlSession(const GlSession&) = delete;
    GlSession& operator=(const GlSession&) = delete;

    bool Ready() const { return static_cast<bool>(handle_); }
    const Platform::GlContextHandle& Handle() const { return handle_; }

    // Gives the device this context and runs the start-up probe; true when the card path is usable.
    bool Attach(OGLContext& device) const {
        if (!handle_) return false;
        device.SetWindowContext(handle_);
        return ProbeGraphicsCard(device, true);
    }

private:
    static Platform::GlContextHandle SharedContext() {
        static const Platform::GlContextHandle context =
            Platform::OpenGlDisplay() ? Platform::CreateGlContext() : Platform::GlContextHandle{};
        return context;
    }

    TestSupport::ScopedEnv vendor_;
    Platform::GlContextHandle handle_;
};

#define GPU_REQUIRE_DISPLAY(session) \
    if (!(session).Ready()) GTEST_SKIP() << GpuHarness::kNoDisplay

// A probed device of its own on a session; its GL objects go before the context does.
struct Device {
    GlSession session;
    OGLContext gl;
    bool usable = session.Attach(gl);

    Device() = default;
    ~Device() {
        if (session.Ready()) gl.ReleaseResources();
    }
    bool Ready() const { return session.Ready(); }
};

// A device with 32-bit float targets: the agreements asked for are finer than half floats hold.
struct FloatDevice : Device {
    FloatDevice() { gl.SetFloat32(true); }
};

// One pass's program: begun with the source fetch and `temps` temporaries, `body`, ended unclamped.
inline std::string Program(const std::function<void(LowLevelShader&)>& body, int temps = 4) {
    LowLevelShader s;
    s.BeginProgram(0, temps, true, false, 1.0);
    body(s);
    s.EndProgram(false, false, false);
    return s.Text();
}

// What a pass sees besides its source: the tap coordinate sets and textures on other units.
struct PassSetup {
    const int* offsets = nullptr;     // 4 sets x {dx1, dy1, dx2, dy2}: DrawPass's table
    const float* offsetsX = nullptr;  // DrawPassWithOffsets's lists
    const float* offsetsY = nullptr;
    // unit -> image, uploaded in the context format into slot 4 + unit
    std::vector<std::pair<int, const FloatBufferRGBA*>> textures;
};

// Loads `program`, draws it as one quad of the source's size with the source (float RGBA, slot 0)
// on unit 0, and reads the floats back into `result` (row 0 is GL's bottom row, as uploaded).
// Fails with the ring's message when the program does not load.
inline ::testing::AssertionResult RunProgram(OGLContext& gl, const std::string& program, const FloatBufferRGBA& source,
                                             FloatBufferRGBA& result, const PassSetup& setup = {}) {
    const int w = source.width, h = source.height;
    if (gl.ImageWidth() != w || gl.ImageHeight() != h) gl.CreateRenderTargets(w, h, false);
    if (gl.ImageWidth() != w || gl.ImageHeight() != h)
        return ::testing::AssertionFailure() << "no render targets of " << w << " x " << h;
    gl.MakeCurrent();
    const int rowLength = source.rowBytes / static_cast<int>(sizeof(FloatPixelRGBA));
    gl.UploadTexture(11, source.pixels, w, h, rowLength, true, 0, 0, GL_TEXTURE_RECTANGLE_ARB);
    for (const auto& [unit, image] : setup.textures) {
        gl.UploadTexture(11, image->pixels, image->width, image->height,
                         image->rowBytes / static_cast<int>(sizeof(FloatPixelRGBA)), true, unit, 4 + unit,
                         GL_TEXTURE_RECTANGLE_ARB);
    }
    gl.BeginRendering(0, true);
    for (const auto& [unit, image] : setup.textures) gl.BindTexture(unit, 4 + unit, GL_TEXTURE_RECTANGLE_ARB);
    if (!gl.LoadProgram(program.c_str(), static_cast<int32_t>(program.size()))) {
        gl.EndRendering();
        const char* message = gl.NextErrorMessage();
        return ::testing::AssertionFailure() << "program does not load: " << (message ? message : "(no message)")
                                             << "\n" << program;
    }
    if (setup.offsetsX || setup.offsetsY)
        gl.DrawPassWithOffsets(0, 0, w, h, 0, 0, setup.offsetsX, setup.offsetsY, false);
    else
        gl.DrawPass(0, 0, w, h, 0, 0, setup.offsets, false);
    if (!result.AllocatePixels(w, h, false)) return ::testing::AssertionFailure() << "no memory for the result";
    gl.ReadPixels(11, result.pixels, result.rowBytes / static_cast<int>(sizeof(FloatPixelRGBA)), 0, 0, w, h, 0, 0);
    gl.EndRendering();
    return ::testing::AssertionSuccess();
}

// The largest absolute difference of each channel (r, g, b, a) over two images of one size;
// NaN where either image holds one.
struct ChannelDifference {
    float channel[4] = {0, 0, 0, 0};
    float Max() const { return std::max(std::max(channel[0], channel[1]), std::max(channel[2], channel[3])); }
};

inline ChannelDifference Difference(const FloatBufferRGBA& a, const FloatBufferRGBA& b) {
    ChannelDifference d;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x)
            for (int c = 0; c < 4; ++c) {
                const float diff = std::fabs((&a.Row(y)[x].r)[c] - (&b.Row(y)[x].r)[c]);
                d.channel[c] = std::isnan(diff) ? diff : std::max(d.channel[c], diff);
            }
    return d;
}

inline std::ostream& operator<<(std::ostream& out, const ChannelDifference& d) {
    return out << "largest difference r " << d.channel[0] << ", g " << d.channel[1] << ", b " << d.channel[2] << ", a "
               << d.channel[3];
}

}  // namespace GpuHarness
