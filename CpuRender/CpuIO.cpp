#include "CpuRender/CpuIO.h"

#include "CpuRender/CpuIOVector.h"
#include "platform/imaging/CpuFeatures.h"

// The AVX2 build of the vector bodies (CpuIOAvx2.cpp).
namespace CpuIOVector::avx2 {
void ToLinear(const KernelRegion& region, const VideoEncoding& enc);
void FromLinear(const KernelRegion& region, const VideoEncoding& enc);
void CineonOutput(const KernelRegion& region, const CineonLog& log);
void CineonInput(const KernelRegion& region, const CineonLog& log);
}  // namespace CpuIOVector::avx2

// The AVX-512 build (CpuIOAvx512.cpp).
namespace CpuIOVector::avx512 {
void ToLinear(const KernelRegion& region, const VideoEncoding& enc);
void FromLinear(const KernelRegion& region, const VideoEncoding& enc);
void CineonOutput(const KernelRegion& region, const CineonLog& log);
void CineonInput(const KernelRegion& region, const CineonLog& log);
}  // namespace CpuIOVector::avx512

namespace {

constexpr int kSrgb = 1, kSetup = 2, kStretch = 4, kRoll = 8, kBoost = 16;

// Comparisons written so that NaN counts as not above 0.
bool Positive(float v) { return v > 0.0f; }

TransferCase CommonCase(const VideoEncoding& e) {
    TransferCase c = 0;
    if (e.srgb) c |= kSrgb;
    if (e.setup) c |= kSetup;
    if (Positive(e.blackStretch) && Positive(e.stretchBreak)) c |= kStretch;
    if (Positive(e.highlightRoll)) c |= kRoll;
    return c;
}


}  // namespace

TransferCase ToLinearCase(const VideoEncoding& enc) { return CommonCase(enc) | (Positive(enc.whiteBoost) ? kBoost : 0); }
TransferCase FromLinearCase(const VideoEncoding& enc) { return CommonCase(enc); }

void ToLinear(const KernelRegion& region, const VideoEncoding& enc) {
    if (Imaging::UseWidestVectors()) CpuIOVector::avx512::ToLinear(region, enc);
    else if (Imaging::UseWideVectors()) CpuIOVector::avx2::ToLinear(region, enc);
    else CpuIOVector::sse4::ToLinear(region, enc);
}

void FromLinear(const KernelRegion& region, const VideoEncoding& enc) {
    if (Imaging::UseWidestVectors()) CpuIOVector::avx512::FromLinear(region, enc);
    else if (Imaging::UseWideVectors()) CpuIOVector::avx2::FromLinear(region, enc);
    else CpuIOVector::sse4::FromLinear(region, enc);
}

void CineonOutput(const KernelRegion& region, const CineonLog& log) {
    if (Imaging::UseWidestVectors()) CpuIOVector::avx512::CineonOutput(region, log);
    else if (Imaging::UseWideVectors()) CpuIOVector::avx2::CineonOutput(region, log);
    else CpuIOVector::sse4::CineonOutput(region, log);
}

void CineonInput(const KernelRegion& region, const CineonLog& log) {
    if (Imaging::UseWidestVectors()) CpuIOVector::avx512::CineonInput(region, log);
    else if (Imaging::UseWideVectors()) CpuIOVector::avx2::CineonInput(region, log);
    else CpuIOVector::sse4::CineonInput(region, log);
}

void PanalogInput(const KernelRegion& region, const float* table, int32_t entryCount, bool setup) {
    if (!table || entryCount < 1) return;
    const float scale = static_cast<float>((entryCount - 1) * 4);
    const float black = setup ? 16.0f / 255.0f : 0.0f;
    const float gain = setup ? 255.0f / 219.0f : 1.0f;
    CpuPixels::MapRows(region, [=](int, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        for (int x = 0; x < width; ++x) {
            int32_t i[3];
            const float* in = &s[x].r;
            for (int c = 0; c < 3; ++c) {
                const float v = (in[c] - black) * gain;
                // NaN fails v >= 0 and reads the first entry, so every index stays inside the table.
                const float clamped = v >= 0.0f ? (v > 1.0f ? 1.0f : v) : 0.0f;
                i[c] = static_cast<int32_t>(clamped * scale);
            }
            d[x] = FloatPixelRGBA{table[i[0]], table[i[1]], table[i[2]], 0.0f};
        }
    });
}
