// Transfers between float images and host frames; channel moves and fills.
#include <algorithm>
#include <cstdint>

#include "CpuRender/CpuIO.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "CpuRender/KernelLoop.h"
#include "core/imaging/BufferDesc.h"
#include "platform/imaging/RowOps.h"

namespace CpuRender {

namespace {

// The part of a region's rows that pairs with a descriptor row, and its first byte there.
struct FrameRow {
    uint8_t* bytes = nullptr;  // descriptor pixel paired with image column x
    int x = 0, count = 0;      // image columns x .. x + count - 1
};

// Pairing of image rows and columns with the descriptor. Columns that would fall outside the
// descriptor's width are dropped, so a wrong position can never write outside the host frame.
class FramePairing {
public:
    // In 64 bits: a position may lie anywhere in the int range.
    FramePairing(const KernelRegion& r, const BufferDesc& d, int posX, int posY)
        : d_(d), bpp_(::BytesPerPixel(d.format)), dy_(int64_t{posY} - r.y0) {
        // dx moves an image column to its descriptor column: descriptor column = x + dx. With r.x0
        // = 0, r.x1 = 20, posX = -5 and width 100, dx = -5, begin = max(0, 5) = 5 and end =
        // min(20, 105) = 20, so image columns 5..19 land on descriptor columns 0..14.
        const int64_t dx = int64_t{posX} - r.x0;
        const int64_t begin = std::max<int64_t>(r.x0, -dx), end = std::min<int64_t>(r.x1, d.width - dx);
        // Leaving xBegin_ and xEnd_ at 0 makes Empty() true, so no row is ever formed.
        if (begin >= end) return;  // no column pairs: empty
        xBegin_ = static_cast<int>(begin);
        xEnd_ = static_cast<int>(end);
        // begin is at least -dx, so this descriptor column is never negative.
        firstColumn_ = begin + dx;
    }
    int BytesPerPixel() const { return bpp_; }
    // A null pixel pointer counts as empty too, so Row() never offsets from null.
    bool Empty() const { return !d_.pixels || xBegin_ >= xEnd_; }
    // False for an image row whose descriptor row lies outside the frame.
    bool Row(int y, FrameRow* out) const {
        // Image row r.y0 lands on descriptor row posY, and the rows below it follow one for one.
        const int64_t c = y + dy_;
        if (c < 0 || c >= d_.height) return false;
        // The stride is counted in pixels and only then turned into bytes. For example, c = 2,
        // stride = 640, firstColumn_ = 5 and bpp = 16 give (1280 + 5) * 16 = 20560 bytes. The
        // 64-bit product keeps large frames from overflowing int.
        const int64_t pixel = static_cast<int64_t>(c) * d_.stride + firstColumn_;
        out->bytes = static_cast<uint8_t*>(d_.pixels) + pixel * bpp_;
        out->x = xBegin_;
        out->count = xEnd_ - xBegin_;
        return true;
    }

private:
    // This is held by reference, so a pairing must not outlive its descriptor; ForFrameRows keeps
    // it on its own stack for the whole row loop.
    const BufferDesc& d_;
    int bpp_;
    int64_t dy_;
    int xBegin_ = 0, xEnd_ = 0;
    int64_t firstColumn_ = 0;
};

// Calls rowFn once for each row of r that has a descriptor row, passing that row's column span and
// the bytes per pixel. An invalid region, a null frame or no overlapping column does nothing.
template <class RowFn>
void ForFrameRows(const KernelRegion& r, const BufferDesc& d, int posX, int posY, RowFn&& rowFn) {
    if (!r.IsValid()) return;
    const FramePairing pairing(r, d, posX, posY);
    if (pairing.Empty()) return;
    ForRows(r, [&](int y) {
        FrameRow fr;
        if (pairing.Row(y, &fr)) rowFn(y, fr, pairing.BytesPerPixel());
    });
}

// The 3-channel conversions go through a small float row on the stack, a chunk at a time.
constexpr int kChunk = 256;

// Writes the float frame from the RGBA image, with the layout chosen by bytes per pixel: 4 gives
// one luminance float, 12 gives RGB and 16 gives RGBA. Any other size leaves the frame untouched.
void ImageToFloatFrame(const KernelRegion& region, const BufferDesc& d, int posX, int posY) {
    const KernelRegion r = Inside(region, region.source);
    ForFrameRows(r, d, posX, posY, [&](int y, const FrameRow& fr, int bpp) {
        const float* s = ImageRow(*r.source, y, fr.x);
        float* out = reinterpret_cast<float*>(fr.bytes);
        const int n = fr.count;
        // The copy is the one pass over the frame that reaches the host: it hands over finite samples
        // whatever overflowed on the way.
        if (bpp == 4) {
            // The weights sum to 1, so a grey pixel (0.5, 0.5, 0.5) stores 0.5; alpha is not used.
            for (int i = 0; i < n; ++i) out[i] = Finite(0.299f * s[4 * i] + 0.587f * s[4 * i + 1] + 0.114f * s[4 * i + 2]);
        } else if (bpp == 12) {
            for (int i = 0; i < n; ++i) {
                out[3 * i] = Finite(s[4 * i]);
                out[3 * i + 1] = Finite(s[4 * i + 1]);
                out[3 * i + 2] = Finite(s[4 * i + 2]);
            }
        } else if (bpp == 16) {
            // All four lanes, alpha included, go through Finite in one vector step.
            for (int i = 0; i < n; ++i) Store(out + 4 * i, Finite(Load(s + 4 * i)));
        }
    });
}

// This is the reverse of ImageToFloatFrame, with the same choice by bytes per pixel; these samples
// are not passed through Finite.
void FloatFrameToImage(const KernelRegion& region, const BufferDesc& d, int posX, int posY) {
    const KernelRegion r = Inside(region, region.source);
    ForFrameRows(r, d, posX, posY, [&](int y, const FrameRow& fr, int bpp) {
        float* dst = ImageRow(*r.destination, y, fr.x);
        const float* in = reinterpret_cast<const float*>(fr.bytes);
        const int n = fr.count;
        if (bpp == 4) {
            // The single float goes into R, G and B, and alpha is set to 1 because the frame
            // carries none.
            for (int i = 0; i < n; ++i) Store(dst + 4 * i, V4{in[i], in[i], in[i], 1.0f});
        } else if (bpp == 12) {
            Imaging::CopyC3ToC4(in, dst, n);
        } else if (bpp == 16) {
            // 4 * n floats is n whole pixels.
            Imaging::CopyFloat(in, dst, 4 * n);
        }
    });
}

}  // namespace

// All three entry points share one body; the descriptor's bytes per pixel picks the layout, not
// the name called.
void CopyToLum(const KernelRegion& r, const BufferDesc& d, int posX, int posY) { ImageToFloatFrame(r, d, posX, posY); }
void CopyToRGB(const KernelRegion& r, const BufferDesc& d, int posX, int posY) { ImageToFloatFrame(r, d, posX, posY); }
void CopyToRGBA(const KernelRegion& r, const BufferDesc& d, int posX, int posY) { ImageToFloatFrame(r, d, posX, posY); }
// The same holds here: the descriptor's format decides, whichever of the three is called.
void CopyFromLum(const KernelRegion& r, const BufferDesc& d, int posX, int posY) { FloatFrameToImage(r, d, posX, posY); }
void CopyFromRGB(const KernelRegion& r, const BufferDesc& d, int posX, int posY) { FloatFrameToImage(r, d, posX, posY); }
void CopyFromRGBA(const KernelRegion& r, const BufferDesc& d, int posX, int posY) { FloatFrameToImage(r, d, posX, posY); }

// Integer frames are laid out by bytes per pixel: 1 or 2 hold 8- or 16-bit luminance, 3 or 6 hold
// 8- or 16-bit RGB, and 4 or 8 hold 8- or 16-bit RGBA. Any other size writes nothing.
void ConvertToInt(const KernelRegion& region, const BufferDesc& d, int posX, int posY) {
    const KernelRegion r = Inside(region, region.source);
    ForFrameRows(r, d, posX, posY, [&](int y, const FrameRow& fr, int bpp) {
        const float* s = ImageRow(*r.source, y, fr.x);
        const int n = fr.count;
        switch (bpp) {
            case 1: {
                uint8_t* out = fr.bytes;
                // The weights are 0.299, 0.587 and 0.114 already multiplied by 255 (0.299 * 255 =
                // 76.245), so white (1, 1, 1) reaches 255 before rounding.
                for (int i = 0; i < n; ++i)
                    out[i] = Imaging::RoundToCode<uint8_t>(76.245f * s[4 * i] + 149.685f * s[4 * i + 1] + 29.07f * s[4 * i + 2], 255.0f);
                break;
            }
            case 2: {
                auto* out = reinterpret_cast<uint16_t*>(fr.bytes);
                // These are the same weights times 65535, for example 0.299 * 65535 = 19594.965.
                for (int i = 0; i < n; ++i)
                    out[i] = Imaging::RoundToCode<uint16_t>(19594.965f * s[4 * i] + 38469.047f * s[4 * i + 1] + 7470.99f * s[4 * i + 2],
                                                             65535.0f);
                break;
            }
            case 3:
            case 6: {
                // tmp holds 256 packed RGB pixels (768 floats) on the stack. The row goes through
                // it in chunks, so n = 600 is done as 256, 256 and 88 pixels.
                float tmp[3 * kChunk];
                for (int i0 = 0; i0 < n; i0 += kChunk) {
                    const int m = std::min(kChunk, n - i0);
                    Imaging::CopyC4ToC3(s + 4 * i0, tmp, m);
                    if (bpp == 3) {
                        Imaging::Scale32fTo8uC3(tmp, fr.bytes + 3 * i0, m);
                    } else {
                        // Only the 16-bit path multiplies by 65535 first; the 8-bit path passes
                        // the 0..1 samples unchanged to Scale32fTo8uC3.
                        for (int i = 0; i < 3 * m; ++i) tmp[i] *= 65535.0f;
                        Imaging::Convert32fTo16uC3(tmp, reinterpret_cast<uint16_t*>(fr.bytes) + 3 * i0, m);
                    }
                }
                break;
            }
            // This covers all four channels: 4 * n samples.
            case 4: ::SamplesToCodes8(s, fr.bytes, 4 * n); break;
            case 8:
                // 16-bit RGBA is read through the source image's own ReadRow16 at (fr.x, y), not
                // from the row pointer s.
                r.source->ReadRow16(reinterpret_cast<uint16_t*>(fr.bytes), fr.x, y, n);
                break;
            default:
                break;
        }
    });
}

// This is the inverse of ConvertToInt, with the same bytes-per-pixel layouts. Luminance and RGB
// frames give alpha 1, while RGBA frames keep their own alpha.
void ConvertFromInt(const KernelRegion& region, const BufferDesc& d, int posX, int posY) {
    const KernelRegion r = Inside(region, region.source);
    ForFrameRows(r, d, posX, posY, [&](int y, const FrameRow& fr, int bpp) {
        float* dst = ImageRow(*r.destination, y, fr.x);
        const int n = fr.count;
        switch (bpp) {
            case 1: {
                const uint8_t* in = fr.bytes;
                for (int i = 0; i < n; ++i) {
                    // 0.003921569 is about 1/255, so code 255 gives 1.0 and code 128 gives about
                    // 0.502.
                    const float v = in[i] * 0.003921569f;
                    Store(dst + 4 * i, V4{v, v, v, 1.0f});
                }
                break;
            }
            case 2: {
                const auto* in = reinterpret_cast<const uint16_t*>(fr.bytes);
                for (int i = 0; i < n; ++i) {
                    // 1.5259022e-05 is about 1/65535, so code 65535 maps to about 1.0.
                    const float v = in[i] * 1.5259022e-05f;
                    Store(dst + 4 * i, V4{v, v, v, 1.0f});
                }
                break;
            }
            case 3:
            case 6: {
                // The chunking is the same as in ConvertToInt: at most 256 pixels go through tmp
                // at a time.
                float tmp[3 * kChunk];
                for (int i0 = 0; i0 < n; i0 += kChunk) {
                    const int m = std::min(kChunk, n - i0);
                    if (bpp == 3) {
                        Imaging::Scale8uTo32fC3(fr.bytes + 3 * i0, tmp, m);
                    } else {
                        Imaging::Convert16uTo32fC3(reinterpret_cast<const uint16_t*>(fr.bytes) + 3 * i0, tmp, m);
                        // Division brings the 16-bit codes back to 0..1; the 8-bit path is read
                        // through Scale8uTo32fC3 with no step here.
                        for (int i = 0; i < 3 * m; ++i) tmp[i] /= 65535.0f;
                    }
                    float* out = dst + 4 * i0;
                    // Packed RGB is widened to four lanes, with alpha 1.
                    for (int i = 0; i < m; ++i) Store(out + 4 * i, V4{tmp[3 * i], tmp[3 * i + 1], tmp[3 * i + 2], 1.0f});
                }
                break;
            }
            case 4: ::CodesToSamples8(fr.bytes, dst, 4 * n); break;
            case 8: {
                const auto* in = reinterpret_cast<const uint16_t*>(fr.bytes);
                // Alpha is scaled by 1/65535 like the colours, so it comes from the frame.
                for (int i = 0; i < 4 * n; ++i) dst[i] = in[i] * 1.5259022e-05f;
                break;
            }
            default:
                break;
        }
    });
}

// Permutes each pixel's lanes: order 1 gives (1,2,3,0), so RGBA becomes GBAR; orders 2 and 4 swap
// lanes 0 and 2; order 3 gives (3,0,1,2). Any other order copies the pixels with alpha kept.
void Swizzle(const KernelRegion& region, int order) {
    const KernelRegion r = Inside(region, region.source);
    auto run = [&](auto permute) {
        ForRows(r, [&](int y) {
            const float* s = SrcRow(r, y);
            float* d = DstRow(r, y);
            const int n = r.Width();
            for (int i = 0; i < n; ++i) Store(d + 4 * i, permute(Load(s + 4 * i)));
        });
    };
    switch (order) {
        case 1: run([](V4 v) { return __builtin_shufflevector(v, v, 1, 2, 3, 0); }); break;
        case 2:
        case 4: run([](V4 v) { return __builtin_shufflevector(v, v, 2, 1, 0, 3); }); break;
        case 3: run([](V4 v) { return __builtin_shufflevector(v, v, 3, 0, 1, 2); }); break;
        default: CopyBuffer(r, false); break;
    }
}

// Copies whole rows, then optionally overwrites each alpha with 1 after the copy, so the colour
// lanes are the source's either way.
void CopyBuffer(const KernelRegion& region, bool alphaOne) {
    const KernelRegion r = Inside(region, region.source);
    ForRows(r, [&](int y) {
        float* d = DstRow(r, y);
        const int n = r.Width();
        Imaging::CopyFloat(SrcRow(r, y), d, 4 * n);
        if (alphaOne)
            for (int i = 0; i < n; ++i) d[4 * i + 3] = 1.0f;
    });
}

// The region is clipped only to its own bounds, since no image is named. Only lane 3 of the
// destination is written; RGB stays.
void SetAlpha(const KernelRegion& region, float alpha) {
    const KernelRegion r = Inside(region);
    ForRows(r, [&](int y) {
        float* d = DstRow(r, y);
        const int n = r.Width();
        for (int i = 0; i < n; ++i) d[4 * i + 3] = alpha;
    });
}

void Zero(const KernelRegion& region) {
    const KernelRegion r = Inside(region);
    ForRows(r, [&](int y) { Imaging::ZeroFloat(DstRow(r, y), 4 * r.Width()); });
}

// This loop reads one lane of each source pixel and writes it to all four lanes.
void Splat(const KernelRegion& region, int channel) {
    const KernelRegion r = Inside(region, region.source);
    // Callers pass 0..3; the mask keeps any other value inside the pixel.
    const int c = channel & 3;
    ForRows(r, [&](int y) {
        const float* s = SrcRow(r, y);
        float* d = DstRow(r, y);
        const int n = r.Width();
        for (int i = 0; i < n; ++i) Store(d + 4 * i, Broadcast(s[4 * i + c]));
    });
}

}  // namespace CpuRender
