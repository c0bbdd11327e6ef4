#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/pipeline/MessageQueue.h"
#include "platform/gl/GlContext.h"

class FboBuffer;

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

    static constexpr int kErrorCount = 8;
    static constexpr int kErrorBytes = 256;
    struct ErrorMessage {
        char text[kErrorBytes];
    };

    // Throws App::ExceptionInfo {14} when the error ring cannot be had.
    OGLContext();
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
    // RADIVARO_GL_VENDOR names a vendor the probe takes the driver for.
    static bool VendorOverridden();

    // Deletes every GL object the device owns; the device can create them again afterwards.
    void ReleaseResources();

    // The internal format of a new texture or target, from the vendor kind, the float capabilities
    // and the precision flags.
    uint32_t ContextFormat() const;

    int32_t MaxRectangleSize() const { return maxRectangleSize_; }
    int32_t TextureUnits() const { return textureUnits_; }
    int32_t NativeAluInstructions() const { return nativeAluInstructions_; }
    // The native limits of a fragment program, asked when the card is probed; 0 where not known.
    // LoadProgram refuses a program beyond any of them.
    struct NativeLimits {
        int32_t instructions = 0, alu = 0, textureReads = 0, temporaries = 0, constants = 0;
    };
    const NativeLimits& ProgramLimits() const { return nativeLimits_; }
    void SetProgramLimits(const NativeLimits& limits) { nativeLimits_ = limits; }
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

    // ---- Off-screen targets: a ping-pong pair of the current image size (at least 256 on a side,
    // passes draw the lower-left part), drawn in turn and read on unit 0.
    // True when new targets were made; false for a size not positive, unchanged after clamping to the
    // size limit, or a creation that failed (message in the ring, image size 0 x 0).
    bool CreateRenderTargets(int32_t width, int32_t height, bool singleTarget);
    // Starts a pass sequence reading the texture of `sourceSlot`, or target 1 when the slot is empty.
    void BeginRendering(int sourceSlot, bool useFramebufferObjects);
    void SwapBuffers();
    void EndRendering();
    void BindTargetAsTexture(int index, int unit);
    // The engine's 8-bit output target: for GL_RGBA8 one of the image size (at least 256 a side) is
    // made when the format changed; any other format leaves none. True when a target was made.
    bool CreateVideoPBuffer(uint32_t targetFormat);
    // The engine's output target, when one exists; otherwise nothing.
    void BindOutputTarget();
    int32_t ImageWidth() const { return width_; }
    int32_t ImageHeight() const { return height_; }
    int DrawIndex() const { return drawIndex_; }
    int SourceIndex() const { return sourceIndex_; }
    bool FboMode() const { return fboMode_; }
    const FboBuffer* Target(int index) const { return index == 0 || index == 1 ? fbo_[index].get() : nullptr; }

    // ---- Texture slots. Operations given a unit outside 0..TextureUnits()-1 or a slot outside
    // 0..11 do nothing. `code` is the pixel-layout code (0..17, the frame formats' numbering).
    void UploadTexture(int code, const void* pixels, int32_t width, int32_t height, int32_t rowLength,
                       bool useContextFormat, int unit, int slot, uint32_t target);
    void UploadImage(bool floatData, bool order8888, const void* pixels, int32_t width, int32_t height,
                     int32_t rowLength, int unit, int slot, uint32_t target);
    // `count` RGBA float entries, 1024 to a row; count must fill its rows.
    void UploadTable(const float* values, int32_t count, int unit, int slot);
    void CreateGreyTexture(int32_t width, int32_t height, int unit, int slot, uint32_t target);
    void CopyToTexture(int32_t x, int32_t y, int32_t width, int32_t height, int unit, int slot, uint32_t target);
    bool CopyPass(int32_t width, int32_t height, int unit, int slot, uint32_t target);
    int BindTexture(int unit, int slot, uint32_t target);
    void TextureSize(int slot, int32_t* width, int32_t* height) const;
    void DeleteSlotTexture(int slot);

    // ---- Programs and passes.
    // False, with the driver's message in the ring, when a program does not load; fragment programs
    // then stay disabled.
    // Programs stay compiled while the context lives, the most recently used kMaxCachedPrograms of
    // them: a text loaded again is bound without reaching the driver's compiler.
    bool LoadProgram(const char* fragment, int32_t fragmentLength, const char* vertex = nullptr,
                     int32_t vertexLength = 0);
    static constexpr size_t kMaxCachedPrograms = 64;
    size_t CompiledProgramCount() const;
    void Clear();
    // One quad of width x height (0: the image size) at the viewport origin, its corners carrying
    // texel coordinates from (texX, texY); `offsets` (4 units x {dx1, dy1, dx2, dy2}) adds the tap
    // coordinate sets 0 to 3.
    void DrawPass(int32_t texX, int32_t texY, int32_t width, int32_t height, int32_t viewX, int32_t viewY,
                  const int* offsets, bool finish);
    void DrawPassWithOffsets(int32_t texX, int32_t texY, int32_t width, int32_t height, int32_t viewX, int32_t viewY,
                             const float* offsetsX, const float* offsetsY, bool finish);

    // ---- Read-back from the draw target (width or height 0: the image size). GL errors are dropped.
    void ReadPixels(int code, void* destination, int32_t rowLength, int32_t x, int32_t y, int32_t width,
                    int32_t height, int32_t skipPixels, int32_t skipRows);
    void ReadPixelsBGRA(bool floatData, bool order8888, void* destination, int32_t rowLength, int32_t x, int32_t y,
                        int32_t width, int32_t height, int32_t skipPixels, int32_t skipRows);
    void ReadPixelsRGBA(bool floatData, bool order8888, void* destination, int32_t rowLength, int32_t x, int32_t y,
                        int32_t width, int32_t height, int32_t skipPixels, int32_t skipRows);
    void ReadTexture(int code, void* destination, int32_t rowLength, int slot, uint32_t target);

    // ---- Error ring: the last eight messages. Push formats and cuts at 255 characters; the reader
    // gets the oldest unread message (valid until the next call) or null, the newest eight when
    // more were pushed since it last read.
    void PushError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* NextErrorMessage();

private:
    // Deletes the slot textures and every target; the image size becomes 0 x 0.
    void ReleaseTargets();
    bool ValidUnitAndSlot(int unit, int slot) const {
        return unit >= 0 && unit < textureUnits_ && slot >= 0 && slot < kSlotCount;
    }
    // The texture of `slot` at the stored size and format, new or reused; true when reused.
    bool ProvideSlotTexture(int slot, int32_t width, int32_t height, uint32_t format, bool lowPriority);
    void FinishPass(bool finish);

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
    NativeLimits nativeLimits_;
    int32_t vendor_ = kVendorOther;

    bool float32_ = false;
    bool opaque_ = false;
    bool noContextPbuffer_ = false;

    struct CachedProgram {
        uint32_t kind;
        std::string text;
        uint32_t object;
        uint64_t lastUse;
    };
    std::vector<CachedProgram> programs_;
    uint64_t programUses_ = 0;
    TextureSlot slots_[kSlotCount];

    std::unique_ptr<FboBuffer> fbo_[2];
    std::unique_ptr<FboBuffer> outputFbo_;
    uint32_t outputFormat_ = 0;
    bool fboMode_ = false;
    int drawIndex_ = 0;
    int sourceIndex_ = 1;
    int32_t width_ = 0;
    int32_t height_ = 0;

    MessageQueue<ErrorMessage> errors_;
    MessageQueue<ErrorMessage>::Reader errorReader_;
    char message_[kErrorBytes] = {};
};
