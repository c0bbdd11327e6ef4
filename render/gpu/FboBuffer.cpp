/*
 * Manages one off-screen render target. Create makes a framebuffer object and attaches a rectangle
 * colour texture to it. BindAsDrawTarget sends drawing into that target, and BindAsTexture and
 * Unbind expose the texture on a texture unit so a later pass can read it. unit_ remembers the
 * last unit the texture was bound to, so Unbind and the destructor disable that same unit. All
 * extension calls go through GLEntry, so the framebuffer entry points must already be loaded.
 */
#include "render/gpu/FboBuffer.h"

#include "render/gpu/GLExtensions.h"
#include "render/gpu/TextureState.h"

FboBuffer::~FboBuffer() {
    const GLEntryPoints& gl = GLEntry();
    // Disables and unbinds the texture on the unit it was last bound to before anything is
    // deleted.
    if (texture_) Unbind();
    // Makes the default framebuffer current so the one about to be deleted is not bound.
    if (framebuffer_ && gl.BindFramebufferEXT) gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // The framebuffer goes first, so its attachment is never a deleted texture.
    if (framebuffer_ && gl.DeleteFramebuffersEXT) {
        const GLuint f = framebuffer_;
        gl.DeleteFramebuffersEXT(1, &f);
    }
    if (texture_) {
        const GLuint t = texture_;
        glDeleteTextures(1, &t);
    }
}

int FboBuffer::Create(int32_t width, int32_t height, uint32_t internalFormat, int) {
    const GLEntryPoints& gl = GLEntry();
    // With no framebuffer entry points, or with a width or height of 0 or less, nothing is created
    // and no member changes.
    if (!gl.GenFramebuffersEXT || width <= 0 || height <= 0) return GL_FRAMEBUFFER_UNSUPPORTED_EXT;
    width_ = width;
    height_ = height;
    internalFormat_ = internalFormat;
    GLuint f = 0;
    gl.GenFramebuffersEXT(1, &f);
    framebuffer_ = f;
    gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);

    GLuint t = 0;
    glGenTextures(1, &t);
    texture_ = t;
    unit_ = 0;
    TextureState::ActiveUnit(0);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture_);
    TextureState::SetSampling(GL_TEXTURE_RECTANGLE_ARB);
    // Every pass overwrites what it reads, so the first content does not matter: no staging image.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    // Passing null data only allocates storage.
    glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, static_cast<GLint>(internalFormat), width, height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // Empties the GL error queue, so an error raised here never shows up at some later glGetError
    // check.
    while (glGetError() != GL_NO_ERROR) {
    }

    gl.FramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_RECTANGLE_ARB, texture_, 0);
    const GLenum status = gl.CheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    // Set even when the status is not complete, so BindAsDrawTarget never attaches a second time.
    attached_ = true;
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // Returns 0 when the framebuffer is complete; otherwise the raw status code is passed up
    // unchanged.
    return status == GL_FRAMEBUFFER_COMPLETE_EXT ? 0 : static_cast<int>(status);
}

void FboBuffer::BindAsDrawTarget() {
    const GLEntryPoints& gl = GLEntry();
    // Does nothing until Create has produced a framebuffer.
    if (!framebuffer_ || !gl.BindFramebufferEXT) return;
    gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    if (!attached_) {
        gl.FramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_RECTANGLE_ARB, texture_, 0);
        attached_ = true;
    }
}

void FboBuffer::BindAsTexture(int unit) {
    TextureState::ActiveUnit(unit);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture_);
    TextureState::SetSampling(GL_TEXTURE_RECTANGLE_ARB);
    // Remembered so that Unbind and the destructor act on this unit.
    unit_ = unit;
}

void FboBuffer::Unbind() {
    TextureState::ActiveUnit(unit_);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
}
