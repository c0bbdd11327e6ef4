#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/pipeline/MessageQueue.h"
#include "core/tools/GenericWorld.h"
#include "core/tools/IOBase.h"
#include "core/tools/PipelineScope.h"
#include "core/tools/ToolBase.h"
#include "platform/sync/CriticalSection.h"

class OGLContext;
class LowLevelShader;

// The one render pipeline of a process: the look's chain, the input, output and preview tools, the
// parameter-change ring from the user interface, the renderer choice and the state the renders share.
//
// Locks, always in this order: thumbnailPassLock, renderLock, displayLock; queueLock is only ever
// taken alone. renderLock guards the chain, the tools' values, the I/O tools and the render state;
// callers of the chain and I/O tool operations below hold it (none of them lock). The change ring is
// the one thing shared without a lock: the user-interface thread pushes, the render thread applies.
class Pipeline : public PipelineScope {
public:
    // One edit for the render thread: a value, or a command when paramIndex is negative.
    struct ParamChangeEvent {
        int32_t toolIndex = 0;
        int32_t paramIndex = 0;
        double value = 0.0;
    };
    // Command codes (paramIndex) and the tool index that addresses the look strength.
    static constexpr int32_t kSetBypass = -1;  // a negative tool index: the master bypass
    static constexpr int32_t kClearCustomName = -2;
    static constexpr int32_t kShowParameter = -3;
    static constexpr int32_t kStrengthTool = 10000;
    static constexpr int kChangeQueueCapacity = 500;

    // Change-mask bits (indices for TestAndClearChange).
    enum ChangeBit {
        kChangeResult = 0,          // a new chain result
        kChangeGeometry = 1,        // display geometry or view set-up changed: lay out and redraw all
        kChangePreviewShown = 2,    // the result shown is reduced or stopped early: a full render is due
        kChangeInputView = 3,
        kChangeOutputView = 4,
        kChangePreviewView = 5,
    };

    // The render request: kind as the editor's render thread takes it (0 chain render, 1 chain rebuild,
    // 3 input view, 4 output view, 6 thumbnails), bit 0 of flags asks for an interactive render.
    using RenderRequestHook = std::function<void(uint32_t kind, int32_t flags)>;

    // Builds the input tool 'vidi', output tool 'vido' and preview tool 'vidp'. The first Pipeline
    // constructed while none is registered becomes the process's Instance until it is destroyed.
    // Throws App::ExceptionInfo {14} when the change ring cannot be allocated.
    Pipeline();
    virtual ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // The Pipeline of the process: the editor's static object, or the engine's heap object while it
    // exists. Throws the integer -1 while there is none. Takes no lock.
    static Pipeline& Instance();
    static bool Exists();

    // Chain (caller holds renderLock).
    void ClearTools();               // also drops every queued change: its positions meant the old chain
    void AppendTool(ToolBase* tool);  // the chain owns it from here on, also when appending fails
    int32_t ToolCount() const { return static_cast<int32_t>(chain_.size()); }
    ToolBase* ToolAt(int32_t index) const {
        return index >= 0 && index < ToolCount() ? chain_[static_cast<size_t>(index)] : nullptr;
    }

    // I/O tools (caller holds renderLock). Create* keep the current tool when the id makes none;
    // Set* ignore null, take ownership and delete the tool they replace (not the one already installed).
    IOBase* InputTool() const { return input_.get(); }
    IOBase* OutputTool() const { return output_.get(); }
    IOBase* PreviewTool() const { return preview_.get(); }
    void CreateInputTool(ToolId id);
    void CreateOutputTool(ToolId id);
    void SetInputTool(IOBase* tool);
    void SetOutputTool(IOBase* tool);
    void SetPreviewTool(IOBase* tool);

    // Parameter changes: the user-interface thread pushes into ChangeQueue and asks for a render;
    // ApplyParamChanges (render thread, renderLock held) applies what it has not seen, in push order.
    MessageQueue<ParamChangeEvent>& ChangeQueue() { return changeQueue_; }
    MessageQueue<ParamChangeEvent>::Reader& ChangeReader() { return changeReader_; }
    void ApplyParamChanges();

    // Output and preview tools follow the linked values of the tool upstream (caller holds renderLock):
    // output from input, then preview from output.
    void SyncOutputFromInput();
    void SyncPreviewFromOutput();
    bool InputOutputLinked(const char* name) const;  // null: any shared link name
    bool PreviewOutputLinked(const char* name) const;
    bool IsOutputLinked() const;  // the tool's link-all switch
    bool IsPreviewLinked() const;
    double OutputEffectiveValue(int index) const;
    double PreviewEffectiveValue(int index) const;

    // Renderer choice: 1 renders on the processor, any other value on the graphics card. A notified
    // change marks the geometry changed and asks for a chain render that first moves the source over.
    void SetRenderMethod(int32_t method, bool notify);
    int32_t RenderMethod() const { return renderMethod_.load(std::memory_order_acquire); }
    bool RendersOnProcessor() const { return RenderMethod() == 1; }
    // Set by a notified method change; the next render moves the source and clears it.
    std::atomic<bool> rebuildContexts{false};

    // The processor renderer, made on first use. Throws App::ExceptionInfo {14, "Can't create cpu
    // context"} when it cannot be made; the next call tries again.
    CpuContext* GetCpuContext();
    // The graphics device, made and destroyed with the Pipeline; the program builder, null until the
    // graphics-card renderer provides it.
    OGLContext* GraphicsContext() const { return glContext_.get(); }
    LowLevelShader* ProgramBuilder() const { return shader_; }

    // The render request hook of the program (the editor's render thread, the engine's); none set:
    // requests are dropped. Set it before other threads use the Pipeline.
    void SetRenderRequestHook(RenderRequestHook hook) { requestRender_ = std::move(hook); }
    void RequestRender(uint32_t kind, int32_t flags) const {
        if (requestRender_) requestRender_(kind, flags);
    }

    // Change mask: renders and the editor set bits, the user interface tests and clears them.
    bool TestAndClearChange(int32_t bit, bool clear);
    void SetChangeBits(uint32_t bits) { changeMask_.fetch_or(bits, std::memory_order_acq_rel); }

    // Width over height of one source pixel; 1.0 while thumbnails render. Values not > 0 are ignored.
    double PixelAspect() const { return thumbnailPass ? 1.0 : pixelAspect_; }
    void SetPixelAspect(double aspect) {
        if (aspect > 0.0) pixelAspect_ = aspect;
    }

    // Render state, under renderLock.
    bool masterBypass = false;
    double lookStrength = 1.0;  // 0..1 blend of the graded result over the ungraded one
    std::unique_ptr<ToolBase> topLevelMask;  // the engine's optional 'mask' after the strength
    bool ioToolsHidden = false;  // sRGB decode/encode stand in for the I/O tools
    int32_t sourceChannelOrder = 0;
    double sourceGain = 1.0;
    int32_t rowsAscending = 0;  // 1: the source's first row is the bottom row
    int32_t linearSource = 0;
    int32_t linearOutput = 0;
    double previewScale = 1.0;
    double gpuSourceScale = 1.0;
    int32_t previewWidth = 0, previewHeight = 0;
    int32_t inputTextureUnit = 0;
    double renderScale = 1.0;
    double resultScale = 1.0;  // the render scale of the image now in displayImage
    int32_t renderWidth = 0, renderHeight = 0;
    bool thumbnailPass = false;
    int32_t thumbnailWidth = 80, thumbnailHeight = 80;
    bool singlePass = false;
    int32_t noiseSeed = 42;
    bool animatedNoise = false;

    // Under displayLock: the rendered look and the per-view images (0 preview, 1 input, 2 output).
    FloatBufferRGBA displayImage;
    FloatBufferRGBA viewImages[3];

    CriticalSection renderLock;
    CriticalSection displayLock;
    CriticalSection queueLock;
    CriticalSection thumbnailPassLock;

private:
    // The graded chain's CPU context is made and deleted where CpuContext is complete.
    struct CpuContextDeleter {
        void operator()(CpuContext* context) const;
    };

    std::atomic<int32_t> renderMethod_{0};
    std::unique_ptr<CpuContext, CpuContextDeleter> cpuContext_;
    ToolList chain_;
    MessageQueue<ParamChangeEvent> changeQueue_;
    MessageQueue<ParamChangeEvent>::Reader changeReader_;
    std::unique_ptr<OGLContext> glContext_;
    LowLevelShader* shader_ = nullptr;
    RenderRequestHook requestRender_;
    double pixelAspect_ = 1.0;
    std::unique_ptr<IOBase> input_, output_, preview_;
    std::atomic<uint32_t> changeMask_{0};
};
