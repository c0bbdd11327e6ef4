// The graphics-card branches of the render entries. This build has no graphics-card renderer yet:
// a Pipeline set to it renders nothing, and its source stays in the processor's context.
#include "core/pipeline/Pipeline.h"

#include "render/gpu/OGLContext.h"

void Pipeline::SetSourceImageGL(const BufferDesc*, bool, bool, bool, bool, double) {}
void Pipeline::RenderChainGL(bool, bool, BufferDesc*) {}
void Pipeline::RenderViewGL(int32_t) {}
void Pipeline::RenderThumbnailsGL() { DeleteDeferred(); }
void Pipeline::CreateDisplayTargetsGL(int32_t, int32_t) {}
void Pipeline::ProvideGreyTextureGL() {}
bool Pipeline::ReadSourceTextureGL(FloatBufferRGBA&) { return false; }
void Pipeline::GraphicsImageSizeGL(int32_t* width, int32_t* height) {
    *width = glContext_->ImageWidth();
    *height = glContext_->ImageHeight();
}
