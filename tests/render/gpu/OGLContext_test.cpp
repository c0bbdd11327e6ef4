/*
 * Tests how OGLContext sorts a GL vendor, runs its capability probe and picks pixel formats, along
 * with the extension-string parser and ProbeGraphicsCard, on the machine's own GL, which the tests
 * expect to be Mesa. ProbeContext opens a platform GL context, makes it current and hands it to
 * the device. Its destructor undoes this and frees the extension list, so each test starts from
 * fresh extension state. ScopedEnv sets or clears RADIVARO_GL_VENDOR for its scope, and only the
 * values ati and nv force a vendor.
 */
#include "render/gpu/OGLContext.h"

#include <gtest/gtest.h>

#include "render/gpu/GLExtensions.h"
#include "render/gpu/GraphicsProbe.h"
#include "tests/support/TempDir.h"

using TestSupport::ScopedEnv;

namespace {

// A context current on the test thread for the probe; skips the test when the machine has no display.
class ProbeContext {
public:
    // With no display, handle_ stays empty, so Ready is false and REQUIRE_DISPLAY skips the test.
    // The device gets the handle only once it is current.
    ProbeContext() {
        if (!Platform::OpenGlDisplay()) return;
        handle_ = Platform::CreateGlContext();
        if (handle_ && Platform::MakeGlContextCurrent(handle_)) device.SetWindowContext(handle_);
    }
    // The device's GL objects are released while its context is still current, then the context is
    // unbound and destroyed.
    ~ProbeContext() {
        device.ReleaseResources();
        Platform::MakeGlContextCurrent({});
        Platform::DestroyGlContext(handle_);
        ReleaseGLExtensionList();
    }
    // This tests only the handle, so a context that failed to become current still counts as
    // ready.
    bool Ready() const { return static_cast<bool>(handle_); }
    OGLContext device;

private:
    Platform::GlContextHandle handle_;
};

// The macro expands to an unbraced if, so it has to stand alone as a statement and must never be
// followed by an else.
#define REQUIRE_DISPLAY(ctx) \
    if (!(ctx).Ready()) GTEST_SKIP() << "no EGL display can be opened on this machine (surfaceless Mesa)"

}  // namespace

TEST(OGLContext, MesaIsAnotherVendorAndNeverCapable) {
    // Unsetting the variable lets the driver's real vendor string decide.
    ScopedEnv vendor("RADIVARO_GL_VENDOR", std::nullopt);
    ProbeContext ctx;
    REQUIRE_DISPLAY(ctx);
    EXPECT_FALSE(ctx.device.QueryCapabilities());
    EXPECT_EQ(ctx.device.Vendor(), OGLContext::kVendorOther);
    EXPECT_EQ(ctx.device.NativeAluInstructions(), 0) << "never queried for a vendor that is not capable";
    EXPECT_FALSE(ctx.device.Renderer().empty());
    EXPECT_EQ(ctx.device.ContextFormat(), 0x8058u) << "GL_RGBA8";

    // The value intel is not an override, so the result matches the unset case.
    ScopedEnv unknown("RADIVARO_GL_VENDOR", "intel");
    EXPECT_FALSE(ctx.device.QueryCapabilities()) << "only ati and nv override the vendor";
}

TEST(OGLContext, OverriddenAsAtiTheProbePassesOnMesa) {
    ScopedEnv vendor("RADIVARO_GL_VENDOR", "ati");
    ProbeContext ctx;
    REQUIRE_DISPLAY(ctx);
    ASSERT_TRUE(ctx.device.QueryCapabilities()) << ctx.device.Renderer();
    EXPECT_TRUE(ctx.device.IsVendorATI());
    EXPECT_GE(ctx.device.NativeAluInstructions(), 32);
    EXPECT_GE(ctx.device.MaxRectangleSize(), 2048);
    EXPECT_TRUE(ctx.device.CheckRectangleSupport());
    EXPECT_TRUE(ctx.device.HasFramebufferObjects());
    EXPECT_TRUE(ctx.device.CheckFloatSupport()) << "GL_ARB_color_buffer_float counts as float pixel formats";
    EXPECT_TRUE(ctx.device.HasFloatTextures());
    EXPECT_FALSE(ctx.device.HasNVFloatBuffer());

    // The ATI formats with float textures, by the two precision flags.
    struct Case {
        bool float32, opaque;
        uint32_t format;
    };
    // float32 and opaque together pick one of four formats. The table is the expected mapping for
    // ATI with float textures.
    for (const Case c : {Case{false, false, 0x881A}, Case{false, true, 0x881B}, Case{true, false, 0x8814}, Case{true, true, 0x8815}}) {
        ctx.device.SetFloat32(c.float32);
        ctx.device.SetOpaque(c.opaque);
        EXPECT_EQ(ctx.device.ContextFormat(), c.format) << c.float32 << c.opaque;
    }
    // Pending GL errors are drained so that the check below sees only errors raised by
    // ReleaseResources.
    while (glGetError() != GL_NO_ERROR) {
    }
    ctx.device.ReleaseResources();  // nothing made: no effect, no error
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(OGLContext, OverriddenAsNvidiaWithoutItsFloatBufferGetsEightBitTargets) {
    ScopedEnv vendor("RADIVARO_GL_VENDOR", "nv");
    ProbeContext ctx;
    REQUIRE_DISPLAY(ctx);
    ASSERT_TRUE(ctx.device.QueryCapabilities());
    EXPECT_EQ(ctx.device.Vendor(), OGLContext::kVendorNVIDIA);
    // Mesa has no NV float buffer, so even with 32-bit floats requested the format stays GL_RGBA8.
    ctx.device.CheckFloatSupport();
    ctx.device.SetFloat32(true);
    EXPECT_EQ(ctx.device.ContextFormat(), 0x8058u);
}

TEST(GLExtensions, NamesAreWholeWordsAndVersionsComeFromTheVersionString) {
    ProbeContext ctx;
    REQUIRE_DISPLAY(ctx);
    // Names may be separated by spaces, tabs or newlines. The cases show that a list passes only
    // when each whole-word name is supported, that an empty list passes, and that null fails.
    EXPECT_TRUE(InitGLExtensions("GL_VERSION_1_2 GL_VERSION_1_5\tGL_ARB_texture_float\n"));
    EXPECT_FALSE(InitGLExtensions("GL_ARB_texture_float GL_NOT_AN_EXTENSION"));
    EXPECT_FALSE(InitGLExtensions("GL_ARB_texture_flo")) << "a prefix of a name is not the name";
    EXPECT_TRUE(InitGLExtensions("WGL_ARB_pixel_format WGL_ARB_pbuffer WGL_ARB_render_texture"));
    EXPECT_FALSE(InitGLExtensions("WGL_NV_float_buffer"));
    EXPECT_TRUE(InitGLExtensions(""));
    EXPECT_FALSE(InitGLExtensions(nullptr));
    EXPECT_TRUE(InitGLExtensions("GL_ARB_fragment_program"));
    EXPECT_NE(GLEntry().GetProgramivARB, nullptr);
}

TEST(OGLContext, VendorRuleAndItsOverride) {
    struct Case {
        const char* vendor;
        const char* forced;
        int32_t kind;
    };
    // A string containing both NV and ATI sorts as ATI. The override ignores case, since both "NV"
    // and "ati" work. An empty override leaves the vendor string to decide.
    for (const Case c : {Case{"ATI Technologies Inc.", nullptr, OGLContext::kVendorATI},
                         Case{"NVIDIA Corporation", nullptr, OGLContext::kVendorNVIDIA},
                         Case{"NVATI", nullptr, OGLContext::kVendorATI},  // both: ATI
                         Case{"Mesa/X.org", nullptr, OGLContext::kVendorOther},
                         Case{"Mesa/X.org", "ati", OGLContext::kVendorATI},
                         Case{"Mesa/X.org", "NV", OGLContext::kVendorNVIDIA},
                         Case{"Mesa/X.org", "intel", OGLContext::kVendorOther},
                         Case{"NVIDIA Corporation", "", OGLContext::kVendorNVIDIA}})
        EXPECT_EQ(OGLContext::ClassifyVendor(c.vendor, c.forced), c.kind) << c.vendor << " / " << (c.forced ? c.forced : "-");
}

TEST(GraphicsProbe, MesaRendersOnTheProcessorUnlessOverridden) {
    {
        ScopedEnv vendor("RADIVARO_GL_VENDOR", std::nullopt);
        ProbeContext ctx;
        REQUIRE_DISPLAY(ctx);
        // With no override, Mesa fails the probe and Float32 stays false.
        EXPECT_FALSE(ProbeGraphicsCard(ctx.device, false));
        EXPECT_FALSE(ctx.device.Float32());
    }
    ScopedEnv vendor("RADIVARO_GL_VENDOR", "ati");
    for (bool engineRules : {false, true}) {
        ProbeContext ctx;
        EXPECT_TRUE(ProbeGraphicsCard(ctx.device, engineRules));
        // With both engineRules values, Float32 is on exactly when the maximum rectangle size is
        // at least 8192.
        EXPECT_EQ(ctx.device.Float32(), ctx.device.MaxRectangleSize() >= 8192) << "llvmpipe: " << ctx.device.MaxRectangleSize();
    }
}
