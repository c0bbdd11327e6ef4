#pragma once
#include <cstdint>
#include <string>

#include "platform/gl/GlContext.h"

// The graphics device: the context it renders in, what the card can do, the rule that picks the
// internal format of every texture and target, its texture slots and program objects. It holds no
// lock; everything runs on the one thread whose context is current.
class OGLContext {
public:
    enum VendorKind : int32_t { kVendorNVIDIA = 0, kVendorATI = 1, kVendorOther = 2 };
    static constexpr int kSlotCount = 12;
    static constexpr uint32_t kHalfFloatType = 0x140B;  // GL_HALF_FLOAT

    struct TextureSlot {
        uint32_t texture = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint32_t internalFormat = 0;
    };

    OGLContext() = default;
    virtual ~OGLContext();
    OGLContext(const OGLContext&) = delete;
    OGLContext& operator=(const OGLContext&) = delete;

    // The context the owning thread renders in; the device never creates or deletes it.
    void SetWindowContext(const Platform::GlContextHandle& handle) { window_ = handle; }
    const Platform::GlContextHandle& WindowContext() const { return window_; }
    int MakeCurrent();

    // The probe, with a context current: limits, vendor, strings and the required extensions.
    bool QueryCapabilities();
    bool CheckRectangleSupport();
    bool CheckFloatSupport();
    bool IsVendorATI() const { return vendor_ == kVendorATI; }
    // The vendor kind of a GL_VENDOR string; `forced` ("ati", "nv") replaces it when it names one.
    static int32_t ClassifyVendor(const char* vendor, const char* forced);

    // Deletes every GL object the device owns; the device can create them again afterwards.
    void ReleaseResources();

    // The internal format of a new texture or target, from the vendor kind, the float capabilities
    // and the precision flags.
    uint32_t ContextFormat() const;

    int32_t MaxRectangleSize() const { return maxRectangleSize_; }
    int32_t TextureUnits() const { return textureUnits_; }
    int32_t NativeAluInstructions() const { return nativeAluInstructions_; }
    int32_t Vendor() const { return vendor_; }
    const std::string& Renderer() const { return renderer_; }
    const std::string& Version() const { return version_; }

    bool HasFloatPixelFormats() const { return floatPixelFormats_; }
    bool HasFloatTextures() const { return floatTextures_; }
    bool HasNVFloatBuffer() const { return nvFloatBuffer_; }
    bool HasNVRenderTextureRectangle() const { return nvRenderTextureRectangle_; }
    bool HasATIRenderTextureRectangle() const { return atiRenderTextureRectangle_; }
    bool HasFramebufferObjects() const { return framebufferObjects_; }
    bool HasPixelBufferObjects() const { return pixelBufferObjects_; }
    bool HasHalfFloatPixels() const { return halfFloatPixels_; }
    void* ClampColorEntry() const { return clampColor_; }

    bool Float32() const { return float32_; }
    void SetFloat32(bool on) { float32_ = on; }
    bool Opaque() const { return opaque_; }
    void SetOpaque(bool on) { opaque_ = on; }
    bool NoContextPbuffer() const { return noContextPbuffer_; }
    void SetNoContextPbuffer(bool on) { noContextPbuffer_ = on; }

    TextureSlot& Slot(int index) { return slots_[index]; }
    uint32_t& FragmentProgram() { return fragmentProgram_; }
    uint32_t& VertexProgram() { return vertexProgram_; }

private:
    Platform::GlContextHandle window_;

    bool floatPixelFormats_ = false;
    bool floatTextures_ = false;
    bool nvFloatBuffer_ = false;
    bool nvRenderTextureRectangle_ = false;
    bool atiRenderTextureRectangle_ = false;
    bool framebufferObjects_ = false;
    bool pixelBufferObjects_ = false;
    bool halfFloatPixels_ = false;

    std::string renderer_;
    std::string version_;
    void* clampColor_ = nullptr;

    int32_t maxRectangleSize_ = 2048;
    int32_t textureUnits_ = 4;
    int32_t nativeAluInstructions_ = 0;
    int32_t vendor_ = kVendorOther;

    bool float32_ = false;
    bool opaque_ = false;
    bool noContextPbuffer_ = false;

    uint32_t fragmentProgram_ = 0;
    uint32_t vertexProgram_ = 0;
    TextureSlot slots_[kSlotCount];
};
