// The render engine's output target.
#include <algorithm>
#include <new>

#include "render/gpu/FboBuffer.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/OGLContext.h"

// Each side of the buffer is at least 256 texels: a 100 x 300 context gets a 256 x 300 buffer.
bool OGLContext::CreateVideoPBuffer(uint32_t targetFormat) {
    MakeCurrent();
    // A zero-size context, or a format already in place, returns false and keeps the current
    // target.
    if (width_ < 1 || height_ < 1 || targetFormat == outputFormat_) return false;
    // From here the old target is gone, so any later failure leaves no target and a format of 0.
    // Only GL_RGBA8 is accepted.
    outputFbo_.reset();
    outputFormat_ = 0;
    if (targetFormat != GL_RGBA8) return false;
    bool made = false;
    if (framebufferObjects_) {
        outputFbo_.reset(new (std::nothrow) FboBuffer);
        if (!outputFbo_) {
            PushError("(%s)", "create video pbuffer");
        } else if (const int code = outputFbo_->Create(std::max(width_, 256), std::max(height_, 256), GL_RGBA8); code != 0) {
            PushError("(%s: %d)", "create video pbuffer", code);
            outputFbo_.reset();
        } else {
            made = true;
        }
    } else {
        PushError("(%s)", "create video pbuffer");
    }
    if (made) outputFormat_ = targetFormat;
    MakeCurrent();
    return made;
}
