#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "CpuRender/CpuIO.h"
#include "CpuRender/KernelFrame.h"
#include "core/imaging/VirtualImageBuffer.h"
#include "core/tools/ToolBase.h"
#include "core/pipeline/HostAccessGate.h"
#include "core/pipeline/MessageQueue.h"

#include "core/imaging/BufferDesc.h"

// The processor renderer's working object: the loaded frame as float RGBA (fullImage), an optional
// reduced copy for previews (proxyImage), a pool of work images and the state of the operation in
// progress. Every image operation reads the current image and writes a destination that becomes the
// current image; the first operation of a frame always writes a pooled buffer, so the loaded frame
// (the base image) is never changed by an operation.
//
// Not safe for concurrent use: one thread at a time (the Pipeline's render lock, or a thumbnail
// pass's own context). Only the kernels fork worker threads, and they return before the next step.
class CpuContext {
public:
    CpuContext();
    virtual ~CpuContext();
    CpuContext(const CpuContext&) = delete;
    CpuContext& operator=(const CpuContext&) = delete;

    // ---- Frame state the grading core and the tool renders read directly ----------------------
    FloatBufferRGBA_IPP fullImage;   // the loaded frame; during a band loop the current band
    FloatBufferRGBA_IPP proxyImage;  // reduced copy with 8 spare rows and columns; empty when none
    double proxyScale = 1.0;         // 1, 2, 4 or 8
    PixelRect frameRect;             // what every operation covers; ends exclusive
    struct {
        int32_t x = 0, y = 0;
    } tileOrigin;  // position of fullImage in the whole image (bands, engine tiles)
    struct {
        int32_t width = 0, height = 0;
    } wholeSize;  // size of the whole image of the last band loop; 0, 0 before the first
    // Scratch-image numbers kept for the engine's tiled render; no operation here reads them.
    int32_t tiledSourceIndex = 0;
    int32_t tiledDestinationIndex = 0;
    // Set while the engine renders a chain over its tiles: every band a loop writes back keeps the
    // alpha it was loaded with, whatever the tools weigh into it.
    bool keepLoadedAlpha = false;

    // ---- Construction, queries and buffers --------------------------------------------------------
    // Throws App::ExceptionInfo {14, "Can't create cpu renderer"} when the kernel object cannot be
    // made, and {14} when the error ring cannot.
    CpuKernels& Kernels();
    bool HasAdvancedCpu();
    bool HasImage() const { return fullImage.width != 0 && fullImage.height != 0; }
    bool ProxyMode() const { return proxyMode_; }
    // Size of the picture the frame works on: the reduced size in proxy mode, else the whole image
    // of a band loop when there is one, else the full image.
    void GetWorkingSize(double& width, double& height) const;
    // ceil(full size / proxyScale), whatever the mode.
    void GetScaledSize(double& width, double& height) const;
    void BuildProxy();
    // A frame still waiting for its conversion is converted first, unless the caller converts it
    // itself (the chain render, in its first run of bands).
    void BeginFrame(bool useProxy, bool inputMayWait = false);
    // Opens one operation: fills r with the current image as source, a destination (the source
    // itself when in place is allowed and this is not the frame's first operation, else a pooled
    // buffer) and frameRect. False, without throwing, when the image is empty or no buffer can be had.
    bool BeginOp(KernelRegion& r, bool inPlace);
    bool CurrentRegion(KernelRegion& r) const;
    FloatBufferRGBA* CurrentImage() { return currentDestination_ ? currentDestination_ : &fullImage; }
    FloatBufferRGBA* BaseImage() { return proxyMode_ ? &proxyImage : &fullImage; }

    // A pooled buffer of exactly w x h (pixels not cleared); null, with "Can't allocate render
    // buffer" in the error ring, when memory runs out.
    FloatBufferRGBA_IPP* AcquireBuffer(int width, int height);
    // Back to the free list (pooled buffers only) and forgotten as current image, temporary or extra.
    void ReleaseBuffer(FloatBufferRGBA* buffer);
    // At most kMaxTempBuffers per frame; 0 in either size means the current image's size.
    FloatBufferRGBA_IPP* AllocTempBuffer(int width, int height);
    // Temporary buffers go back to the pool; one that is still the current image stays with it.
    void FreeTempBuffers();
    // The current image, held unchanged as a temporary until FreeTempBuffers: the next operation
    // writes elsewhere and none gives it back. For a tool that reads the picture as it was before
    // its blur, without a copy. The loaded frame is held as it is (no operation writes it).
    FloatBufferRGBA* KeepCurrentImage();
    FloatBufferRGBA_IPP* ExtraBuffer(int index);
    // Whether the extra buffer of that index was handed out in this frame.
    bool HasExtraBuffer(int index) const { return index >= 0 && index < 2 && extra_[index]; }
    void FreeExtraBuffers();

    // Formats "(%s: %d)", or "(%s)" for code 0, cut to 255 characters; overwrites the oldest message
    // when the ring is full.
    void PushError(const char* text, int code);
    // The oldest message not yet read, valid until the next call; null when there is none.
    const char* PopError();

    // ---- Image operations: false when the operation cannot be opened ----------------------------
    bool MulScalar(double gain);
    bool MulVec(double r, double g, double b, double a);
    bool MulMat(const double matrix[16]);
    bool PowVec(double r, double g, double b, double a);
    bool DotProduct(double w0, double w1, double w2);
    bool SetAlpha(float alpha);
    // Channel order code as in BufferDesc (1 from alpha first, 2 and 4 swap red and blue, 3 to alpha first).
    bool Swizzle(int order);
    // Every channel limited to [low, high].
    bool Saturate(double low, double high);
    bool ToLinear(double gamma, double stretchBreak, double blackStretch, double boostPoint, double whiteBoost,
                  double highlightRollOn, bool srgb, bool setup);
    bool FromLinear(double gamma, double stretchBreak, double blackStretch, double highlightRollOff, bool srgb,
                    bool setup);
    // The sRGB decode over frameRect in colour only, alpha as it was: a linear output frame's last step.
    bool ToLinearColour();
    // Encodes fullImage itself, in place over its whole size, with the sRGB curve; false when empty.
    bool FromLinearFull();
    bool FromLinearFull(FloatBufferRGBA& image);
    // As FromLinearFull over frameRect only: a band encodes its own rows of the loaded image.
    bool FromLinearFrame();
    bool RecursiveGaussian(double size, bool skipY, bool skipX);
    void Downsample(int factor, int taps, int margin);
    // The identity tile callback of the band loops.
    static void Duplicate(CpuContext& context, void* userData);
    // A rectangle (shape 0) or ellipse (shape 1) mask on the axis P2 to P1. Types below 6 scale,
    // mix or tint the image through an operation; 6 and above write one channel of the current
    // region without opening one. The other image defaults to the base image.
    bool ShapeMask(int shape, int type, double p1x, double p1y, double p2x, double p2y, double halfWidth,
                   double featherSize, double featherDirection, int invert, double aspect, float tintAmount,
                   const FloatBufferRGBA* other);
    // current x amount + other x (1 - amount) in colour, other's alpha; other defaults to the base image.
    bool BlendWithBuffer(double amount, const FloatBufferRGBA* other);
    // The same blend over a region the caller checked, source and destination its own.
    static void BlendRegion(const KernelRegion& region, double amount, const FloatBufferRGBA* other);
    // current x image, all four channels.
    bool MulAddBlendWith(const FloatBufferRGBA* image);
    // Bilinear resize between two images; 1 when done, 0 when the rectangles do not fit their images.
    int Resize(const FloatBufferRGBA* source, const PixelRect& sourceRect, FloatBufferRGBA* destination,
               const PixelRect& destinationRect);
    bool CopyRegionFrom(const FloatBufferRGBA* source);
    void CopyInto(FloatBufferRGBA* target);

    // ---- Frame transfers (the descriptor is refused when it cannot hold its frame) --------------
    bool SetInputImage(const BufferDesc& desc);
    // SetInputImage (then FromLinearFull when fromLinear) put off until the render that follows:
    // fullImage takes the frame's size now, and its pixels from LoadInputRows, band by band in the
    // first run of point steps where their rows stay in the cache, or from CompleteInputLoad. The
    // descriptor's pixels must stay readable until then. False as SetInputImage.
    // Without keep the frame serves that render only: fullImage gets its storage only when a step
    // needs the frame whole (ReserveInputImage, CompleteInputLoad), and a render that never does
    // leaves the context without an image (ForgetInput).
    bool DeferInputImage(const BufferDesc& desc, bool fromLinear, bool keep = true);
    // The frame waiting for its conversion; null when none waits.
    const BufferDesc* PendingInput() const { return inputPending_ ? &pendingInput_ : nullptr; }
    bool PendingInputFromLinear() const { return pendingFromLinear_; }
    // Whether the waiting frame must be held whole once its render is done.
    bool PendingInputKept() const { return inputPending_ && pendingKept_; }
    // Storage for the waiting frame's whole image, its pixels not yet loaded; false when memory runs out.
    bool ReserveInputImage();
    // Rows [y0, y1) of that frame into fullImage (a band's view of it), as the whole load gives them.
    bool LoadInputRows(const BufferDesc& desc, bool fromLinear, int32_t y0, int32_t y1);
    // Whether a band's loaded image is the host frame itself: every step of the band reads host
    // memory then, not only the load.
    bool ReadsHostRows() const { return hostRows_; }
    // The waiting frame's conversion over the whole image; true when none waits.
    bool CompleteInputLoad();
    // Every row has been loaded by LoadInputRows.
    void InputLoaded() {
        inputPending_ = false;
        if (!pendingFromLinear_) NoteLoadedCodes(pendingInput_);
    }
    // No frame waits and none is held: fullImage gives its storage back.
    void ForgetInput();
    bool SetInputRegion(const BufferDesc& desc, int originX, int originY);
    bool LoadImage(const BufferDesc& desc, FloatBufferRGBA& target, const PixelRect* sourceRect,
                   const PixelRect* targetRect, bool allocate);
    // The current image into the host frame; the image then carries the descriptor's gain, order and
    // clamp. Where nothing reads it after (discarded), the four-channel 8-bit delivery clamps as it
    // rounds instead, leaving the image unclamped: the same codes without a clamp pass.
    bool GetOutputImage(const BufferDesc& desc, const PixelRect& outputRect, bool discarded = false);
    // As GetOutputImage on a frame just begun on image (which is not changed): a frame held outside
    // the context is delivered without a copy into fullImage.
    bool GetOutputImageFrom(const FloatBufferRGBA& image, const BufferDesc& desc, const PixelRect& outputRect);
    void CopyAlpha();
    bool CopyTo(FloatBufferRGBA& target, const PixelRect& rect);
    // The current image from (x, y) on, the descriptor's width by height, written by its format alone:
    // no gain, channel order or clamp (the caller has applied what it wants). False for a format the
    // processor cannot write or a descriptor that cannot hold its frame.
    bool CopyToBufferDesc(const BufferDesc& desc, int x, int y);

    // ---- Whole-image passes (CpuContextTiled.cpp): disk-paged scratch images 0..3, band loops ----
    // A band loop's tile callback; it works on the band in fullImage like on any frame.
    using TileCallback = void (*)(CpuContext& context, void* userData);
    static constexpr int kScratchCount = 4;
    // Made on first use; null for an index outside 0..3. Together they hold their tiles in memory
    // up to kScratchMemoryBands bands of the band budget, and page the rest to disk.
    VirtualImageBuffer* ScratchImage(int index);
    static constexpr int64_t kScratchMemoryBands = 8;
    // Deletes every scratch image with its tile files.
    void ReleaseScratchImages();
    // Every band of scratch image source read into fullImage, given to callback and written to the
    // destination: the source itself when equal, scratch image destination (first made a copy of
    // the source), or nowhere when negative. While it runs, wholeSize is the source's size and
    // tileOrigin the band's; both are reset afterwards. False when any band failed.
    bool ForEachTile(int source, int destination, TileCallback callback, void* userData, TileProgressFn progress,
                     double from, double to);
    bool CopyScratch(int source, int destination, TileProgressFn progress, double from, double to);
    // As ForEachTile in place, with the whole of scratch image index as one band: for renders whose
    // result at a pixel depends on the whole picture.
    bool ForWholeImage(int index, TileCallback callback, void* userData, TileProgressFn progress, double from, double to);
    // The reduction bringing the whole image to 2048 or less on both sides.
    int32_t DownsampleFactor() const;
    // The current band's place in the whole image reduced by factor.
    void ScaledTileRect(int32_t factor, PixelRect& rect) const;
    // A copy of scratch image source reduced by factor, built band by band into image.
    bool DownsampleSource(int source, int32_t factor, FloatBufferRGBA* image, TileProgressFn progress, double from,
                          double to);
    struct DownsampleTarget {
        int32_t factor;
        FloatBufferRGBA* image;
    };
    // The tile callback of DownsampleSource (userData a DownsampleTarget); never throws.
    static void DownsampleToRGBA(CpuContext& context, void* userData);

    // ---- Runs of point tools band by band (CpuContextBands.cpp) ----------------------------------
    // One band of a run: the worker's band context holds rows of the frame as a context holds a
    // frame, in the frame's own coordinates (its frameRect is the band), so positions and the
    // base image read as in a whole-frame render.
    using BandRender = void (*)(CpuContext& band, int worker, void* userData);
    // Threads a run of `steps` point steps over the current frame is worth (1: the calling thread).
    int BandWorkers(int steps) const;
    // Whether the current image may take a band run: not a temporary or extra buffer, which the
    // tools' own buffer handling could release under it.
    bool CanRenderBands() const;
    // The run over frameRect: each of `workers` threads (worker 0 the caller) takes bands of rows
    // sized for its second-level cache and calls render on its own band context; the result becomes
    // the current image, as if every step had run on the whole frame. An exception thrown by render
    // stops the other bands and is thrown again here. False when no buffer could be had.
    // passThrough, for a frame's only run whose render hands each band's result on itself (and
    // loads the band's rows of the waiting frame): each band keeps its loaded rows and its result in
    // buffers of its own, so neither the loaded frame nor the result is ever held whole, and the
    // frame has no current image afterwards. A waiting frame whose load would copy its rows
    // unchanged is read where it lies instead: the band's loaded image is then the host's rows. Then
    // too, when given, the host frame the bands hand their results to takes the band's first result
    // itself if the write would copy it unchanged and it shares no byte with the loaded frame.
    // hostFrame, for every run of a render whose other steps never read the loaded frame: the bands
    // read the waiting frame's rows where the host holds them (ReadsPendingInPlace), which is never
    // held whole, and the frame stays waiting until the render is done.
    enum class BandInput { kLoaded, kPassThrough, kHostFrame };
    bool RenderBands(int workers, BandRender render, void* userData, BandInput input = BandInput::kLoaded,
                     const BufferDesc* output = nullptr);
    // Whether the waiting frame's load would copy its rows unchanged: they may serve as its image.
    bool ReadsPendingInPlace() const { return inputPending_ && !pendingFromLinear_ && CopiesUnchanged(pendingInput_); }
    // Rows of one band for this frame width.
    int BandRows() const;

    // A host frame the result is delivered to unchanged, of the frame's size, may hold the render's
    // work images until ReturnLentFrame: a buffer of its size is handed out in its memory first, so
    // the render holds one frame of its own fewer. That memory is never freed here; a band run
    // writes it under an access on gate, and the caller keeps every other step under one too. False,
    // lending nothing, for a frame of another kind, or one sharing bytes with the waiting frame.
    bool LendFrame(const BufferDesc& frame, HostAccessGate& gate);
    // Forgets the lent frame wherever it is in use, without touching its pixels.
    void ReturnLentFrame();

    // A piece of a whole image held outside the context (a scratch image's memory tile), placed at
    // (x, y) of the whole image.
    struct ImagePiece {
        FloatPixelRGBA* pixels = nullptr;
        int32_t width = 0, height = 0, x = 0, y = 0;
        int32_t rowBytes = 0;  // 0: rows packed
    };
    // Every piece rendered in place, band by band, in one parallel region of `workers` threads: each
    // band reads the piece as its loaded image, at the piece's place in a whole image of wholeWidth x
    // wholeHeight, and its result is written back over the piece. Only for runs of point steps
    // (a band may read nothing of the piece beyond its own rows). Errors as RenderBands.
    // Threads such a run of `steps` point steps over `pixels` is worth.
    int PieceWorkers(int64_t pixels, int steps) const;
    bool RenderPiecesInPlace(const std::vector<ImagePiece>& pieces, int32_t wholeWidth, int32_t wholeHeight, int workers,
                             BandRender render, void* userData);

    static constexpr int kMaxTempBuffers = 8;
    static constexpr int kErrorCount = 8;
    static constexpr int kErrorBytes = 256;

    struct ErrorMessage {
        char text[kErrorBytes];
    };

private:
    // Forgets the current image, the temporary and the extra buffers, and returns every buffer in
    // use to the free list, the last acquired first.
    void ResetOperationState();
    bool ForEachBand(int source, int destination, TileCallback callback, void* userData, TileProgressFn progress,
                     double from, double to, bool oneBand);
    // The current destination, or the base image before the first operation.
    FloatBufferRGBA* ReadImage() { return currentDestination_ ? currentDestination_ : BaseImage(); }
    // False, with a message in the ring for a descriptor that claims pixels it cannot hold.
    bool CheckDescriptor(const BufferDesc& desc);
    // Whether loading that frame, or writing into it, would copy the rows unchanged: its rows may
    // then serve as a band's image.
    static bool CopiesUnchanged(const BufferDesc& desc);
    // FromLinearFull over the rows of rect only.
    bool FromLinearRows(FloatBufferRGBA& image, const PixelRect& rect);
    // Band contexts: set up for rows [top, bottom) of owner's run writing into target (read only
    // when started), and the band's result stored into target. With ownRows the band's loaded
    // image is its own rows (inputRows_), or hostRows' own when given, not a view of owner's; the
    // first operation then writes hostOutput's rows when given.
    void BeginBand(const CpuContext& owner, FloatBufferRGBA* target, bool started, int32_t top, int32_t bottom,
                   int32_t capacity, bool ownRows = false, const BufferDesc* hostRows = nullptr,
                   const BufferDesc* hostOutput = nullptr);
    void FinishBand(FloatBufferRGBA& target);
    // A band context set up for rows [top, bottom) of a piece, the piece its loaded image.
    void BeginPieceBand(const ImagePiece& piece, int32_t wholeWidth, int32_t wholeHeight, int32_t top, int32_t bottom,
                        int32_t capacity);
    void EndBands();
    // The band contexts' error messages into this context's ring.
    void GatherBandErrors(int workers);
    // A buffer holding only the current band's rows of a frame-sized image, from the band pool.
    FloatBufferRGBA_IPP* AcquireBandBuffer(int width, int height);
    // A w x h buffer from the free list (an exact match, else the most recently freed one,
    // reallocated) or new, moved to the in-use list; null, with the error pushed, when memory runs out.
    FloatBufferRGBA_IPP* TakePooled(int width, int height);
    bool IsTempOrExtra(const FloatBufferRGBA* image) const;
    bool IsTemp(const FloatBufferRGBA* image) const;
    // A frame of another size than the pooled buffers were made for: they and the band contexts'
    // buffers go back.
    void NoteFrameSize(int32_t width, int32_t height);

    std::vector<std::unique_ptr<FloatBufferRGBA_IPP>> inUse_;
    std::vector<std::unique_ptr<FloatBufferRGBA_IPP>> free_;
    FloatBufferRGBA* currentSource_ = nullptr;
    FloatBufferRGBA* currentDestination_ = nullptr;
    bool proxyMode_ = false;
    FloatBufferRGBA_IPP* temp_[kMaxTempBuffers] = {};
    int32_t tempCount_ = 0;
    FloatBufferRGBA_IPP* extra_[2] = {};
    std::unique_ptr<CpuKernels> kernels_;
    // Declared before the scratch images, which give their memory back to it when they go.
    VirtualImageBuffer::MemoryBudget scratchMemory_;
    std::unique_ptr<VirtualImageBuffer> scratch_[kScratchCount];
    // Band mode: pooled buffers hold rows [bandTop_, bandTop_ + bandCapacity_) of a frame.
    bool banded_ = false;
    int32_t bandTop_ = 0, bandBottom_ = 0, bandCapacity_ = 0;
    FloatBufferRGBA_IPP runImage_;  // band mode: a view of the run's image, written in place
    FloatBufferRGBA_IPP inputRows_;  // band mode: the band's loaded rows in a pass-through run
    bool hostRows_ = false;          // band mode: fullImage views the host frame, never written
    FloatBufferRGBA_IPP hostOutput_;  // band mode: a view of the host frame the band delivers to
    std::vector<std::unique_ptr<CpuContext>> bandContexts_;
    int32_t poolWidth_ = 0, poolHeight_ = 0;  // the frame size the pooled buffers were made for
    // A view of the lent host frame (no pixels when none is lent), whether it is handed out, and
    // the gate its writers hold.
    FloatBufferRGBA_IPP lent_;
    bool lentInUse_ = false;
    HostAccessGate* lentGate_ = nullptr;

    // The integer format the loaded image was converted from whole, with no gain or channel order,
    // and unchanged since (kNoCodes: none): each sample is then one of the format's codes, and a
    // decode of it one entry of a table holding the exact decode of every code.
    static constexpr int32_t kNoCodes = -1;
    int32_t loadedCodes_ = kNoCodes;
    struct CodeTable {
        int32_t format = kNoCodes;
        VideoEncoding enc;
        int32_t levels = 0;          // the largest code
        std::vector<float> values;  // code k at 8 k: the four loaded samples, then their decodes
        float step = 0.0f;          // every loaded sample is float(k) * step; 0 where not
        std::vector<float> shared;  // code k's decode, where every channel's is the same; else empty
    };
    CodeTable codeTable_;
    // Notes what LoadImage put into fullImage.
    void NoteLoadedCodes(const BufferDesc& desc);
    // The decode of the loaded image's codes through the table; false when it cannot be made.
    bool DecodeCodes(const KernelRegion& region, const VideoEncoding& enc);

    // A frame whose conversion waits for the render (DeferInputImage).
    BufferDesc pendingInput_;
    bool inputPending_ = false;
    bool pendingFromLinear_ = false;
    bool pendingKept_ = true;

    // Error ring: one writer (this context), one reader of its own (PopError, read by the editor's shell).
    MessageQueue<ErrorMessage> errors_;
    MessageQueue<ErrorMessage>::Reader errorReader_;
    char popped_[kErrorBytes] = {};
};
