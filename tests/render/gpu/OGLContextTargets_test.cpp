/*
 * Tests the render targets of the OGLContext held by a GpuHarness Device: how their size follows a
 * request, how bad sizes are refused, float values surviving passes that alternate between two
 * targets, the status from an incomplete FboBuffer, and a context that was never probed. Most
 * tests follow the order CreateRenderTargets, UploadTexture, BeginRendering, LoadProgram,
 * DrawPass, ReadPixels, EndRendering. Refusals are checked through NextErrorMessage, which hands
 * back one queued message per call.
 */
#include <gtest/gtest.h>

#include "render/gpu/FboBuffer.h"
#include "support/GpuHarness.h"

using GpuHarness::Device;

TEST(OGLContextTargets, SizesFollowTheRequestAndTargetsAreAtLeast256) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    OGLContext& gl = d.gl;

    ASSERT_TRUE(gl.CreateRenderTargets(100, 50, false));
    EXPECT_EQ(gl.ImageWidth(), 100);
    EXPECT_EQ(gl.ImageHeight(), 50);
    for (int i : {0, 1}) {
        ASSERT_NE(gl.Target(i), nullptr);
        // A 100 x 50 request gives 256 x 256 targets, while ImageWidth and ImageHeight keep the
        // requested size.
        EXPECT_EQ(gl.Target(i)->Width(), 256);
        EXPECT_EQ(gl.Target(i)->Height(), 256);
        EXPECT_EQ(gl.Target(i)->InternalFormat(), gl.ContextFormat());
    }
    // False here means nothing changed rather than a failure, so a false result alone cannot be
    // read as an error.
    EXPECT_FALSE(gl.CreateRenderTargets(100, 50, false)) << "same size: nothing to do";

    // Bad sizes keep the old targets and say why.
    for (auto [w, h] : {std::pair{0, 100}, {100, 0}, {-5, 50}, {100, -1}}) {
        // Zero or negative in either dimension is refused, and the message repeats the exact width
        // and height, for example "bad size -5 x 50".
        EXPECT_FALSE(gl.CreateRenderTargets(w, h, false)) << w << " x " << h;
        EXPECT_EQ(gl.ImageWidth(), 100);
        ASSERT_NE(gl.Target(0), nullptr);
        const char* message = gl.NextErrorMessage();
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message, ("(OGLContext::CreateRenderTargets: bad size " + std::to_string(w) + " x " +
                               std::to_string(h) + ")").c_str());
    }

    // A size above the limit clamps; asking again is the same size.
    const int limit = gl.MaxRectangleSize();
    // The width 1000 above the limit is clamped to the limit. The repeated request then clamps to
    // the same size and returns false.
    ASSERT_TRUE(gl.CreateRenderTargets(limit + 1000, 300, false));
    EXPECT_EQ(gl.ImageWidth(), limit);
    EXPECT_EQ(gl.ImageHeight(), 300);
    EXPECT_FALSE(gl.CreateRenderTargets(limit + 1000, 300, false));

    // A new size empties the texture slots with the targets.
    float pixel[4] = {1, 2, 3, 4};
    gl.UploadTexture(11, pixel, 1, 1, 1, true, 0, 5, GL_TEXTURE_RECTANGLE_ARB);
    ASSERT_NE(gl.Slot(5).texture, 0u);
    // The third argument true leaves Target(1) null. Resizing also empties slot 5, which was
    // filled just above.
    ASSERT_TRUE(gl.CreateRenderTargets(64, 64, true));
    EXPECT_EQ(gl.Slot(5).texture, 0u);
    EXPECT_NE(gl.Target(0), nullptr);
    EXPECT_EQ(gl.Target(1), nullptr) << "single target";
    EXPECT_EQ(gl.NextErrorMessage(), nullptr);
}

TEST(OGLContextTargets, PassesPingPongAndFloatTargetsKeepValuesOutsideZeroToOne) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    OGLContext& gl = d.gl;
    ASSERT_TRUE(gl.CreateRenderTargets(3, 2, false));

    // The values fall outside zero to one and include negative zero, so an 8-bit target would
    // clamp them. After three doublings each comes back times 8, so -2.5 reads back as -20 and 100
    // as 800.
    const float source[6][4] = {{-2.5f, 0.0f, 1.0f, 1.0f}, {3.75f, -0.125f, 0.5f, 0.25f}, {100.0f, 1e-3f, -1e3f, 2.0f},
                                {0.1f, 0.2f, 0.3f, 0.4f},  {-0.0f, 7.0f, 8.0f, -9.0f},    {0.5f, 0.5f, 0.5f, 0.5f}};
    gl.UploadTexture(11, source, 3, 2, 3, true, 0, 0, GL_TEXTURE_RECTANGLE_ARB);
    const std::string doubler = "!!ARBfp1.0\nTEMP t0;\nTEX t0, fragment.texcoord, texture[0], RECT;\n"
                                "ADD result.color, t0, t0;\nEND\n";

    // Three passes: source -> target 0 -> target 1 -> target 0, doubling each time.
    gl.BeginRendering(0, true);
    EXPECT_TRUE(gl.FboMode());
    for (int pass = 0; pass < 3; ++pass) {
        // DrawIndex runs 0, 1, 0 because SwapBuffers follows only the first two passes. ReadPixels
        // therefore reads the image drawn last.
        EXPECT_EQ(gl.DrawIndex(), pass % 2);
        ASSERT_TRUE(gl.LoadProgram(doubler.c_str(), static_cast<int32_t>(doubler.size())));
        gl.DrawPass(0, 0, 0, 0, 0, 0, nullptr, false);
        if (pass < 2) gl.SwapBuffers();
    }
    float back[6][4];
    gl.ReadPixels(11, back, 3, 0, 0, 0, 0, 0, 0);
    gl.EndRendering();
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(back[i][c], 8.0f * source[i][c]) << i << "/" << c;
}

TEST(OGLContextTargets, AnIncompleteFrameBufferReportsItsStatus) {
    Device d;
    GPU_REQUIRE_DISPLAY(d);
    ASSERT_TRUE(d.usable);
    FboBuffer fbo;
    // A depth format is no colour attachment.
    const int status = fbo.Create(16, 16, GL_DEPTH_COMPONENT24, 0);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, static_cast<int>(GL_FRAMEBUFFER_COMPLETE_EXT));
    FboBuffer good;
    EXPECT_EQ(good.Create(16, 16, d.gl.ContextFormat(), 0), 0);
}

TEST(OGLContextTargets, WithoutFrameBufferObjectsNoTargetsAreMadeAndTheRingSaysSo) {
    GpuHarness::GlSession session;
    GPU_REQUIRE_DISPLAY(session);
    // Without a probe no frame-buffer objects are known. Creation fails with the pbuffer message
    // and ImageWidth stays 0.
    OGLContext gl;  // never probed: no frame-buffer objects known
    gl.SetWindowContext(session.Handle());
    EXPECT_FALSE(gl.CreateRenderTargets(64, 64, false));
    EXPECT_EQ(gl.ImageWidth(), 0);
    EXPECT_STREQ(gl.NextErrorMessage(), "(OGLContext::CreateDestPBuffers)");
    // The failed size is not kept, so the same request is tried again and pushes the same message.
    EXPECT_FALSE(gl.CreateRenderTargets(64, 64, false)) << "the same size is tried again";
    EXPECT_STREQ(gl.NextErrorMessage(), "(OGLContext::CreateDestPBuffers)");
    gl.ReleaseResources();
}
