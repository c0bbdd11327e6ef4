#include "render/cpu/CpuContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "CpuRender/CpuBlur.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "platform/ExceptionInfo.h"

namespace {

int CeilDiv(int size, double scale) { return static_cast<int>(std::ceil(size / scale)); }

// Free buffers a band context keeps in shapes other than the one asked for.
constexpr size_t kMaxBandPool = 16;

}  // namespace

CpuContext::CpuContext() {
    errors_.SetCapacity(kErrorCount);
    errorReader_ = MessageQueue<ErrorMessage>::Reader(&errors_);
    Kernels();
    // Starts the worker threads before the first render rather than inside it.
    (void)GetOmpNumThreads();
    // A small frame so that a new context already has an image; failing here is harmless, the first
    // load sizes it again.
    (void)fullImage.AllocatePixels(128, 128, false);
}

CpuContext::~CpuContext() = default;

CpuKernels& CpuContext::Kernels() {
    if (!kernels_) {
        kernels_.reset(new (std::nothrow) CpuKernels);
        if (!kernels_) throw App::ExceptionInfo(App::ExceptionInfo::kResource, "Can't create cpu renderer");
    }
    return *kernels_;
}

bool CpuContext::HasAdvancedCpu() { return Kernels().cpuLevel > 1; }

void CpuContext::GetScaledSize(double& width, double& height) const {
    width = fullImage.width;
    height = fullImage.height;
    if (proxyScale != 1.0 && proxyScale != 0.0) {
        width = CeilDiv(fullImage.width, proxyScale);
        height = CeilDiv(fullImage.height, proxyScale);
    }
}

void CpuContext::GetWorkingSize(double& width, double& height) const {
    if (proxyMode_) {
        GetScaledSize(width, height);
    } else if (wholeSize.width != 0 && wholeSize.height != 0) {
        width = wholeSize.width;
        height = wholeSize.height;
    } else {
        width = fullImage.width;
        height = fullImage.height;
    }
}

// ---- Pool ------------------------------------------------------------------------------------------

FloatBufferRGBA_IPP* CpuContext::AcquireBuffer(int width, int height) {
    if (banded_ && height >= bandBottom_) return AcquireBandBuffer(width, height);
    return TakePooled(width, height);
}

FloatBufferRGBA_IPP* CpuContext::TakePooled(int width, int height) {
    std::unique_ptr<FloatBufferRGBA_IPP> buffer;
    // Pieces of two widths take turns in bands: each keeps its own buffers. Without an exact match
    // a band context makes a new one while its pool is small (its buffers are, too); reallocating
    // the other shape's buffer would have both shapes fault fresh pages in on every piece. Other
    // contexts reallocate the most recently freed buffer: theirs are frames.
    auto match = std::find_if(free_.begin(), free_.end(), [&](const auto& b) {
        return b->width == width && b->height == height;
    });
    // The lent frame stands in for a buffer the pool would have to make; a free one of the pool's
    // goes first, since the pool's are on large pages and the host's may not be (column walks
    // over small pages miss the translation caches on every row).
    if (match == free_.end() && lent_.pixels && !lentInUse_ && width == lent_.width && height == lent_.height) {
        lentInUse_ = true;
        return &lent_;
    }
    if (match == free_.end() && !free_.empty() && (!banded_ || free_.size() >= kMaxBandPool)) match = free_.end() - 1;
    if (match != free_.end()) {
        buffer = std::move(*match);
        free_.erase(match);
    } else {
        buffer.reset(new (std::nothrow) FloatBufferRGBA_IPP);
    }
    bool ok = buffer != nullptr;
    if (ok && (buffer->width != width || buffer->height != height)) ok = buffer->AllocatePixels(width, height, true);
    if (ok) {
        try {
            inUse_.push_back(std::move(buffer));
            return inUse_.back().get();
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    buffer.reset();
    PushError("Can't allocate render buffer", 0);
    return nullptr;
}

void CpuContext::ReleaseBuffer(FloatBufferRGBA* buffer) {
    if (!buffer) return;
    if (buffer == &lent_) lentInUse_ = false;
    auto it = std::find_if(inUse_.begin(), inUse_.end(), [&](const auto& b) { return b.get() == buffer; });
    if (it != inUse_.end()) {
        std::unique_ptr<FloatBufferRGBA_IPP> owned = std::move(*it);
        inUse_.erase(it);
        if (owned->bandStorageRows > 0) {
            // A band buffer goes back to the pool in the shape of its storage, also the top band's,
            // whose view starts where its storage does.
            owned->pixels = static_cast<FloatPixelRGBA*>(owned->ownedPixels);
            owned->height = owned->bandStorageRows;
            owned->bandStorageRows = 0;
        }
        try {
            free_.push_back(std::move(owned));
        } catch (const std::bad_alloc&) {
            // The buffer leaves the pool (owned frees it); nothing refers to it below any more.
        }
    }
    if (currentSource_ == buffer) currentSource_ = nullptr;
    if (currentDestination_ == buffer) currentDestination_ = nullptr;
    for (auto*& t : temp_)
        if (t == buffer) t = nullptr;
    for (auto*& e : extra_)
        if (e == buffer) e = nullptr;
}

void CpuContext::ResetOperationState() {
    while (!inUse_.empty()) ReleaseBuffer(inUse_.back().get());
    lentInUse_ = false;
    currentSource_ = currentDestination_ = nullptr;
    std::fill(std::begin(temp_), std::end(temp_), nullptr);
    tempCount_ = 0;
    extra_[0] = extra_[1] = nullptr;
}

FloatBufferRGBA_IPP* CpuContext::AllocTempBuffer(int width, int height) {
    if (tempCount_ >= kMaxTempBuffers) return nullptr;
    if (width == 0 || height == 0) {
        const FloatBufferRGBA* sized = ReadImage();
        width = sized->width;
        height = sized->height;
    }
    FloatBufferRGBA_IPP* buffer = AcquireBuffer(width, height);
    if (!buffer) return nullptr;
    temp_[tempCount_++] = buffer;
    return buffer;
}

void CpuContext::FreeTempBuffers() {
    for (auto*& t : temp_) {
        // A kept image still current is given back by the operation that moves past it.
        if (t && t != currentSource_ && t != currentDestination_) ReleaseBuffer(t);
        t = nullptr;
    }
    tempCount_ = 0;
}

FloatBufferRGBA* CpuContext::KeepCurrentImage() {
    FreeTempBuffers();
    FloatBufferRGBA* current = ReadImage();
    const auto pooled = std::find_if(inUse_.begin(), inUse_.end(), [&](const auto& b) { return b.get() == current; });
    if (pooled != inUse_.end())
        temp_[tempCount_++] = pooled->get();
    else if (current == &lent_)
        temp_[tempCount_++] = &lent_;
    return current;
}

bool CpuContext::IsTemp(const FloatBufferRGBA* image) const {
    return image && std::find(std::begin(temp_), std::end(temp_), image) != std::end(temp_);
}

FloatBufferRGBA_IPP* CpuContext::ExtraBuffer(int index) {
    if (index < 0 || index > 1) return nullptr;
    const FloatBufferRGBA* sized = ReadImage();
    FloatBufferRGBA_IPP*& slot = extra_[index];
    if (slot && (slot->width != sized->width || slot->height != sized->height)) ReleaseBuffer(slot);
    if (!slot) slot = AcquireBuffer(sized->width, sized->height);
    return slot;
}

void CpuContext::FreeExtraBuffers() {
    for (auto*& e : extra_) {
        if (e) ReleaseBuffer(e);
        e = nullptr;
    }
}

// ---- Frames and operations ------------------------------------------------------------------------

void CpuContext::BeginFrame(bool useProxy, bool inputMayWait) {
    if (!inputMayWait) CompleteInputLoad();
    ResetOperationState();
    if (useProxy && proxyScale != 1.0 && proxyImage.width != 0 && proxyImage.height != 0) {
        proxyMode_ = true;
        frameRect = {0, 0, CeilDiv(fullImage.width, proxyScale), CeilDiv(fullImage.height, proxyScale)};
    } else {
        proxyMode_ = false;
        frameRect = {0, 0, fullImage.width, fullImage.height};
    }
}

bool CpuContext::BeginOp(KernelRegion& r, bool inPlace) {
    r.Clear();
    if (currentSource_) {
        // The previous operation wrote elsewhere: its source goes back to the pool (a base image is
        // only forgotten) and its result is what this one reads.
        if (currentDestination_ && currentDestination_ != currentSource_) {
            FloatBufferRGBA* next = currentDestination_;
            if (!IsTemp(currentSource_)) ReleaseBuffer(currentSource_);
            currentSource_ = next;
        }
        if (IsTemp(currentSource_)) inPlace = false;  // a kept image is read, never written
    } else {
        currentSource_ = BaseImage();
        inPlace = false;  // the loaded frame is never written by an operation
    }
    FloatBufferRGBA* source = currentSource_;
    if (source->width <= 0 || source->height <= 0) return false;
    FloatBufferRGBA* destination = inPlace ? source : AcquireBuffer(source->width, source->height);
    if (!destination) return false;
    currentDestination_ = destination;
    return CurrentRegion(r);
}

bool CpuContext::CurrentRegion(KernelRegion& r) const {
    r = RegionOf(currentSource_, currentDestination_, frameRect);
    return r.IsValid();
}

void CpuContext::BuildProxy() {
    proxyImage.FreePixels();
    const int w = fullImage.width, h = fullImage.height;
    const double n = static_cast<double>(w) * h;
    proxyScale = n < 500000 ? 1.0 : n < 1500000 ? 2.0 : n < 16000000 ? 4.0 : 8.0;
    if (proxyScale == 1.0) return;
    try {
        ResetOperationState();
        proxyMode_ = false;
        frameRect = {0, 0, w, h};
        // Each halving works over the whole frame; after k of them the top-left ceil(size / 2^k)
        // holds the reduced image and the rest is filled from clamped positions.
        const int halvings = proxyScale == 2.0 ? 1 : proxyScale == 4.0 ? 2 : 3;
        KernelRegion r;
        for (int k = 0; k < halvings; ++k) {
            if (!BeginOp(r, false)) return;
            CpuRender::DownsampleY(r, 2, 2);
            if (!BeginOp(r, false)) return;
            CpuRender::DownsampleX(r, 2, 2);
        }
        const int pw = CeilDiv(w, proxyScale) + 8, ph = CeilDiv(h, proxyScale) + 8;
        if (!proxyImage.AllocatePixels(pw, ph, true)) return;
        // For frames far wider than high (or the reverse) the spare rows or columns would reach
        // past the reduced image; the copy stops at its edge.
        KernelRegion copy;
        copy.source = currentDestination_;
        copy.destination = &proxyImage;
        copy.ClipToBuffers();
        CpuRender::CopyBuffer(copy, false);
    } catch (...) {
        // A proxy is only a speed-up; frames then render from the full image.
    }
}

// ---- Error ring ----------------------------------------------------------------------------------

void CpuContext::PushError(const char* text, int code) {
    ErrorMessage message;
    if (!text) text = "";
    if (code != 0)
        std::snprintf(message.text, kErrorBytes, "(%s: %d)", text, code);
    else
        std::snprintf(message.text, kErrorBytes, "(%s)", text);
    errors_.Push(message);
}

const char* CpuContext::PopError() {
    ErrorMessage message;
    if (!errorReader_.Pop(message)) return nullptr;
    std::memcpy(popped_, message.text, kErrorBytes);
    return popped_;
}
