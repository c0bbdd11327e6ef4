#pragma once
#include <cstdint>

// One off-screen target made of a frame-buffer object with a rectangle colour texture. Passes draw
// into it and the next pass reads it back as a texture.
class FboBuffer {
public:
    FboBuffer() = default;
    virtual ~FboBuffer();
    FboBuffer(const FboBuffer&) = delete;
    FboBuffer& operator=(const FboBuffer&) = delete;

    // 0 when the frame buffer is complete, else its status code. The index is not used.
    int Create(int32_t width, int32_t height, uint32_t internalFormat, int index = 0);
    void BindAsDrawTarget();
    void BindAsTexture(int unit);
    void Unbind();

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint32_t InternalFormat() const { return internalFormat_; }
    uint32_t Texture() const { return texture_; }
    uint32_t Framebuffer() const { return framebuffer_; }

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t internalFormat_ = 0;
    int unit_ = 0;
    uint32_t texture_ = 0;
    uint32_t framebuffer_ = 0;
    bool attached_ = false;
};
