// The graphics-card pass services the renders and the tools' programs build their passes with.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"

namespace {

constexpr int kPassTemps = 4;
// The divisor of the view rotation: a 14-digit pi, kept so rotated passes match the processor.
constexpr double kPi = 3.14159265358979;

}  // namespace

// Opens a program only when none is open, so calling it while a pass is being built keeps that
// pass and adds nothing.
void Pipeline::BeginProgram(bool fetch) {
    if (shader_->Text().empty()) shader_->BeginProgram(inputTextureUnit, kPassTemps, fetch, false, 1.0);
}

// Any pending linear operation is written into the open program before it is closed and loaded.
// After drawing, the text is cleared, so the next emit finds no open program until one is begun.
void Pipeline::DrawOpenProgram(int32_t texX, int32_t texY, int32_t width, int32_t height, int32_t viewX,
                               int32_t viewY, const int* offsets, const float* offsetsX, const float* offsetsY,
                               bool withLists, bool finish) {
    FlushLinearOp();
    shader_->EndProgram(false, false, false);
    // A refused program would draw the source unchanged: the render must report it.
    if (!glContext_->LoadProgram(shader_->TextData(), static_cast<int32_t>(shader_->TextLength())))
        gpuPassFailed_ = true;
    // A width or height of 0 stands for the render size: with a 640 x 480 render, a 0 x 0 request
    // draws 640 x 480.
    const int32_t w = width ? width : renderWidth;
    const int32_t h = height ? height : renderHeight;
    if (withLists) glContext_->DrawPassWithOffsets(texX, texY, w, h, viewX, viewY, offsetsX, offsetsY, finish);
    else glContext_->DrawPass(texX, texY, w, h, viewX, viewY, offsets, finish);
    shader_->Clear();
}

// Draws the open program over the whole render size, then swaps the targets so that result becomes
// the next pass's input. It then always begins a new program, so the emits that follow have one to
// write into. The swap happens even when no program was open.
void Pipeline::FlushPass(bool fetch) {
    if (!shader_->Text().empty()) DrawOpenProgram(0, 0, renderWidth, renderHeight, 0, 0, nullptr, nullptr, nullptr, false, false);
    glContext_->SwapBuffers();
    shader_->BeginProgram(inputTextureUnit, kPassTemps, fetch, false, 1.0);
}

// In single-pass mode a program is never split. Otherwise, when n more instructions would not fit,
// the open program is drawn and a fetching one takes its place.
void Pipeline::ReserveInstructions(int32_t n) {
    if (singlePass || shader_->HasRoom(n)) return;
    FlushPass(true);
}

void Pipeline::DrawPass(int32_t texX, int32_t texY, int32_t width, int32_t height, int32_t viewX, int32_t viewY,
                        const int* offsets, bool finish) {
    // With no open program there is nothing to draw and no swap is made.
    if (shader_->Text().empty()) return;
    DrawOpenProgram(texX, texY, width, height, viewX, viewY, offsets, nullptr, nullptr, false, finish);
}

void Pipeline::DrawPassWithOffsets(int32_t texX, int32_t texY, int32_t width, int32_t height, int32_t viewX,
                                   int32_t viewY, const float* offsetsX, const float* offsetsY, bool finish) {
    if (shader_->Text().empty()) return;
    DrawOpenProgram(texX, texY, width, height, viewX, viewY, nullptr, offsetsX, offsetsY, true, finish);
}

// With renderSize false, the image size is divided by renderScale and rounded up. A 1000 x 500
// image at scale 3.0 gives 334 x 167, and at scale 0.5 gives 2000 x 1000.
void Pipeline::GetRenderSize(int32_t* width, int32_t* height, bool renderSize) {
    if (renderSize) {
        *width = renderWidth;
        *height = renderHeight;
        return;
    }
    GetImageSize(width, height);
    if (renderScale == 1.0) return;
    const double w = std::ceil(*width / renderScale), h = std::ceil(*height / renderScale);
    // A scale of 0 or NaN gives no size to divide by: keep the image size.
    if (!(w >= 0.0 && w <= std::numeric_limits<int32_t>::max() && h >= 0.0 && h <= std::numeric_limits<int32_t>::max()))
        return;
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
}

// CopyPass is tried first. When it fails on ATI, the pixels go through a float buffer that is read
// back and uploaded; on other vendors the context's own copy is used. The slot is bound to the
// unit in every case.
void Pipeline::CopyToTexture(int32_t x, int32_t y, int32_t width, int32_t height, int unit, int slot) {
    OGLContext& gl = *glContext_;
    const bool copied = gl.CopyPass(width, height, unit, slot, GL_TEXTURE_RECTANGLE_ARB);
    if (!copied && gl.IsVendorATI()) {
        if (width > 0 && height > 0 && width <= gl.MaxRectangleSize() && height <= gl.MaxRectangleSize()) {
            FloatBufferRGBA buffer;
            if (buffer.AllocatePixels(width, height, false)) {
                gl.ReadPixels(11, buffer.pixels, width, x, y, width, height, 0, 0);
                gl.UploadTexture(11, buffer.pixels, width, height, width, true, unit, slot, GL_TEXTURE_RECTANGLE_ARB);
            } else {
                gl.PushError("(%s: no memory for %d x %d)", "Pipeline::CopyToTexture", width, height);
            }
        } else if (width != 0 || height != 0) {
            // A 0 x 0 request is nothing to copy and reports no error; any other size out of range
            // does.
            gl.PushError("(%s: bad size %d x %d)", "Pipeline::CopyToTexture", width, height);
        }
    } else if (!copied) {
        gl.CopyToTexture(x, y, width, height, unit, slot, GL_TEXTURE_RECTANGLE_ARB);
    }
    gl.BindTexture(unit, slot, GL_TEXTURE_RECTANGLE_ARB);
}

// The noise is rebuilt on every call when animated, or when the image has outgrown the texture
// already in the slot; otherwise that texture is only rebound. A failure sets gpuPassFailed_ and
// returns before binding.
void Pipeline::BindNoiseTexture(int unit) {
    OGLContext& gl = *glContext_;
    int32_t w = 0, h = 0;
    GetImageSize(&w, &h);
    const int slot = animatedNoise ? kAnimatedNoiseSlot : kNoiseSlot;
    int32_t haveW = 0, haveH = 0;
    gl.TextureSize(slot, &haveW, &haveH);
    if (animatedNoise || w > haveW || h > haveH) {
        // The image size comes from a host or a look: refuse it before the noise image is allocated.
        if (w <= 0 || h <= 0 || w > gl.MaxRectangleSize() || h > gl.MaxRectangleSize()) {
            gl.PushError("(%s: bad size %d x %d)", "Pipeline::BindNoiseTexture", w, h);
            gpuPassFailed_ = true;
            return;
        }
        std::vector<uint8_t> noise;
        try {
            noise.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        } catch (const std::bad_alloc&) {
            gl.PushError("(%s: no memory for %d x %d)", "Pipeline::BindNoiseTexture", w, h);
            gpuPassFailed_ = true;
            return;
        }
        // Park-Miller minimal standard, its four bytes least significant first as R, G, B, A.
        std::minstd_rand0 generator(static_cast<std::minstd_rand0::result_type>(noiseSeed));
        // Seeded from noiseSeed, so the same seed gives the same noise. Each output is below 2^31,
        // so the alpha byte never exceeds 127.
        for (size_t i = 0; i < noise.size(); i += 4) {
            const uint32_t x = static_cast<uint32_t>(generator());
            noise[i] = static_cast<uint8_t>(x);
            noise[i + 1] = static_cast<uint8_t>(x >> 8);
            noise[i + 2] = static_cast<uint8_t>(x >> 16);
            noise[i + 3] = static_cast<uint8_t>(x >> 24);
        }
        gl.UploadTexture(1, noise.data(), w, h, w, false, unit, slot, GL_TEXTURE_RECTANGLE_ARB);
    }
    gl.BindTexture(unit, slot, GL_TEXTURE_RECTANGLE_ARB);
}

// The translate, scale and rotate calls below multiply onto this identity, so the order of those
// calls decides the composed view.
void Pipeline::ResetView() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The view moves opposite to the given offset: (10, 5) translates by (-10, -5).
void Pipeline::TranslateView(double x, double y) { glTranslated(-x, -y, 0.0); }

void Pipeline::ScaleView(double sx, double sy) { glScaled(sx, sy, 1.0); }

// The angle is in radians and its sign is flipped: an angle of kPi / 2 becomes -90 degrees.
void Pipeline::RotateView(double angle) { glRotated(-angle * 180.0 / kPi, 0.0, 0.0, 1.0); }
