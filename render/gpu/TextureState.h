#pragma once
#include "render/gpu/GLExtensions.h"

// The texture state every rectangle texture is read with, shared by the device's targets and slots.
namespace TextureState {

// Replace mode, nearest sampling (the lookup tables rely on it), clamp to edge on both axes.
inline void SetSampling(GLenum target) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

inline void ActiveUnit(int unit) {
    if (GLEntry().ActiveTextureARB) GLEntry().ActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0 + unit));
}

}  // namespace TextureState
