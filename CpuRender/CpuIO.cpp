/*
 * Sends each transfer kernel to the AVX-512, AVX2 or SSE4 build of its vector body, and holds the
 * scalar parts those builds share. Every entry point checks the CPU features in the same order,
 * widest first. ToLinearCase and FromLinearCase fold an encoding into the step bitmask that the
 * vector builds use as an index into their per-case loop tables. PowPieces builds the cubic table
 * that the quick power road reads. PanalogInput has no vector body and does a scalar table lookup
 * per pixel.
 */
#include "CpuRender/CpuIO.h"

#include <cmath>

#include "CpuRender/CpuIOVector.h"
#include "platform/imaging/CpuFeatures.h"

// The AVX2 build of the vector bodies (CpuIOAvx2.cpp).
namespace CpuIOVector::avx2 {
void ToLinear(const KernelRegion& region, const VideoEncoding& enc, TransferRoad road, bool colourOnly);
void FromLinear(const KernelRegion& region, const VideoEncoding& enc, TransferRoad road, bool colourOnly);
void CineonOutput(const KernelRegion& region, const CineonLog& log);
void CineonInput(const KernelRegion& region, const CineonLog& log);
bool DecodeLoadedCodes(const float* in, float* out, int samples, const float* table, int32_t levels, float step,
                       const float* shared);
void CodesToSamples8(const uint8_t* in, float* out, int count);
void SamplesToCodes8(const float* in, uint8_t* out, int count);
}  // namespace CpuIOVector::avx2

// The AVX-512 build (CpuIOAvx512.cpp).
namespace CpuIOVector::avx512 {
void ToLinear(const KernelRegion& region, const VideoEncoding& enc, TransferRoad road, bool colourOnly);
void FromLinear(const KernelRegion& region, const VideoEncoding& enc, TransferRoad road, bool colourOnly);
void CineonOutput(const KernelRegion& region, const CineonLog& log);
void CineonInput(const KernelRegion& region, const CineonLog& log);
bool DecodeLoadedCodes(const float* in, float* out, int samples, const float* table, int32_t levels, float step,
                       const float* shared);
void CodesToSamples8(const uint8_t* in, float* out, int count);
void SamplesToCodes8(const float* in, uint8_t* out, int count);
}  // namespace CpuIOVector::avx512

namespace {

// These bit values must match the copies in CpuIOVector.h, because the case picks a loop built
// from those copies there.
constexpr int kSrgb = 1, kSetup = 2, kStretch = 4, kRoll = 8, kBoost = 16;

// Comparisons written so that NaN counts as not above 0.
bool Positive(float v) { return v > 0.0f; }

// Example: sRGB with setup and a highlight roll of 0.2 gives 1 | 2 | 8 = 11. A black stretch whose
// break is not above 0 adds no bit, since both fields must be positive.
TransferCase CommonCase(const VideoEncoding& e) {
    TransferCase c = 0;
    if (e.srgb) c |= kSrgb;
    if (e.setup) c |= kSetup;
    if (Positive(e.blackStretch) && Positive(e.stretchBreak)) c |= kStretch;
    if (Positive(e.highlightRoll)) c |= kRoll;
    return c;
}


}  // namespace

// Only decoding has a white boost step, so decode cases span 0..31 and encode cases 0..15, which
// are the sizes of the two loop tables.
TransferCase ToLinearCase(const VideoEncoding& enc) { return CommonCase(enc) | (Positive(enc.whiteBoost) ? kBoost : 0); }
TransferCase FromLinearCase(const VideoEncoding& enc) { return CommonCase(enc); }

void ToLinear(const KernelRegion& region, const VideoEncoding& enc, TransferRoad road, bool colourOnly) {
    // The features are asked on each call here rather than cached.
    if (Imaging::UseWidestVectors()) CpuIOVector::avx512::ToLinear(region, enc, road, colourOnly);
    else if (Imaging::UseWideVectors()) CpuIOVector::avx2::ToLinear(region, enc, road, colourOnly);
    else CpuIOVector::sse4::ToLinear(region, enc, road, colourOnly);
}

void FromLinear(const KernelRegion& region, const VideoEncoding& enc, TransferRoad road, bool colourOnly) {
    if (Imaging::UseWidestVectors()) CpuIOVector::avx512::FromLinear(region, enc, road, colourOnly);
    else if (Imaging::UseWideVectors()) CpuIOVector::avx2::FromLinear(region, enc, road, colourOnly);
    else CpuIOVector::sse4::FromLinear(region, enc, road, colourOnly);
}

bool DecodeLoadedCodes(const float* in, float* out, int samples, const float* table, int32_t levels, float step,
                       const float* shared) {
    // Whichever build answers, out holds a decode for every sample; false only says that some
    // sample was not its code's loaded value.
    if (Imaging::UseWidestVectors()) return CpuIOVector::avx512::DecodeLoadedCodes(in, out, samples, table, levels, step, shared);
    if (Imaging::UseWideVectors()) return CpuIOVector::avx2::DecodeLoadedCodes(in, out, samples, table, levels, step, shared);
    return CpuIOVector::sse4::DecodeLoadedCodes(in, out, samples, table, levels, step, shared);
}

void CodesToSamples8(const uint8_t* in, float* out, int count) {
    if (Imaging::UseWidestVectors()) CpuIOVector::avx512::CodesToSamples8(in, out, count);
    else if (Imaging::UseWideVectors()) CpuIOVector::avx2::CodesToSamples8(in, out, count);
    else CpuIOVector::sse4::CodesToSamples8(in, out, count);
}

void SamplesToCodes8(const float* in, uint8_t* out, int count) {
    if (Imaging::UseWidestVectors()) CpuIOVector::avx512::SamplesToCodes8(in, out, count);
    else if (Imaging::UseWideVectors()) CpuIOVector::avx2::SamplesToCodes8(in, out, count);
    else CpuIOVector::sse4::SamplesToCodes8(in, out, count);
}

PowPieces::PowPieces(float p) {
    // Cubic Hermite pieces in the fraction f of each sixteenth [a, a + h): exact at both ends in value
    // and slope, off by at most h^4 / 384 |d4(m^p)| <= 3.6e-7 m^p for exponents 1/4 .. 4.
    const double e = p, h = 1.0 / 16.0;
    // Worked case for p = 2, j = 0: fa = 1, fb = 1.12890625, da = 2, db = 2.125, slope = 2.0625.
    // The quadratic term is (6.1875 - 4 - 2.125) / h = 1 and the cubic term is 0, giving 1 + 2t +
    // t^2, which is x^2 at x = 1 + t.
    for (int j = 0; j < 16; ++j) {
        const double a = 1.0 + j * h, b = a + h;
        const double fa = std::pow(a, e), fb = std::pow(b, e);
        const double da = e * std::pow(a, e - 1.0), db = e * std::pow(b, e - 1.0);
        const double slope = (fb - fa) / h;
        // The table is four rows of sixteen, one entry per sixteenth j: values, slopes, quadratic
        // terms and then cubic terms. It is computed in double and rounded to float once.
        table[j] = static_cast<float>(fa);
        table[16 + j] = static_cast<float>(da);
        table[32 + j] = static_cast<float>((3.0 * slope - 2.0 * da - db) / h);
        table[48 + j] = static_cast<float>((da + db - 2.0 * slope) / (h * h));
    }
    // Entry 24 is 2^0 = 1, and for p = 2 entry 25 is 4.
    for (int k = 0; k < 32; ++k) table[64 + k] = static_cast<float>(std::exp2(e * (k - 24)));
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
    // A null table or no entries returns before writing anything, so the destination keeps what it
    // held.
    if (!table || entryCount < 1) return;
    // This indexes floats, not entries, and any float of an entry serves because each entry holds
    // four equal floats. For 5 entries the scale is 16: a code of 0.55 gives float 8, the first
    // float of entry 2, and a code of 1 gives float 16, the first float of the last entry.
    const float scale = static_cast<float>((entryCount - 1) * 4);
    // With setup on, code 16/255 maps to 0 and 235/255 to 1 before the lookup.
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
            // Each channel looks up its own index in the one table, so red, green and blue keep
            // their separate codes.
            d[x] = FloatPixelRGBA{table[i[0]], table[i[1]], table[i[2]], 0.0f};
        }
    });
}
