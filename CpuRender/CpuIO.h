#pragma once
// Transfers between source encodings and the linear working space. Every kernel works on all four
// channels of each pixel of the region's rectangle, reads the source and writes the destination at the
// same place (in place allowed) and checks no argument: the floors named below keep it finite.
#include <cstdint>

#include "CpuRender/KernelFrame.h"

// A video or display encoding as the video tools describe it.
struct VideoEncoding {
    float gamma = 2.2f;          // ignored when srgb is set
    float stretchBreak = 0.0f;   // "Stretch Below:"
    float blackStretch = 0.0f;   // "Black Stretch:"; runs only with stretchBreak > 0 too
    float boostPoint = 0.0f;     // "Boost At:", decode only
    float whiteBoost = 0.0f;     // "White Boost:", decode only
    float highlightRoll = 0.0f;  // "Highlight Roll-on:" decoding, "Highlight Roll-off:" encoding
    bool srgb = false;           // the sRGB curve in place of the power law
    bool setup = false;          // studio levels 16..235 of 255
};

// The step sequence of one call, a bit per step present: 1 sRGB, 2 setup, 4 black stretch,
// 8 highlight roll, 16 white boost (decoding only). 0 is the plain power law.
using TransferCase = int;
TransferCase ToLinearCase(const VideoEncoding& enc);
TransferCase FromLinearCase(const VideoEncoding& enc);

// How the sRGB curve and the power gamma are evaluated: Quick within 1e-6 relative of the exact
// power (PowPieces), Exact as the power always was (the bits integer sources' tables hold).
enum class TransferRoad { Quick, Exact };

// Decodes: setup expansion, black stretch, sRGB curve or power gamma, highlight roll-on, white boost.
// colourOnly leaves alpha as it was (linear frames are linear in colour only).
void ToLinear(const KernelRegion& region, const VideoEncoding& enc, TransferRoad road = TransferRoad::Quick,
              bool colourOnly = false);
// Encodes, undoing the decode steps in reverse order (nothing undoes the white boost).
void FromLinear(const KernelRegion& region, const VideoEncoding& enc, TransferRoad road = TransferRoad::Quick,
                bool colourOnly = false);

// The table Imaging::PowPiecesEval reads for x^p: per sixteenth of the mantissa the cubic through
// m^p and its slope at both ends, and 2^(p e) for the exponents -24..7. Only for exponents Suits
// accepts, where the cubics keep within 4e-7 of m^p.
struct PowPieces {
    static bool Suits(float p) { return p >= 0.25f && p <= 4.0f && p != 1.0f; }
    explicit PowPieces(float p);
    alignas(64) float table[96];
};

// Integer codes as the format's load made them, decoded through a table of eight floats per code k
// (levels + 1 codes): the loaded value of each channel, then its decode. Writes each of the samples'
// decode (any sample of a row, four per pixel, the first red); false when a sample is not its code's
// loaded value bit for bit, when the caller must decode the samples anew. A step other than 0 says
// every loaded value is float(k) * step, which then stands for the table's loaded values. shared,
// when given, holds each code's decode once (levels + 1 floats): the caller's word that every
// channel's decode is that one, so 8-bit codes decode from registers.
bool DecodeLoadedCodes(const float* in, float* out, int samples, const float* table, int32_t levels, float step,
                       const float* shared = nullptr);

// Four-channel 8-bit codes to samples as the format's load makes them (code * 0.003921569f), and
// samples back to codes as RoundToCode(s * 255, 255) gives them: NaN and below 0 give 0, above 1 give
// 255, so the delivery needs no clamp before it.
void CodesToSamples8(const uint8_t* in, float* out, int count);
void SamplesToCodes8(const float* in, uint8_t* out, int count);

// Cineon printing density at 0.002 per code value on the 0..1023 scale.
struct CineonLog {
    float filmGamma[3] = {0.6f, 0.6f, 0.6f};  // red, green, blue; floored at 0.001
    float lad = 445.0f;                       // code value of middle grey
    float middleGray = 0.18f;                 // linear value at the LAD; floored at 0.0001
};

// Linear to code / 1023: each decade of light moves the code by gamma / 0.002. Alpha with slope 1.
void CineonOutput(const KernelRegion& region, const CineonLog& log);
// Code / 1023 to linear, the exact inverse of CineonOutput with the same arguments.
void CineonInput(const KernelRegion& region, const CineonLog& log);

// Panalog code (0..1, optionally on studio levels) to linear by the next lower entry of a table of
// entryCount entries of four equal floats (PanalogDecodeTable). Alpha becomes 0.
void PanalogInput(const KernelRegion& region, const float* table, int32_t entryCount, bool setup);
