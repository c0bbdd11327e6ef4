// CpuContext image operations: shorthands that open an operation and run one or two kernels on it.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "CpuRender/CpuBlur.h"
#include "CpuRender/CpuIO.h"
#include "CpuRender/CpuMask.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "CpuRender/PixelLoop.h"
#include "render/cpu/CpuContext.h"

namespace {

// Every double parameter below is narrowed through this before it reaches the single-precision
// kernels.
float F(double v) { return static_cast<float>(v); }

// An image handed to an operation is read at the frame's coordinates; one that does not cover the
// frame region would be read past its end, so the operation refuses it.
bool Covers(const FloatBufferRGBA* image, const KernelRegion& r) {
    // x1 and y1 are exclusive ends, so an image exactly as wide and tall as the region passes; a
    // null image or one without pixels fails.
    return image && image->pixels && image->width >= r.x1 && image->height >= r.y1;
}

bool RectInside(const PixelRect& q, const FloatBufferRGBA* image) {
    // Ends are exclusive and the rectangle must be non-empty: {0,0,0,5} fails as empty, while x1
    // equal to the image width passes.
    return image && image->pixels && q.x0 >= 0 && q.y0 >= 0 && q.x0 < q.x1 && q.y0 < q.y1 && q.x1 <= image->width &&
           q.y1 <= image->height;
}

// Blur fraction of the picture width by blur size: piecewise linear through these points, the
// last segment's slope continuing from size 2 on.
double BlurFraction(double z) {
    static constexpr double kSize[] = {0.0, 0.02, 0.05, 0.1, 0.15, 0.5, 1.0, 2.0};
    static constexpr double kFraction[] = {0.0, 0.0054, 0.0105, 0.018, 0.0255, 0.08, 0.155, 0.31};
    // Beyond the table the fraction is 0.155 per unit of size, which meets the last point: z = 2
    // gives 0.31 and z = 4 gives 0.62.
    if (z >= 2.0) return 0.155 * z;
    int i = 1;
    while (i < 7 && !(kSize[i] > z)) ++i;  // negative sizes extrapolate the first segment
    const double t = (z - kSize[i - 1]) / (kSize[i] - kSize[i - 1]);
    return kFraction[i - 1] + t * (kFraction[i] - kFraction[i - 1]);
}

}  // namespace

// Alpha's multiplier is 1, so only colour is scaled.
bool CpuContext::MulScalar(double gain) { return MulVec(gain, gain, gain, 1.0); }

bool CpuContext::MulVec(double r, double g, double b, double a) {
    // Kernels() is called for its effect only; its result goes unused here.
    Kernels();
    KernelRegion region;
    // When no operation can be opened the call returns false and no pixels change. The second
    // argument allows source and destination to be one buffer; RecursiveGaussian passes the
    // kernel's own answer there.
    if (!BeginOp(region, true)) return false;
    // Unlike MulScalar, alpha takes the caller's fourth multiplier.
    const float m[4] = {F(r), F(g), F(b), F(a)};
    CpuRender::MulVec(region, m);
    return true;
}

bool CpuContext::MulMat(const double matrix[16]) {
    CpuKernels& k = Kernels();
    KernelRegion region;
    if (!BeginOp(region, true)) return false;
    CpuRender::MulMat(k, region, matrix);
    return true;
}

bool CpuContext::PowVec(double r, double g, double b, double a) {
    Kernels();
    KernelRegion region;
    if (!BeginOp(region, true)) return false;
    // One exponent per channel, alpha included.
    const float e[4] = {F(r), F(g), F(b), F(a)};
    CpuRender::PowVec(region, e);
    return true;
}

bool CpuContext::DotProduct(double w0, double w1, double w2) {
    CpuKernels& k = Kernels();
    KernelRegion region;
    if (!BeginOp(region, true)) return false;
    // Alpha's weight is zero; the alpha the result keeps is covered by the copy below.
    const float w[4] = {F(w0), F(w1), F(w2), 0.0f};
    // Below CPU level 3 the kernel leaves the destination's alpha as it was; a first operation's
    // fresh buffer must hold the source's alpha, as it would in place.
    if (region.source != region.destination) CpuRender::CopyBuffer(region, false);
    CpuRender::DotProduct(k, region, w);
    return true;
}

bool CpuContext::Swizzle(int order) {
    Kernels();
    KernelRegion region;
    if (!BeginOp(region, true)) return false;
    CpuRender::Swizzle(region, order);
    return true;
}

bool CpuContext::Saturate(double low, double high) {
    Kernels();
    KernelRegion region;
    if (!BeginOp(region, true)) return false;
    CpuRender::Saturate(region, F(low), F(high));
    return true;
}

bool CpuContext::SetAlpha(float alpha) {
    Kernels();
    KernelRegion region;
    if (!BeginOp(region, true)) return false;
    // The kernel does not read the source; a first operation must still carry the colour over.
    if (region.source != region.destination) CpuRender::CopyBuffer(region, false);
    CpuRender::SetAlpha(region, alpha);
    return true;
}

bool CpuContext::ToLinear(double gamma, double stretchBreak, double blackStretch, double boostPoint,
                          double whiteBoost, double highlightRollOn, bool srgb, bool setup) {
    Kernels();
    KernelRegion region;
    if (!BeginOp(region, true)) return false;
    VideoEncoding enc;
    enc.gamma = F(gamma);
    enc.stretchBreak = F(stretchBreak);
    enc.blackStretch = F(blackStretch);
    enc.boostPoint = F(boostPoint);
    enc.whiteBoost = F(whiteBoost);
    enc.highlightRoll = F(highlightRollOn);
    enc.srgb = srgb;
    enc.setup = setup;
    // The table path is tried only when the operation reads the loaded image directly and codes
    // are recorded for it. If DecodeCodes fails, for example when the table cannot be allocated,
    // the formula decode runs instead.
    if (region.source == &fullImage && loadedCodes_ != kNoCodes && DecodeCodes(region, enc)) return true;
    ::ToLinear(region, enc);
    return true;
}

bool CpuContext::ToLinearColour() {
    Kernels();
    KernelRegion region;
    if (!BeginOp(region, true)) return false;
    VideoEncoding enc;
    // Fixed sRGB curve with gamma 2.2; the other encoding fields keep their defaults.
    enc.gamma = 2.2f;
    enc.srgb = true;
    // Loaded codes decode through their table, all four channels; alpha then comes back from them.
    if (region.source == &fullImage && loadedCodes_ != kNoCodes && DecodeCodes(region, enc)) {
        CpuRender::CopyAlpha(region);
        return true;
    }
    ::ToLinear(region, enc, TransferRoad::Quick, true);
    return true;
}

bool CpuContext::DecodeCodes(const KernelRegion& region, const VideoEncoding& enc) {
    // Two-byte samples give 65536 codes (levels 65535); any other sample size is treated as 256
    // codes.
    const bool wide = SampleBytes(loadedCodes_) == 2;
    const int32_t levels = wide ? 65535 : 255;
    const auto same = [](const VideoEncoding& a, const VideoEncoding& b) {
        return a.gamma == b.gamma && a.stretchBreak == b.stretchBreak && a.blackStretch == b.blackStretch &&
               a.boostPoint == b.boostPoint && a.whiteBoost == b.whiteBoost && a.highlightRoll == b.highlightRoll &&
               a.srgb == b.srgb && a.setup == b.setup;
    };
    // The table is cached per format and encoding and rebuilt only when either differs, compared
    // field by field with exact float equality.
    if (codeTable_.format != loadedCodes_ || !same(codeTable_.enc, enc)) {
        try {
            // Every code through the format's own load, then the exact decode: entry k holds the
            // loaded code and its decode, so the table gives the bits the decode would.
            const int32_t count = levels + 1;
            const int samples = BytesPerPixel(loadedCodes_) / SampleBytes(loadedCodes_);
            std::vector<uint16_t> wideCodes(wide ? static_cast<size_t>(count) * samples : 0);
            std::vector<uint8_t> codes(wide ? 0 : static_cast<size_t>(count) * samples);
            for (int32_t k = 0; k < count; ++k)
                for (int c = 0; c < samples; ++c) {
                    // Pixel k holds code k in every sample. k * samples stays within int: 65535 ×
                    // 4 is far below the limit.
                    if (wide) wideCodes[static_cast<size_t>(k * samples + c)] = static_cast<uint16_t>(k);
                    else codes[static_cast<size_t>(k * samples + c)] = static_cast<uint8_t>(k);
                }
            BufferDesc all;
            all.format = loadedCodes_;
            all.pixels = wide ? static_cast<void*>(wideCodes.data()) : static_cast<void*>(codes.data());
            // A single row of count pixels; stride is counted in pixels, as DownsampleToRGBA also
            // derives it.
            all.width = all.stride = count;
            all.height = 1;
            FloatBufferRGBA loaded, decoded;
            // On this failure the previous table is left as it was; its format or encoding no
            // longer matches, so the next call tries to rebuild.
            if (!loaded.AllocatePixels(count, 1, false) || !decoded.AllocatePixels(count, 1, false)) return false;
            KernelRegion whole;
            whole.source = whole.destination = &loaded;
            whole.ClipToBuffers();
            // The first pass loads the codes into floats; the second decodes those floats into a
            // separate buffer.
            CpuRender::ConvertFromInt(whole, all, 0, 0);
            whole.destination = &decoded;
            ::ToLinear(whole, enc, TransferRoad::Exact);
            // Eight floats per code: entry k holds its four loaded values at 8k..8k+3 and its four
            // decodes at 8k+4..8k+7.
            codeTable_.values.resize(static_cast<size_t>(count) * 8);
            for (int32_t k = 0; k < count; ++k) {
                float* entry = &codeTable_.values[static_cast<size_t>(k) * 8];
                std::memcpy(entry, &loaded.Row(0)[k], sizeof(FloatPixelRGBA));
                std::memcpy(entry + 4, &decoded.Row(0)[k], sizeof(FloatPixelRGBA));
            }
            // values[8] is the first loaded value of code 1. step stays only if every loaded value
            // has exactly the bits of k × step; with an 8-bit load of k/255, one code whose
            // product rounds differently sets step to 0.
            const float step = codeTable_.values[8];
            codeTable_.step = step;
            for (int32_t k = 0; k < count; ++k)
                for (int c = 0; c < 4; ++c)
                    if (std::bit_cast<uint32_t>(codeTable_.values[static_cast<size_t>(k) * 8 + c]) !=
                        std::bit_cast<uint32_t>(static_cast<float>(k) * step))
                        codeTable_.step = 0.0f;
            // One decode for every channel lets the kernel keep an 8-bit table in registers.
            std::vector<float> shared(static_cast<size_t>(count));
            // Holds only if, for every code, all four decodes have identical bits.
            bool same = true;
            for (int32_t k = 0; k < count; ++k) {
                const float* decode = &codeTable_.values[static_cast<size_t>(k) * 8 + 4];
                shared[static_cast<size_t>(k)] = decode[0];
                for (int c = 1; c < 4; ++c) same &= std::bit_cast<uint32_t>(decode[c]) == std::bit_cast<uint32_t>(decode[0]);
            }
            // An empty shared vector is passed to the kernel as a null pointer below.
            codeTable_.shared = same ? std::move(shared) : std::vector<float>{};
            codeTable_.format = loadedCodes_;
            codeTable_.enc = enc;
            codeTable_.levels = levels;
        } catch (const std::bad_alloc&) {
            // Any allocation failure empties the whole cache and makes the caller fall back to the
            // formula decode.
            codeTable_ = {};
            return false;
        }
    }
    // The table pointer stays valid for the row loop, because codeTable_ is not touched inside it.
    const float* table = codeTable_.values.data();
    CpuPixels::MapRows(region, [&](int y, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        // The row is read as one flat run of 4 × width floats. The call returns false when a value
        // is not one of the table's loaded codes.
        const bool codes = ::DecodeLoadedCodes(&s->r, &d->r, 4 * width, table, levels, codeTable_.step,
                                               codeTable_.shared.empty() ? nullptr : codeTable_.shared.data());
        // A row holding anything but the loaded codes (something wrote the loaded image since) is
        // decoded as any row is.
        if (!codes) {
            KernelRegion row = region;
            row.y0 = y;
            row.y1 = y + 1;
            ::ToLinear(row, enc);
        }
    });
    // Returns true even when some rows fell back to the formula.
    return true;
}

bool CpuContext::FromLinear(double gamma, double stretchBreak, double blackStretch, double highlightRollOff,
                            bool srgb, bool setup) {
    Kernels();
    KernelRegion region;
    if (!BeginOp(region, true)) return false;
    // boostPoint and whiteBoost are not set for the encode and keep VideoEncoding's defaults.
    VideoEncoding enc;
    enc.gamma = F(gamma);
    enc.stretchBreak = F(stretchBreak);
    enc.blackStretch = F(blackStretch);
    enc.highlightRoll = F(highlightRollOff);
    enc.srgb = srgb;
    enc.setup = setup;
    ::FromLinear(region, enc);
    return true;
}

bool CpuContext::FromLinearFull() { return FromLinearFull(fullImage); }

// The rectangle covers the whole image.
bool CpuContext::FromLinearFull(FloatBufferRGBA& image) { return FromLinearRows(image, {0, 0, image.width, image.height}); }

bool CpuContext::FromLinearFrame() { return FromLinearRows(fullImage, frameRect); }

bool CpuContext::FromLinearRows(FloatBufferRGBA& image, const PixelRect& rect) {
    Kernels();
    // Encoding fullImage in place means its pixels are no longer the loaded codes, so the table
    // path in ToLinear is switched off.
    if (&image == &fullImage) loadedCodes_ = kNoCodes;
    KernelRegion region;
    region.source = region.destination = &image;
    region.ClipToBuffers();
    // The clipped region is intersected with rect, so a rect reaching past the image is cut to the
    // image's extent.
    region.x0 = std::max(region.x0, rect.x0);
    region.y0 = std::max(region.y0, rect.y0);
    region.x1 = std::min(region.x1, rect.x1);
    region.y1 = std::min(region.y1, rect.y1);
    // An empty intersection returns false without encoding anything.
    if (!region.IsValid()) return false;
    // Linear frames are linear in colour only: the encode keeps alpha as it is.
    VideoEncoding enc;
    enc.gamma = 2.2f;
    enc.srgb = true;
    ::FromLinear(region, enc, TransferRoad::Quick, true);
    return true;
}

bool CpuContext::RecursiveGaussian(double size, bool skipY, bool skipX) {
    try {
        Kernels();
        // A blur size is a fraction of the loaded frame's width; the proxy blurs its reduced image
        // by the matching smaller sigma, plus one pixel.
        double sigma = fullImage.width * BlurFraction(size);
        if (proxyMode_ && proxyScale != 1.0) sigma = 1.0 + sigma / proxyScale;
        KernelRegion region;
        const bool inPlace = CpuRender::RecursiveGaussianInPlace(sigma);
        // Y runs before X, and each pass opens its own operation. If the second BeginOp fails, the
        // call returns false after the Y pass has already been applied. Skipping both passes
        // returns true with nothing changed.
        if (!skipY) {
            if (!BeginOp(region, inPlace)) return false;
            CpuRender::RecursiveGaussianY(region, sigma);
        }
        if (!skipX) {
            if (!BeginOp(region, inPlace)) return false;
            CpuRender::RecursiveGaussianX(region, sigma);
        }
        return true;
    } catch (...) {
        return false;
    }
}

void CpuContext::Downsample(int factor, int taps, int margin) {
    try {
        Kernels();
        // Factors of zero or below do nothing; the method reports no result and swallows
        // exceptions.
        if (factor <= 0) return;
        const int w = fullImage.width, h = fullImage.height;
        // The rows a reduction by factor needs, plus margin, capped at the image. For h = 1000,
        // factor 2 and margin 4, bottom is 504.
        const int bottom = std::min(h, margin + static_cast<int>(std::ceil(static_cast<double>(h) / factor)));
        const int right = std::min(w, margin + static_cast<int>(std::ceil(static_cast<double>(w) / factor)));
        KernelRegion region;
        if (!BeginOp(region, false)) return;
        region.y1 = std::min(region.y1, bottom);
        // The Y pass handles only rows above bottom; the X pass that follows is also limited to
        // the first right columns.
        CpuRender::DownsampleY(region, factor, taps);
        if (!BeginOp(region, false)) return;
        region.y1 = std::min(region.y1, bottom);
        region.x1 = std::min(region.x1, right);
        CpuRender::DownsampleX(region, factor, taps);
    } catch (...) {
    }
}

// A TileCallback used by CopyScratch that ignores its user data and copies the operation's source
// into its destination.
void CpuContext::Duplicate(CpuContext& context, void*) {
    try {
        KernelRegion region;
        if (!context.BeginOp(region, true)) return;
        CpuRender::CopyBuffer(region, false);
    } catch (...) {
    }
}

bool CpuContext::ShapeMask(int shape, int type, double p1x, double p1y, double p2x, double p2y, double halfWidth,
                           double featherSize, double featherDirection, int invert, double aspect, float tintAmount,
                           const FloatBufferRGBA* other) {
    Kernels();
    KernelRegion region;
    // Types below 6 open a new operation; higher types work on the current region without opening
    // one.
    const bool opened = type < 6 ? BeginOp(region, true) : CurrentRegion(region);
    if (!opened) return false;
    // A null image defaults to the base image, which must still cover the region.
    if (!other) other = BaseImage();
    if (!Covers(other, region)) return false;
    // Mask types as the mask tools number them, to the kernels' mask modes.
    static constexpr int32_t kModeOfType[12] = {4, 5, 7, 8, 12, 13, 9, 10, 11, 14, 15, 16};
    // Type 2 maps to mode 7; a type outside 0..11 maps to kMixOtherInverse.
    const int32_t mode = type >= 0 && type < 12 ? kModeOfType[type] : MaskMode::kMixOtherInverse;
    MaskShape s;
    s.aspect = aspect;
    s.p1x = p1x;
    s.p1y = p1y;
    s.p2x = p2x;
    s.p2y = p2y;
    s.halfWidth = halfWidth;
    s.featherSize = featherSize;
    s.featherDirection = featherDirection;
    s.invert = invert != 0;
    // Shape 1 is an ellipse; any other value gives a rectangle.
    if (shape == 1)
        EllipseMask(region, other, s, mode, tintAmount);
    else
        RectangleMask(region, other, s, mode, tintAmount);
    return true;
}

bool CpuContext::BlendWithBuffer(double amount, const FloatBufferRGBA* other) {
    Kernels();
    if (!other) other = BaseImage();
    KernelRegion region;
    if (!BeginOp(region, true)) return false;
    if (!Covers(other, region)) return false;
    BlendRegion(region, amount, other);
    return true;
}

void CpuContext::BlendRegion(const KernelRegion& region, double amount, const FloatBufferRGBA* other) {
    // amount 0.25 gives weights {0.75, 0.75, 0.75, 1}, which are passed with the other image;
    // alpha's weight stays 1.
    const float keep = F(1.0 - amount);
    const float t[4] = {keep, keep, keep, 1.0f};
    CpuRender::MulAddBlendBuffer(region, nullptr, nullptr, other, t, nullptr);
}

bool CpuContext::MulAddBlendWith(const FloatBufferRGBA* image) {
    Kernels();
    KernelRegion region;
    if (!BeginOp(region, true)) return false;
    if (!Covers(image, region)) return false;
    CpuRender::MulAddBlendBuffer(region, image, nullptr, nullptr, nullptr, nullptr);
    return true;
}

int CpuContext::Resize(const FloatBufferRGBA* source, const PixelRect& sourceRect, FloatBufferRGBA* destination,
                       const PixelRect& destinationRect) {
    try {
        Kernels();
        // The kernel trusts its rectangles; outside their images it would read and write astray.
        if (!RectInside(sourceRect, source) || !RectInside(destinationRect, destination)) return 0;
        CpuRender::Resize(*source, sourceRect, *destination, destinationRect);
        // Success is reported as 1 and failure, including any exception, as 0.
        return 1;
    } catch (...) {
        return 0;
    }
}

bool CpuContext::CopyRegionFrom(const FloatBufferRGBA* source) {
    Kernels();
    // Requires a current destination, which the copy then overwrites over the area both buffers
    // cover.
    if (!currentDestination_ || !source) return false;
    KernelRegion region;
    region.source = const_cast<FloatBufferRGBA*>(source);
    region.destination = currentDestination_;
    region.ClipToBuffers();
    CpuRender::CopyBuffer(region, false);
    return true;
}

void CpuContext::CopyInto(FloatBufferRGBA* target) {
    Kernels();
    if (!target) return;
    FloatBufferRGBA* source = ReadImage();
    // The target is grown to reach frameRect's far corner. If that fails, nothing is copied and
    // nothing is reported.
    if (!target->EnsureSize(frameRect.x1, frameRect.y1, true)) return;
    KernelRegion region = RegionOf(source, target, frameRect);
    // The source can be smaller than the frame rectangle, so the copy is also clamped to the
    // source's size.
    region.x1 = std::min(region.x1, source->width);
    region.y1 = std::min(region.y1, source->height);
    CpuRender::CopyBuffer(region, false);
}
