// The ping-pong pair of off-screen targets and the pass sequence around it.
#include <algorithm>
#include <new>

#include "render/gpu/FboBuffer.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/TextureState.h"
#include "render/gpu/OGLContext.h"

namespace {

// Targets are made at least 256 on each side, while width_ and height_ keep the requested size:
// 100 x 300 gives 256 x 300 targets with width_ 100.
constexpr int32_t kMinTargetSize = 256;

void DisablePrograms() {
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
}

}  // namespace

// Deletes every slot texture that has a recorded format, drops both ping-pong targets and the
// output target, and zeroes the size. Because the size is zeroed, the next CreateRenderTargets
// rebuilds even at an unchanged size.
void OGLContext::ReleaseTargets() {
    for (TextureSlot& slot : slots_) {
        if (slot.texture && slot.internalFormat) {
            const GLuint t = slot.texture;
            glDeleteTextures(1, &t);
            slot = {};
        }
    }
    fbo_[0].reset();
    fbo_[1].reset();
    outputFbo_.reset();
    outputFormat_ = 0;
    drawIndex_ = 0;
    width_ = 0;
    height_ = 0;
}

bool OGLContext::CreateRenderTargets(int32_t width, int32_t height, bool singleTarget) {
    if (width <= 0 || height <= 0) {
        PushError("(%s: bad size %d x %d)", "OGLContext::CreateRenderTargets", width, height);
        return false;
    }
    width = std::min(width, maxRectangleSize_);
    height = std::min(height, maxRectangleSize_);
    // An unchanged size keeps the current targets and returns false without an error.
    if (width == width_ && height == height_) return false;

    drawIndex_ = 0;
    // The context is made current first, so the deletions in ReleaseTargets act on its objects.
    MakeCurrent();
    ReleaseTargets();
    glFinish();

    const int32_t targetWidth = std::max(width, kMinTargetSize);
    const int32_t targetHeight = std::max(height, kMinTargetSize);
    const uint32_t format = ContextFormat();
    int code = 0;
    bool made = false;
    if (framebufferObjects_) {
        made = true;
        // singleTarget makes only fbo_[0]; the loop stops at the first failure.
        for (int i = 0; i < (singleTarget ? 1 : 2) && made; ++i) {
            fbo_[i].reset(new (std::nothrow) FboBuffer);
            if (!fbo_[i]) {
                made = false;
                code = 0;
                break;
            }
            // A nonzero code from Create is a failure and is reported below.
            code = fbo_[i]->Create(targetWidth, targetHeight, format, i);
            made = code == 0;
        }
    }
    // Render-to-texture through pbuffers has no form on this platform's display: without
    // frame-buffer objects no targets can be made. Nor are the two small context pbuffers made: the
    // window context is surfaceless already, and a context made and destroyed with every size change
    // would expose the driver's state kept across destroyed contexts. Passes run in the window
    // context, as with the no-context-pbuffer flag set.
    if (!made) {
        if (code != 0) PushError("(%s: %d)", "OGLContext::CreateDestPBuffers", code);
        else PushError("(%s)", "OGLContext::CreateDestPBuffers");
        return false;
    }
    // The size is recorded only on success; after a failure it stays zero from ReleaseTargets.
    width_ = width;
    height_ = height;
    return true;
}

void OGLContext::BeginRendering(int sourceSlot, bool useFramebufferObjects) {
    // Each run starts with fbo_[0] as the draw target and index 1 as the source.
    drawIndex_ = 0;
    sourceIndex_ = 1;
    MakeCurrent();
    const bool slotIsSource = sourceSlot >= 0 && sourceSlot < kSlotCount && slots_[sourceSlot].texture;
    bool bound = false;
    fboMode_ = framebufferObjects_ && useFramebufferObjects;
    if (fboMode_) {
        if (fbo_[0]) fbo_[0]->BindAsDrawTarget();
        // A valid source slot takes unit 0 in place of fbo_[1].
        if (!slotIsSource && fbo_[1]) {
            fbo_[1]->BindAsTexture(0);
            bound = true;
        }
        glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    }
    if (slotIsSource && textureUnits_ >= 1) {
        TextureState::ActiveUnit(0);
        glEnable(GL_TEXTURE_RECTANGLE_ARB);
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, slots_[sourceSlot].texture);
        bound = true;
    }
    // Sampling is set only when some texture was bound to unit 0.
    if (bound) TextureState::SetSampling(GL_TEXTURE_RECTANGLE_ARB);

    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Turning off colour clamping lets fragment results and read-back keep values outside 0..1;
    // this is skipped on ATI.
    if (vendor_ != kVendorATI && clampColor_) {
        auto clamp = reinterpret_cast<PFNGLCLAMPCOLORARBPROC>(clampColor_);
        clamp(GL_CLAMP_FRAGMENT_COLOR_ARB, GL_FALSE);
        clamp(GL_CLAMP_READ_COLOR_ARB, GL_FALSE);
    }
}

// Swaps the draw and source roles after each pass; outside FBO mode it does nothing. With one
// target only the indices change.
void OGLContext::SwapBuffers() {
    if (!fboMode_) return;
    sourceIndex_ = drawIndex_;
    drawIndex_ = 1 - drawIndex_;
    if (fbo_[0] && fbo_[1]) {
        fbo_[drawIndex_]->BindAsDrawTarget();
        fbo_[sourceIndex_]->BindAsTexture(0);
        glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
        TextureState::SetSampling(GL_TEXTURE_RECTANGLE_ARB);
    }
}

void OGLContext::FinishPass(bool finish) {
    if (!finish) return;
    glFinish();
    // The source index is unbound only after glFinish has let the pass complete.
    if (fboMode_ && framebufferObjects_ && fbo_[sourceIndex_]) fbo_[sourceIndex_]->Unbind();
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    DisablePrograms();
}

void OGLContext::EndRendering() { FinishPass(true); }

void OGLContext::BindTargetAsTexture(int index, int unit) {
    // Only indices 0 and 1 with a target present are bound; anything else is ignored.
    if (index < 0 || index > 1 || !fbo_[index]) return;
    fbo_[index]->BindAsTexture(unit);
}

void OGLContext::BindOutputTarget() {
    // Does nothing when no output target exists.
    if (outputFbo_) outputFbo_->BindAsDrawTarget();
}
