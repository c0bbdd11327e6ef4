// CpuContext runs of point tools band by band: one parallel region per run, each thread taking
// bands of rows small enough to stay in its second-level cache while every step of the run
// passes over them.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "CpuRender/CpuRenderIntelF32.h"
#include "platform/imaging/CpuFeatures.h"
#include "platform/imaging/ParallelRows.h"
#include "render/cpu/CpuContext.h"

namespace {

// The view shares the pixels of image; it owns nothing.
void ViewOf(FloatBufferRGBA& view, const FloatBufferRGBA& image) {
    view.FreePixels();
    view.pixels = image.pixels;
    view.width = image.width;
    view.height = image.height;
    view.rowBytes = image.rowBytes;
}

void DropView(FloatBufferRGBA& view) {
    view.pixels = nullptr;
    view.width = view.height = view.rowBytes = 0;
}

// The view shares the rows of a host frame that holds float RGBA as an image does.
void ViewOf(FloatBufferRGBA& view, const BufferDesc& frame) {
    view.FreePixels();
    view.pixels = static_cast<FloatPixelRGBA*>(frame.pixels);
    view.width = frame.width;
    view.height = frame.height;
    view.rowBytes = static_cast<int32_t>(frame.RowBytes());
}

// The first exception of the band workers: once one is caught the others take no further band, and
// it is thrown again on the calling thread when every worker has ended.
struct FirstBandError {
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex lock;

    bool Stopped() const { return failed.load(std::memory_order_relaxed); }
    // Called inside a catch block.
    void Catch() {
        std::lock_guard<std::mutex> hold(lock);
        if (!error) error = std::current_exception();
        failed = true;
    }
    void Rethrow() const {
        if (error) std::rethrow_exception(error);
    }
};

}  // namespace

int CpuContext::BandRows() const {
    // The band's rows in the run's image and in one buffer of the band's own fit the cache.
    const int64_t rowBytes = int64_t{std::max(frameRect.x1 - frameRect.x0, 1)} * int64_t{sizeof(FloatPixelRGBA)};
    const int64_t cached = Imaging::SecondLevelCacheBytes() / (2 * rowBytes);
    // And a small frame still gives each thread many bands, so that a thread woken late or held
    // back costs the run a band's time, not a share of the frame's.
    constexpr int64_t kBandsPerThread = 16;
    const int64_t bands = kBandsPerThread * Imaging::ThreadCount();
    const int64_t shared = (int64_t{frameRect.y1} - frameRect.y0 + bands - 1) / bands;
    return static_cast<int>(std::clamp<int64_t>(std::min(cached, shared), 8, 1024));
}

namespace {

// A run is one parallel region whose end waits for its last thread: each thread should bring
// enough work to be worth waking (on a busy machine it may wait for a processor), yet a frame of a
// view's size (a tenth of a megapixel and up) under a look of a few tools is worth several.
constexpr int64_t kMinStepsPerThread = int64_t{1} << 18;
// Nor fewer pixels than this: below it the bands' own start-up costs more than a thread saves, so
// a thumbnail stays on the calling thread whatever its look.
constexpr int64_t kMinPixelsPerThread = 50000;

int WorkersFor(int64_t pixels, int steps, int limit) {
    // A count a test set reaches every thread, however small the frame.
    if (Imaging::ThreadCountSet()) return std::max(limit, 1);
    const int byPixels = static_cast<int>(std::clamp<int64_t>(pixels / kMinPixelsPerThread, 1, std::max(limit, 1)));
    return Imaging::ThreadsForWork(pixels * std::max(steps, 1), byPixels, kMinStepsPerThread);
}

}  // namespace

int CpuContext::BandWorkers(int steps) const {
    const int rows = frameRect.y1 - frameRect.y0;
    if (rows <= 0) return 1;
    // In 64 bits: a frame may be nearly INT_MAX rows high.
    const auto bands = static_cast<int>((int64_t{rows} + BandRows() - 1) / BandRows());
    const int64_t pixels = int64_t{frameRect.x1 - frameRect.x0} * rows;
    return WorkersFor(pixels, steps, std::min(Imaging::ThreadCount(), bands));
}

void CpuContext::GatherBandErrors(int workers) {
    for (size_t i = 0; i < static_cast<size_t>(workers); ++i) {
        // What went wrong in a band is this render's to report.
        ErrorMessage message;
        while (bandContexts_[i]->errorReader_.Pop(message)) errors_.Push(message);
    }
}

int CpuContext::PieceWorkers(int64_t pixels, int steps) const {
    // Pieces come from a host's tiles, one call after another: the run time keeps its team between
    // regions of one size, and a region of another size wakes its threads afresh (a 4K frame's
    // tiles took half as long again when the edge tiles took fewer). So every thread, unless the
    // piece is not worth a second: with the team awake a region costs microseconds, not the
    // fraction of a millisecond a sleeping team does.
    constexpr int64_t kMinPieceSteps = int64_t{1} << 15;
    const int threads = Imaging::ThreadCount();
    return Imaging::ThreadsForWork(pixels * std::max(steps, 1), threads, kMinPieceSteps) > 1 ? threads : 1;
}

bool CpuContext::IsTempOrExtra(const FloatBufferRGBA* image) const {
    if (!image) return false;
    if (IsTemp(image)) return true;
    for (const auto* e : extra_)
        if (e == image) return true;
    return false;
}

bool CpuContext::CanRenderBands() const {
    return !banded_ && !IsTempOrExtra(currentSource_) && !IsTempOrExtra(currentDestination_);
}

bool CpuContext::RenderBands(int workers, BandRender render, void* userData, BandInput input, const BufferDesc* output) {
    Kernels();
    if (!CanRenderBands()) return false;
    const bool started = currentSource_ != nullptr;
    const bool passThrough = input == BandInput::kPassThrough, fromHost = input == BandInput::kHostFrame;
    if (passThrough && (started || proxyMode_)) return false;
    if (fromHost && (proxyMode_ || !ReadsPendingInPlace())) return false;
    FloatBufferRGBA* image = ReadImage();
    // Runs that never read the loaded frame whole may find it without storage.
    const bool loadedUnread = passThrough || (fromHost && !started);
    if ((!loadedUnread && !image->pixels) || image->width < frameRect.x1 || image->height < frameRect.y1 ||
        frameRect.x0 >= frameRect.x1 || frameRect.y0 >= frameRect.y1)
        return false;
    workers = std::max(workers, 1);
    const int32_t bandRows = BandRows();
    const BufferDesc* hostRows = (passThrough || fromHost) && ReadsPendingInPlace() ? &pendingInput_ : nullptr;
    // The steps after the first read the loaded rows again (a strength, the alpha), so a result may
    // only land where they are not.
    const BufferDesc* hostOutput = passThrough && hostRows && output && output->HoldsFrame() && CopiesUnchanged(*output) &&
                                           output->width == image->width && output->height == image->height &&
                                           !output->SharesBytesWith(*hostRows)
                                       ? output
                                       : nullptr;
    try {
        while (static_cast<int>(bandContexts_.size()) < workers) bandContexts_.push_back(std::make_unique<CpuContext>());
        if (passThrough && !hostRows) {
            for (int i = 0; i < workers; ++i)
                if (!bandContexts_[static_cast<size_t>(i)]->inputRows_.AllocatePixels(image->width, bandRows, true)) return false;
        }
    } catch (...) {
        return false;  // the run goes step by step over the whole frame instead
    }
    // The run writes its image in place once the frame has one of its own; the loaded frame is
    // never written, so the frame's first run writes a new buffer, unless the bands hand on their
    // results themselves.
    FloatBufferRGBA* target = image;
    if (passThrough) {
        target = nullptr;
    } else if (!started) {
        target = AcquireBuffer(image->width, image->height);
        if (!target) return false;
    } else if (currentDestination_ != currentSource_) {
        ReleaseBuffer(currentSource_);
    }
    currentSource_ = currentDestination_ = target;

    const int32_t top = frameRect.y0, rows = frameRect.y1 - frameRect.y0;
    const auto bands = static_cast<int32_t>((int64_t{rows} + bandRows - 1) / bandRows);
    std::atomic<int32_t> next{0};
    FirstBandError firstError;
    Imaging::RunWorkers(workers, [&](int worker, int) {
        CpuContext& band = *bandContexts_[static_cast<size_t>(worker)];
        try {
            // Bands go to whichever thread is free: a thread the system holds back takes fewer.
            for (int32_t b; !firstError.Stopped() && (b = next.fetch_add(1)) < bands;) {
                const int32_t y0 = top + b * bandRows;
                const auto y1 = static_cast<int32_t>(std::min(int64_t{y0} + bandRows, int64_t{top} + rows));
                if (passThrough) {
                    band.BeginBand(*this, nullptr, false, y0, y1, bandRows, true, hostRows, hostOutput);
                    render(band, worker, userData);
                } else {
                    // A lent frame is the host's: its band is written under the host's access.
                    std::optional<HostAccessGate::RequiredAccess> host;
                    if (target == &lent_) host.emplace(*lentGate_);
                    band.BeginBand(*this, target, started, y0, y1, bandRows, fromHost, hostRows);
                    render(band, worker, userData);
                    band.FinishBand(*target);
                }
            }
        } catch (...) {
            firstError.Catch();
        }
        band.EndBands();
    });
    GatherBandErrors(workers);
    firstError.Rethrow();
    return true;
}

bool CpuContext::LendFrame(const BufferDesc& frame, HostAccessGate& gate) {
    ReturnLentFrame();
    if (proxyMode_ || !frame.HoldsFrame() || !CopiesUnchanged(frame) || frame.width != fullImage.width ||
        frame.height != fullImage.height || (inputPending_ && frame.SharesBytesWith(pendingInput_)))
        return false;
    ViewOf(lent_, frame);
    lentGate_ = &gate;
    return true;
}

void CpuContext::ReturnLentFrame() {
    if (lentInUse_) ReleaseBuffer(&lent_);
    lent_.FreePixels();  // a buffer that was resized owns storage of its own
    lentGate_ = nullptr;
}

bool CpuContext::RenderPiecesInPlace(const std::vector<ImagePiece>& pieces, int32_t wholeWidth, int32_t wholeHeight,
                                     int workers, BandRender render, void* userData) {
    Kernels();
    struct Item {
        int32_t piece, top, bottom, capacity;
    };
    std::vector<Item> items;
    workers = std::max(workers, 1);
    // A single tile still gives each thread several bands.
    constexpr int64_t kBandsPerThread = 4;
    int64_t allRows = 0;
    for (const ImagePiece& p : pieces) allRows += std::max(p.height, 0);
    const int64_t shared = (allRows + kBandsPerThread * workers - 1) / (kBandsPerThread * workers);
    try {
        for (size_t i = 0; i < pieces.size(); ++i) {
            const ImagePiece& p = pieces[i];
            if (!p.pixels || p.width <= 0 || p.height <= 0) return false;
            if (p.rowBytes != 0 && p.rowBytes < int64_t{p.width} * int64_t{sizeof(FloatPixelRGBA)}) return false;
            // Rows of the piece and of one buffer of the band's own fit the cache.
            const int64_t rowBytes = int64_t{p.width} * int64_t{sizeof(FloatPixelRGBA)};
            const int64_t cached = Imaging::SecondLevelCacheBytes() / (2 * rowBytes);
            const auto rows = static_cast<int32_t>(std::clamp<int64_t>(std::min(cached, shared), 8, 1024));
            for (int64_t top = 0; top < p.height; top += rows)
                items.push_back({static_cast<int32_t>(i), static_cast<int32_t>(top),
                                 static_cast<int32_t>(std::min<int64_t>(top + rows, p.height)), rows});
        }
        while (static_cast<int>(bandContexts_.size()) < workers) bandContexts_.push_back(std::make_unique<CpuContext>());
    } catch (...) {
        return false;
    }
    std::atomic<size_t> next{0};
    FirstBandError firstError;
    Imaging::RunWorkers(workers, [&](int worker, int) {
        CpuContext& band = *bandContexts_[static_cast<size_t>(worker)];
        FloatBufferRGBA target;
        try {
            for (size_t i; !firstError.Stopped() && (i = next.fetch_add(1)) < items.size();) {
                const Item& item = items[i];
                const ImagePiece& piece = pieces[static_cast<size_t>(item.piece)];
                band.BeginPieceBand(piece, wholeWidth, wholeHeight, item.top, item.bottom, item.capacity);
                render(band, worker, userData);
                // A band no step changed is the piece itself.
                if (band.ReadImage()->pixels != piece.pixels) {
                    ViewOf(target, band.fullImage);
                    band.FinishBand(target);
                    DropView(target);
                }
            }
        } catch (...) {
            firstError.Catch();
        }
        DropView(target);
        band.EndBands();
    });
    GatherBandErrors(workers);
    firstError.Rethrow();
    return true;
}

void CpuContext::BeginPieceBand(const ImagePiece& piece, int32_t wholeWidth, int32_t wholeHeight, int32_t top,
                                int32_t bottom, int32_t capacity) {
    ResetOperationState();
    banded_ = true;
    bandTop_ = top;
    bandBottom_ = bottom;
    bandCapacity_ = capacity;
    loadedCodes_ = kNoCodes;
    fullImage.FreePixels();
    fullImage.pixels = piece.pixels;
    fullImage.width = piece.width;
    fullImage.height = piece.height;
    fullImage.rowBytes = piece.rowBytes != 0 ? piece.rowBytes : static_cast<int32_t>(int64_t{piece.width} * int64_t{sizeof(FloatPixelRGBA)});
    DropView(proxyImage);
    proxyScale = 1.0;
    proxyMode_ = false;
    wholeSize.width = wholeWidth;
    wholeSize.height = wholeHeight;
    tileOrigin.x = piece.x;
    tileOrigin.y = piece.y;
    frameRect = {0, top, piece.width, bottom};
}

void CpuContext::BeginBand(const CpuContext& owner, FloatBufferRGBA* target, bool started, int32_t top, int32_t bottom,
                           int32_t capacity, bool ownRows, const BufferDesc* hostRows, const BufferDesc* hostOutput) {
    ResetOperationState();
    banded_ = true;
    bandTop_ = top;
    bandBottom_ = bottom;
    bandCapacity_ = capacity;
    hostRows_ = ownRows && hostRows;
    if (hostRows_ && hostOutput)
        ViewOf(hostOutput_, *hostOutput);
    else
        DropView(hostOutput_);
    if (hostRows_) {
        // Only read: an operation never writes the loaded image, and the load has nothing to do.
        ViewOf(fullImage, *hostRows);
    } else if (ownRows) {
        // Row y of the frame lands on row y - top of the band's own rows, as in a band buffer.
        fullImage.FreePixels();
        const auto storage = reinterpret_cast<uintptr_t>(inputRows_.pixels);
        fullImage.pixels = reinterpret_cast<FloatPixelRGBA*>(storage - static_cast<uintptr_t>(top) * static_cast<uintptr_t>(inputRows_.rowBytes));
        fullImage.width = owner.fullImage.width;
        fullImage.height = owner.fullImage.height;
        fullImage.rowBytes = inputRows_.rowBytes;
    } else {
        ViewOf(fullImage, owner.fullImage);
    }
    // Rows of their own are noted as they load.
    loadedCodes_ = ownRows ? kNoCodes : owner.loadedCodes_;
    ViewOf(proxyImage, owner.proxyImage);
    proxyScale = owner.proxyScale;
    proxyMode_ = owner.proxyMode_;
    wholeSize.width = owner.wholeSize.width;
    wholeSize.height = owner.wholeSize.height;
    tileOrigin.x = owner.tileOrigin.x;
    tileOrigin.y = owner.tileOrigin.y;
    frameRect = {owner.frameRect.x0, top, owner.frameRect.x1, bottom};
    if (started) {
        // As after any operation of a whole-frame render: the current image is the run's, and the
        // next operation may work in place on it.
        ViewOf(runImage_, *target);
        currentSource_ = currentDestination_ = &runImage_;
    } else if (target) {
        // The band's first operation writes the run's image itself (AcquireBandBuffer).
        ViewOf(runImage_, *target);
    } else {
        DropView(runImage_);
    }
}

void CpuContext::FinishBand(FloatBufferRGBA& target) {
    FloatBufferRGBA* result = ReadImage();
    if (result == &runImage_) return;
    CpuRender::CopyBuffer(RegionOf(result, &target, frameRect), false);
}

void CpuContext::EndBands() {
    ResetOperationState();
    banded_ = false;
    loadedCodes_ = kNoCodes;
    hostRows_ = false;
    DropView(fullImage);
    DropView(proxyImage);
    DropView(runImage_);
    DropView(hostOutput_);
    wholeSize = {};
    tileOrigin = {};
}

FloatBufferRGBA_IPP* CpuContext::AcquireBandBuffer(int width, int height) {
    // The band's first operation writes straight into the host frame; a step's own buffers and
    // later results stay in the pool, which no one releases the host frame (nor the run's image) into.
    const bool firstOperation = currentSource_ == BaseImage() && !currentDestination_;
    if (hostOutput_.pixels && firstOperation && width == hostOutput_.width && height == hostOutput_.height)
        return &hostOutput_;
    // Likewise into the run's image when the run starts the frame: no band copy is left to make.
    if (runImage_.pixels && firstOperation && width == runImage_.width && height == runImage_.height) return &runImage_;
    FloatBufferRGBA_IPP* band = TakePooled(width, bandCapacity_);
    if (!band) return nullptr;
    // Row y of the frame lands on row y - bandTop_ of the storage; rows outside the band are never
    // addressed, since every operation of the band stays inside its frameRect.
    const auto storage = reinterpret_cast<uintptr_t>(band->ownedPixels);
    band->pixels = reinterpret_cast<FloatPixelRGBA*>(storage - static_cast<uintptr_t>(bandTop_) * static_cast<uintptr_t>(band->rowBytes));
    band->bandStorageRows = band->height;
    band->height = height;
    return band;
}
