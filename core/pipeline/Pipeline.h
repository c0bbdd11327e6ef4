#pragma once
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/pipeline/ColorMatrix4.h"
#include "core/pipeline/Handover.h"
#include "core/pipeline/HostAccessGate.h"
#include "core/pipeline/MessageQueue.h"
#include "core/pipeline/ThumbnailQueue.h"
#include "core/tools/GenericWorld.h"
#include "core/tools/IOBase.h"
#include "core/tools/PipelineScope.h"
#include "core/tools/ToolBase.h"
#include "platform/sync/CriticalSection.h"

class OGLContext;
struct BufferDesc;
class LowLevelShader;

// The one render pipeline of a process: the look's chain, the input, output and preview tools, the
// parameter-change ring from the user interface, the renderer choice and the state the renders share.
//
// Locks, always in this order: thumbnailPassLock, renderLock, displayLock; queueLock comes last,
// and nothing is taken while it is held. renderLock guards the chain, the tools' values, the I/O
// tools and the render state; callers of the chain and I/O tool operations below hold it (none of
// them lock). The change ring is the one thing shared without a lock: the user-interface thread
// pushes, the render thread applies.
class Pipeline : public PipelineScope {
public:
    // One edit for the render thread: a value, or a command when paramIndex is negative.
    struct ParamChangeEvent {
        int32_t toolIndex = 0;
        int32_t paramIndex = 0;
        double value = 0.0;
        // Records for an I/O tool: the kind of tool they were made for (another kind in its place
        // drops them), and whether a value a link in force takes from upstream keeps its own.
        uint32_t toolId = 0;
        bool unlessLinked = false;
        // A record sets what its tool and parameter name: the queue keeps the last of each.
        uint64_t Key() const { return uint64_t{static_cast<uint32_t>(toolIndex)} << 32 | static_cast<uint32_t>(paramIndex); }
    };
    // Command codes (paramIndex) and the tool index that addresses the look strength.
    static constexpr int32_t kSetBypass = -1;  // a negative tool index: the master bypass
    static constexpr int32_t kClearCustomName = -2;
    static constexpr int32_t kShowParameter = -3;
    static constexpr int32_t kSetPixelAspect = -5;  // with kInputTool
    static constexpr int32_t kStrengthTool = 10000;
    static constexpr int32_t kInputTool = 10001, kOutputTool = 10002, kPreviewTool = 10003;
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
    // The Pipeline of the process, or null while there is none: one look, so none vanishes between
    // a test and the use.
    static Pipeline* Current();

    // Chain (caller holds renderLock).
    void ClearTools();               // DropChainRecords first: queued positions meant the old chain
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
    static std::unique_ptr<IOBase> MakeIOTool(ToolId id);  // null for an id that names no I/O tool
    void CreateInputTool(ToolId id);
    void CreateOutputTool(ToolId id);
    void SetInputTool(IOBase* tool);
    void SetOutputTool(IOBase* tool);
    void SetPreviewTool(IOBase* tool);

    // Hand-overs (see Handover): queued by the change queue's writer, which then asks the render
    // thread for a chain rebuild; the I/O tools' state is published at once, and publishing from the
    // tools they replace leaves it until they are installed. InstallHandovers (caller holds
    // renderLock) installs them in order, between renders, and for a reader that must not find an
    // older chain than the editor handed over (a save). True when it installed any.
    void HandOver(Handover handover);
    bool InstallHandovers();
    // Hands over and installs at once, waiting for the render lock: where no render thread takes it.
    void HandOverNow(Handover handover);

    // Parameter changes: the user-interface thread pushes into ChangeQueue and asks for a render;
    // ApplyParamChanges (renderLock held) applies what it has not seen, in push order: the render
    // thread before each render, and whoever reads or replaces the tools first. I/O tools take records
    // too (kInputTool, kOutputTool, kPreviewTool, with the tool's kind).
    MessageQueue<ParamChangeEvent>& ChangeQueue() { return changeQueue_; }
    MessageQueue<ParamChangeEvent>::Reader& ChangeReader() { return changeReader_; }
    void ApplyParamChanges();
    // As ApplyParamChanges, except that records for positions of the chain are dropped unread.
    void DropChainRecords();

    // Output and preview tools follow the linked values of the tool upstream (caller holds renderLock):
    // output from input, then preview from output.
    void SyncOutputFromInput();
    void SyncPreviewFromOutput();
    // What the editor shows of an I/O tool without waiting for a render: its kind, its own values as
    // last set (by an edit as it is queued, or by the tool's replacement) and its links. Published
    // under a lock of its own, which is never held for longer than a copy.
    struct IOToolState {
        ToolId toolId = 0;
        std::vector<double> values;
        std::vector<ParamLink> links;
        int linkSwitchIndex = -1;
    };
    IOToolState IOState(int32_t record) const;  // kInputTool, kOutputTool or kPreviewTool
    // An edit of the I/O tool of that record and kind: pushed, and its value noted as the tool's (unless
    // a link may take it from upstream: the render decides).
    void PushIOChange(int32_t record, ToolId id, int32_t param, double value, bool unlessLinked = false);
    // An edit pushed for the tool of that record and kind.
    void NoteIOValue(int32_t record, ToolId id, int index, double value);
    // Publishes the I/O tools as they are (caller holds renderLock).
    void PublishIOState();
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
    // The graphics device and the program builder, made and destroyed with the Pipeline.
    OGLContext* GraphicsContext() const { return glContext_.get(); }
    LowLevelShader* ProgramBuilder() const { return shader_.get(); }

    // ---- Graphics-card pass services, for the renders and the tools' BuildGpuProgram: called with
    // renderLock held, on the thread whose graphics context is current. An open program is a
    // non-empty program text; without one, the image so far is the image last drawn (after a swap,
    // the read target on unit 0).
    // Opens a program on the input unit (4 temporaries, no saturation) unless one is open.
    void BeginProgram(bool fetch);
    // Ends the pass (pending linear operation, end, load, draw, clear), swaps the targets and opens
    // a new program; the swap happens also with no program open.
    void FlushPass(bool fetch);
    // Room for n more counted units in the open program, flushing the pass when it has none (never
    // with singlePass set).
    void ReserveInstructions(int32_t n);
    // Draws the open program (width or height 0: the render size) without swapping or opening a new
    // one; nothing without an open program.
    void DrawPass(int32_t texX, int32_t texY, int32_t width, int32_t height, int32_t viewX, int32_t viewY,
                  const int* offsets, bool finish);
    void DrawPassWithOffsets(int32_t texX, int32_t texY, int32_t width, int32_t height, int32_t viewX,
                             int32_t viewY, const float* offsetsX, const float* offsetsY, bool finish);
    // The render size, or the image size divided by the render scale (rounded up).
    void GetRenderSize(int32_t* width, int32_t* height, bool renderSize);
    // Copies the image last drawn into a texture slot and binds the slot on the unit.
    void CopyToTexture(int32_t x, int32_t y, int32_t width, int32_t height, int unit, int slot);
    void SnapshotToTexture(int unit) { CopyToTexture(0, 0, renderWidth, renderHeight, unit, kSnapshotSlot); }
    // The noise texture of the image size from noiseSeed, built when needed, bound on the unit.
    void BindNoiseTexture(int unit);
    // Model-view transforms of the following pass quads.
    void ResetView();
    void TranslateView(double x, double y);
    void ScaleView(double sx, double sy);
    void RotateView(double angle);
    static constexpr int kSnapshotSlot = 2;
    static constexpr int kNoiseSlot = 3;
    static constexpr int kAnimatedNoiseSlot = 8;
    static constexpr int kPanalogSlot = 6;
    // The intermediate tool's images 1 and 2, which the keys read as their sources 1 and 2.
    static constexpr int kFirstStoreSlot = 9, kSecondStoreSlot = 7;
    // A picture a program reads from a texture slot, with the channel order and gain it is read with.
    struct SlotImage {
        int slot;
        int32_t order;
        double gain;
    };
    // The picture this render started from, what the processor calls its base image: the source, its
    // reduced copy in a reduced render, the tool's picture in a thumbnail pass.
    SlotImage BaseImageGL() const;
    // Intermediate image 1 or 2 when the intermediate tool stored it in this render, else the base
    // image, as the processor chooses (its stored images live for one frame).
    SlotImage ChosenImageGL(int choice) const;

    // Blur of the image last drawn (its radius a fraction of the image width) in octaves: decimation,
    // short tap blurs at the two coarsest levels, B-spline enlargement. Ends with a program open
    // whose t0 is the result. A skip flag leaves out every pass of that direction.
    void GpuBlur(double radius, bool skipVertical, bool skipHorizontal);
    // One decimating pass per direction asked for at the render size; the result fills the top-left
    // part of the target, read by the program it leaves open.
    void GpuDecimate(double factor, bool skipVertical, bool skipHorizontal);

    // True once a pass of the render in progress could not be drawn as built (a program the card
    // refused; the driver's message is in the device's error ring). Renders clear it when they start
    // and report failure when it is set.
    bool GpuPassFailed() const { return gpuPassFailed_; }
    void ClearGpuPassFailure() { gpuPassFailed_ = false; }

    // Linear folding: gains and matrices fold into the pending operation; FlushLinearOp writes it
    // into the open program (on t0) and empties it. Every pass end flushes it first.
    void AddGain(double gain);
    void AddRGBGain(double r, double g, double b);
    void AddMatrix(const ColorMatrix4& m);
    void FlushLinearOp();
    PendingLinearOp pendingLinear;

    // The render request hook of the program (the editor's render thread, the engine's); none set:
    // requests are dropped. Set it before other threads use the Pipeline.
    void SetRenderRequestHook(RenderRequestHook hook) { requestRender_ = std::move(hook); }
    void RequestRender(uint32_t kind, int32_t flags) const {
        if (requestRender_) requestRender_(kind, flags);
    }

    // ---- Rendering. Each entry takes the locks it needs; callers hold none. The processor path is in
    // PipelineRenderCpu.cpp, the thumbnail pass in PipelineThumbnails.cpp, and the graphics-card
    // branches in PipelineRenderGL.cpp.
    using ProgressFn = void (*)(double fraction);
    enum View { kPreviewView = 0, kInputView = 1, kOutputView = 2 };

    // Source intake into the renderer of the current method. remap turns host formats that carry
    // their channel order into base format plus order (the caller's descriptor stays untouched).
    // False when the processor could not load the frame: the renderer still holds the previous one.
    bool SetSourceImage(const BufferDesc* src, bool remap, bool floatUpload, bool buildPreview, bool renderViews,
                        double sourceScale);
    // region: load into the full image at the context's tile origin instead of replacing it.
    // forRender: the frame is converted by the Render that must follow, inside its first run of
    // point steps (the descriptor's pixels stay readable until then); not with a proxy, views or region.
    // keepSource false (with forRender): the frame serves that Render only, which holds it whole
    // only when one of its steps needs it so; afterwards the processor may hold no source at all.
    bool SetSourceImageCPU(const BufferDesc* src, bool remap, bool buildProxy, bool renderViews, bool region,
                           bool forRender = false, bool keepSource = true);
    // As SetSourceImageCPU with the host-format remap, no proxy, views or region, loading into
    // target (exactly the source's size) instead of the processor's full image: a tile of the
    // render engine's paged image, filled where it lies, at the processor renderer's tile origin
    // in its whole size. Linear sources are not encoded here, unless the tile intake grades it.
    bool LoadSourceTileCPU(const BufferDesc* src, FloatBufferRGBA& target);
    // For a tiled render whose look renders point by point all through: from now on each tile
    // LoadSourceTileCPU loads is graded in the same pass, as RenderTiled would grade it, and
    // RenderTiled, which ends the intake, has nothing left to do. False, with no intake, for
    // any other look (its tiles wait for RenderTiled). Called after the frame's look is set up.
    bool BeginTileIntake();
    void EndTileIntake();
    // 8-bit pixels of 4 bytes: format 3 when secondOrder, else 2.
    void SetSourcePixels(const void* pixels, int32_t width, int32_t height, int32_t stride, bool secondOrder, bool remap,
                         bool floatUpload, bool buildPreview, bool renderViews, double sourceScale);

    // Display image. True when it was resized (change bit 1 set); every failure reports no change.
    bool SetDisplaySize(int32_t width, int32_t height);
    bool ResizeDisplayImage(int32_t width, int32_t height);
    void ResetDisplay();
    void GetImageSize(int32_t* width, int32_t* height);
    void GetScaledImageSize(int32_t* width, int32_t* height);

    // The look from source to result: toOutput ends with the output tool (what a host receives), else
    // with the preview tool; a null dst renders into the display image.
    void Render(bool useProxy, bool toOutput, BufferDesc* dst);
    void RenderChainCPU(bool useProxy, bool toOutput, BufferDesc* dst, ProgressFn progress);
    void RenderView(int32_t view);
    void RenderViewCPU(int32_t view);
    // Moves the source into the renderer of the current method.
    void RebuildContexts();
    static void DisplayToLinear(double rgb[3]);

    // Thumbnails. Tool panels and the look library give up a queued object with CancelThumbnail and
    // then DeferDelete, never by deleting it: the render thread may already be rendering it.
    void QueueThumbnail(ToolBase* tool) { thumbnails_.Queue(tool); }
    void CancelThumbnail(ToolBase* tool) { thumbnails_.Cancel(tool); }
    ToolBase* NextThumbnail() { return thumbnails_.Next(); }
    void DeferDelete(ToolBase* object) { thumbnails_.DeferDelete(object); }
    void DeleteDeferred() { thumbnails_.DeleteDeferred(); }
    size_t DeferredCount() const { return thumbnails_.DeferredCount(); }
    void RunThumbnails();
    void RenderThumbnailsCPU();
    void RenderThumbnailsGL();

    // Change mask: renders and the editor set bits, the user interface tests and clears them.
    bool TestAndClearChange(int32_t bit, bool clear);
    void SetChangeBits(uint32_t bits) { changeMask_.fetch_or(bits, std::memory_order_acq_rel); }

    // Width over height of one source pixel; 1.0 while thumbnails render. Values not > 0 are ignored.
    double PixelAspect() const { return thumbnailPass ? 1.0 : StoredPixelAspect(); }
    // The aspect as set, whatever pass runs: the image views' geometry, and what another thread reads.
    double StoredPixelAspect() const { return pixelAspect_.load(std::memory_order_relaxed); }
    void SetPixelAspect(double aspect) {
        // Infinity is no aspect either: it would reach every position a tool places.
        if (aspect > 0.0 && std::isfinite(aspect)) pixelAspect_.store(aspect, std::memory_order_relaxed);
    }
    // Sets the aspect as an edit of the input does: before the next render, which it asks for, so that
    // no render sees it change half-way.
    void QueuePixelAspect(double aspect);

    // ---- Engine-only operations (the render engine's host calls). Each takes renderLock itself, so a
    // host thread building a chain never races a frame rendering on another.
    // A tool of that kind at its defaults appended to the chain; null (chain unchanged) for an unknown id.
    ToolBase* AddToolById(ToolId id);
    // Tool index kStrengthTool with parameter 0 sets the look strength; indices out of range do nothing.
    // The value is stored as given: no step, no range, no change record.
    void SetToolParameter(int32_t toolIndex, int32_t paramIndex, double value);
    // The top-level mask is made on first use; on only for true, bypassed otherwise.
    void EnableTopLevelMask(bool on);
    void SetTopLevelMaskParameter(int32_t paramIndex, double value);
    // The look strength, clamped to 0..1 (NaN counts as 1: no blend).
    void SetStrength(double strength);
    // True when the I/O tools are the default video tools, each at its defaults.
    bool VideoToolsAtDefaults();
    // Fresh 'vidi', 'vido' and 'vidp' tools in place of the current ones; one that cannot be made
    // leaves the old tool.
    void ResetVideoTools();
    // Deletes the processor renderer; the next use makes it again.
    void ReleaseCpuContext();
    // The look over the processor renderer's scratch image 0, which holds a whole frame: runs of
    // tileable tools go piece by piece in one pass, each other tool runs its own whole-image pass.
    // Always from the input tool (after the display encode of a linear frame, whose tiles are held
    // as the host gave them) to the output tool (then back to linear light when the frame is
    // linear); no strength blend, no top-level mask. Stops after the first failed pass; true when
    // every pass succeeded. Ends the tile intake: tiles it graded have no pass left.
    bool RenderTiled(ProgressFn progress);

    // ---- The engine's graphics-card road (the render thread's or the caller's context current).
    // Targets of width x height and the 8-bit output target for that target format; false, with the
    // message in the device's ring, when the targets could not be made. Nothing on the processor.
    bool PrepareTargets(int32_t width, int32_t height, uint32_t targetFormat);
    // The source straight into target 1 (float mode); false when it could not be placed there.
    bool UploadSourceDirect(const BufferDesc* source);
    // Deletes the texture of slot 3 unless float mode keeps it between frames.
    void DropSourceTexture();
    // One program for the whole look on the caller's context, loaded but not drawn (the host draws).
    bool BuildDirectProgram(const BufferDesc* source, const BufferDesc* destination, bool finalOutput);
    // The same with the tools' own passes drawn into the engine's targets; the last one is loaded,
    // not drawn.
    bool RenderDirectPasses(const BufferDesc* source, const BufferDesc* destination, bool finalOutput);
    bool keepSourceTexture = false;
    // Set by a host that stopped waiting for a render: from then on no render reads a host source or
    // writes a host destination until it is cleared. On return no processor step still touches host
    // memory (they hold an access on HostFrames()) and no card readback does (under displayLock).
    void BlockHostWrites(bool blocked) {
        if (!blocked) {
            hostFrames_.Unblock();
            return;
        }
        // The processor steps first: a band run never waits for displayLock while it holds an access.
        hostFrames_.Block();
        // A card readback already under way ends before this returns; later ones see the block.
        CriticalSectionLock display(displayLock);
    }
    // Held by every processor step while it reads a host source or writes a host destination.
    HostAccessGate& HostFrames() { return hostFrames_; }
    // The reduced copy of the source on the card (render lock held).
    void BuildProxyGL();

    // Render state, under renderLock.
    bool masterBypass = false;
    double lookStrength = 1.0;  // 0..1 blend of the graded result over the ungraded one
    std::unique_ptr<ToolBase> topLevelMask;  // the engine's optional 'mask' after the strength
    // sRGB decode/encode stand in for the I/O tools. The preferences flip it on the user-interface
    // thread while the render thread reads it, so it is atomic.
    std::atomic<bool> ioToolsHidden{false};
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
    uint32_t storedSlots = 0;  // one bit per slot the intermediate tool stored into in this render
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

protected:
    // Called by a processor render into the display image once the next picture is complete and
    // not yet shown, before displayLock is taken for the swap.
    virtual void DisplayFrameReady() {}

private:
    void ApplyIOChange(const ParamChangeEvent& change);
    // Whether the downstream tool's value index is taken from upstream by a link in force.
    static bool FollowsUpstream(const IOBase* downstream, const IOBase* upstream, int index);
    void ApplyQueued(bool chainToo, uint64_t upTo = UINT64_MAX);  // upTo: a push count
    mutable std::mutex ioStateLock_;
    IOToolState ioState_[3];
    static IOToolState StateOf(const IOBase* tool);
    void InstallHandover(Handover& handover);
    int32_t ioHanded_[3] = {};  // ioStateLock_; per record: hand-overs published, not yet installed
    std::mutex handoverLock_;
    std::vector<Handover> handovers_;  // handoverLock_
    std::atomic<bool> handoversQueued_{false};  // a look without the lock between renders
    // What a processor render's picture before the strength blend was made from: the steps' tools
    // with their state, and every setting of the Pipeline a step reads.
    struct GradedInputs {
        std::vector<const void*> objects;
        std::vector<double> numbers;
        bool operator==(const GradedInputs&) const = default;
    };
    void SetSourceImageGL(const BufferDesc* src, bool remap, bool floatUpload, bool buildPreview, bool renderViews,
                          double sourceScale);
    void RenderChainGL(bool useProxy, bool toOutput, BufferDesc* dst);
    void RenderViewGL(int32_t view);
    // Graphics-card steps of the display and source moves.
    void CreateDisplayTargetsGL(int32_t width, int32_t height);
    void ProvideGreyTextureGL();
    bool ReadSourceTextureGL(FloatBufferRGBA& into);
    void GraphicsImageSizeGL(int32_t* width, int32_t* height);
    void RenderThumbnailCPU(ToolBase& tool, CpuContext& context);
    // Display image allocated at width x height and cleared; the caller holds displayLock.
    bool ClearDisplayImage(int32_t width, int32_t height);

    // The graded chain's CPU context is made and deleted where CpuContext is complete.
    struct CpuContextDeleter {
        void operator()(CpuContext* context) const;
    };
    // The look's steps and their copies for the tile intake's workers.
    struct TileIntake;
    struct TileIntakeDeleter {
        void operator()(TileIntake* intake) const;
    };
    std::unique_ptr<TileIntake, TileIntakeDeleter> tileIntake_;  // renderLock
    // target loaded from desc and graded by the intake's steps in one pass; false when it failed.
    bool GradeTileOnIntake(CpuContext& context, const BufferDesc& desc, FloatBufferRGBA& target);
    // What a tiled frame's tools need before its first tile: no shown parameter, the I/O tools in step.
    void PrepareTiledFrame();

    std::atomic<int32_t> renderMethod_{0};
    std::mutex cpuContextLock_;  // taken after renderLock, never before it
    std::unique_ptr<CpuContext, CpuContextDeleter> cpuContext_;  // cpuContextLock_
    ToolList chain_;
    MessageQueue<ParamChangeEvent> changeQueue_;
    MessageQueue<ParamChangeEvent>::Reader changeReader_;
    std::unique_ptr<OGLContext> glContext_;
    std::unique_ptr<LowLevelShader> shader_;
    bool gpuPassFailed_ = false;
    HostAccessGate hostFrames_;
    // Marks the render failed with a message in the device's ring.
    void FailGpuRender(const char* what);
    // Steps of the chain render: the program from the source fetch through the output stage (true
    // when a tool showing a parameter stopped the chain), and the end of the last program of a host
    // render (strength, top-level mask, the destination's gain, order and alpha).
    bool EmitChainProgram(bool toOutput, bool withInputStage);
    void EmitHostFinish(const BufferDesc& dst, int blendUnit, bool clampToRange);
    // The strength and the top-level mask at the end of a picture the editor shows, each in a pass
    // of its own over the source in sourceSlot.
    void EmitDisplayFinish(int sourceSlot);
    // The one program of a direct road (shared by the two direct entries).
    bool BuildDirect(const BufferDesc* source, const BufferDesc* destination, bool finalOutput, bool passes);
    // The end of the open program's pass: flush, end, load and draw; the text is cleared.
    void DrawOpenProgram(int32_t texX, int32_t texY, int32_t width, int32_t height, int32_t viewX, int32_t viewY,
                         const int* offsets, const float* offsetsX, const float* offsetsY, bool withLists,
                         bool finish);
    RenderRequestHook requestRender_;
    ThumbnailQueue thumbnails_{queueLock};
    // Set by a host frame's intake on the render thread, read by the user-interface thread's sample.
    std::atomic<double> pixelAspect_{1.0};
    std::unique_ptr<IOBase> input_, output_, preview_;
    std::atomic<uint32_t> changeMask_{0};
    // The processor's next display picture, made outside displayLock and swapped in under it; render
    // thread only (renderLock).
    FloatBufferRGBA backDisplay_;
    // The last whole display render's picture before the strength blend, while a look is shown, and
    // what it was made from: a render that differs in the strength alone blends it again. Bumped
    // whenever the processor's loaded frame may have changed.
    FloatBufferRGBA gradedImage_;
    GradedInputs gradedInputs_;
    bool gradedValid_ = false;
    uint64_t sourceSerial_ = 0;
    void ForgetGraded() {
        gradedValid_ = false;
        ++sourceSerial_;
    }
};
