#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "render/gpu/ProgramText.h"

// The writer of the ARB fragment program of the open render pass. A program is opened with
// BeginProgram, lines are appended by the emitters, EndProgram closes it and Clear empties it once
// it has been loaded and drawn. Every line counts 2 units; HasRoom tells the Pipeline when a pass
// has to end before the program outgrows the card's native ALU limit.
//
// Conventions every writer relies on: t0 carries the working colour (r, g, b, a in x, y, z, w);
// t1, t2 and t3 are scratch any emitter may overwrite; tc is the source texel position; every
// texture access is a rectangle texture in texel units. Numbers are printed with a point whatever
// the process locale, and clamped to the float range (NaN as 0), so no line ever carries "inf",
// "nan" or a run of hundreds of digits.
//
// Used only by the thread that renders, with the Pipeline's render lock held.
class LowLevelShader {
public:
    // Asks the owner of the pass for n more counted units; it may end the open program, draw it and
    // open a new one whose t0 is the previous result. The Pipeline installs its reservation here.
    using RoomReserver = std::function<void(int32_t units)>;

    LowLevelShader() = default;
    virtual ~LowLevelShader();
    LowLevelShader(const LowLevelShader&) = delete;
    LowLevelShader& operator=(const LowLevelShader&) = delete;

    // ---- The program.

    // Discards any text and opens "!!ARBfp1.0" with t0..t(temps-1) declared, tc, and optionally the
    // fetch of the pass source on `unit` into t0 (clamped to 0..1 with saturate; the coordinate's x
    // scaled first when scale is not exactly 1).
    void BeginProgram(int32_t unit, int32_t temps, bool fetch, bool saturate, double scale);
    // Appends text (which may be part of the program text itself) and adds count; returns the count.
    int32_t Append(std::string_view text, int32_t count);
    // Whether n more units fit: count + n < native limit - 5. The limit is asked of the card (its
    // context current) on first use and kept; while the card answers 0 every test is false.
    bool HasRoom(int32_t n);
    // Optional "MOV t0.a, 1.0;", then the write of result.color: clamped to 0..1 (saturate wins),
    // clamped below at 0, or as it is; then END.
    void EndProgram(bool saturate, bool opaqueAlpha, bool clampAtZero);
    // Empties the text, the count and the temporaries declared; the input unit and the limit stay.
    void Clear();

    const std::string& Text() const { return text_; }
    const char* TextData() const { return text_.data(); }
    size_t TextLength() const { return text_.size(); }
    int32_t InstructionCount() const { return count_; }
    int32_t InputUnit() const { return inputUnit_; }
    int32_t TempsDeclared() const { return temps_; }

    // The native ALU limit in use (0 until asked). Setting it replaces the card's answer, which is
    // how tests make passes split after a few lines; 0 makes the next room test ask the card again.
    int32_t NativeLimit() const { return nativeLimit_; }
    void SetNativeLimit(int32_t limit) { nativeLimit_ = limit; }

    // Reservations ask this; none installed: every reservation is granted in the open program.
    void SetRoomReserver(RoomReserver reserver) { reserver_ = std::move(reserver); }
    void ReserveRoom(int32_t units);

    // ---- Generic emitters on numbered temporaries, one line of 2 units each unless said.

    void EmitMov(int32_t dst, int32_t src);
    // dst = from + factor (to - from).
    void EmitLrpConst(int32_t dst, int32_t from, int32_t to, double factor);
    // Reads texture `unit` at coordinate set `set`; a null or empty mask writes all components.
    void EmitTex(int32_t dst, int32_t unit, int32_t set, const char* mask);
    void EmitAdd(int32_t dst, int32_t a, int32_t b);
    void EmitAddVec(int32_t dst, int32_t src, double c0, double c1, double c2, double c3);
    // dst = a - b, clamped to 0..1 with saturate.
    void EmitSub(int32_t dst, int32_t a, int32_t b, bool saturate);
    void EmitAbs(int32_t dst, int32_t src);
    void EmitMul(int32_t dst, int32_t a, int32_t b);
    void EmitMulScalar(int32_t dst, int32_t src, double factor);
    // dst = a c + b.
    void EmitMadVec(int32_t dst, int32_t a, double c0, double c1, double c2, double c3, int32_t b);
    // Red, green and blue of src raised to the exponent, which is left in dst's alpha (4 lines).
    void EmitPowScalar(int32_t dst, int32_t src, double exponent);
    // Red, green and blue of src raised to e0, e1, e2 through the exponent temporary (4 lines).
    void EmitPowVec(int32_t dst, int32_t src, int32_t exponentTemp, double e0, double e1, double e2);
    // Sixteen values, element (row r, column c) at 4r + c: rows 0-2 weight red, green and blue,
    // row 3 holds the offsets, column k makes channel k. Written into scratch's x, y, z, then moved
    // into dst unless dst is scratch (3 or 4 lines). Scratch's alpha is not written.
    void EmitMatrix(int32_t dst, int32_t src, int32_t scratch, std::span<const double, 16> matrix);
    void EmitMulVec(int32_t dst, int32_t src, double c0, double c1, double c2, double c3);
    // dst = x + y - x y (3 lines), clamped to 0..1 with saturate.
    void EmitScreen(int32_t dst, int32_t x, int32_t y, int32_t scratch, bool saturate);
    // Softens the matte in t0's alpha with a normalised Gaussian of ceil(radius) (at least 1) tap
    // pairs along one axis, read from the input unit; t1, t2, t3 are overwritten (1 + 6 per pair).
    void EmitMatteSoften(bool vertical, double radius);
    // t0 = max(t0, value) and min(t0, value), thresholds with six decimals.
    void EmitMax(double value);
    void EmitMin(double value);

    // ---- Conversions between encodings and linear light on t0 (scratch t1..t3). The transfers and
    // the log encodings leave alpha as it is; the channel orders move it.

    // max(x, 0)^p; nothing for p exactly 1.
    void EmitGammaClamped(double exponent);
    // max(x, 0)^(1/g); nothing for g exactly 1.
    void EmitGamma(double gamma);
    // Channel reorder: 1 ARGB to RGBA, 2 and 4 red and blue exchanged, 3 RGBA to ARGB; others nothing.
    void EmitChannelOrder(int32_t code);
    // Encoded to linear: video range, black stretch, sRGB or power, highlight roll-on, white boost,
    // each stage switched on by its own argument.
    void EmitInputTransfer(double gamma, double stretchBreak, double stretch, double boostThreshold, double boost,
                           double rollOn, bool srgb, bool ituRange);
    // Linear to encoded: roll-off, sRGB or power, inverse black stretch, video range. Reserves room
    // before each of the first three stages, so the transfer may span two passes.
    void EmitOutputTransfer(double gamma, double stretchBreak, double stretch, double rollOff, bool srgb,
                            bool ituRange);

    // ---- Log film encodings.

    // Panalog code values to linear through the decoding table bound as a rectangle texture on unit 2.
    void EmitPanalogInput(bool ituRange);
    // Cineon code value / 1023 to linear, and back: film gammas floored at 0.001, middle gray at
    // 0.0001, LAD a code value.
    void EmitCineonInput(double gammaRed, double gammaGreen, double gammaBlue, double lad, double middleGray);
    void EmitCineonOutput(double gammaRed, double gammaGreen, double gammaBlue, double lad, double middleGray);

    // ---- Luma and saturation.

    // Weighted sum of src's red, green and blue into every component of dst.
    void EmitDot3(int32_t dst, int32_t src, double wr, double wg, double wb);
    // luma into l, then d = a colour + (1 - a) luma in all four components, then t0 clamped at 0
    // (3 lines).
    void EmitSaturationMix(int32_t dst, int32_t colour, int32_t luma, double amount, double wr, double wg, double wb);

    // ---- Temporaries and HSL.

    // Declares t(n), n being the temporaries declared so far, and counts it. Writers needing t0..t(N-1)
    // call it while fewer than N exist, so no program declares a temporary twice.
    void NewTemp();
    // t0.rgb to t0 = (hue in turns, saturation, lightness, scratch); t1 = (min, s, l, max). Declares
    // t4 when missing; t2..t4 are overwritten. Pure reds come out at hue 1, greys at hue 0.
    void EmitRGBToHSL();
    // t0 = (hue, saturation, lightness) back to t0.rgb; the hue is not wrapped. t1..t3 overwritten.
    void EmitHSLToRGB();
    // The HSL lightness of t0's colour into all of t0 (clamped to 0..1); t1, t2 overwritten.
    void EmitLightness();
    // The LGG2 gamma stage: per channel below 1 the average of c^(1/g) and 1 - (1 - c)^g (for g < 1
    // crossfading to the power curve towards 1), above 1 a continuation; nothing for g exactly 1.
    void EmitLGG2(double gammaRed, double gammaGreen, double gammaBlue);

    // ---- Programs on the HSL conversions.

    // The ranged HSL correction through the hue table bound on `unit`: eight layers of height / 8
    // rows stacked in a width-wide rectangle texture; layer 0 the new hue, 1 the saturation change,
    // 2 the lightness change, in z. Needs t0..t7; the result is clamped below at 0.
    void EmitRangedHSL(double hueOffset, const double* hueBands, const double* saturationBands,
                       const double* lightnessBands, int32_t unit, int32_t width, int32_t height, float gamma);
    // Final pass of the local contrast control: t0 the blurred image, unit 1 the unblurred one.
    void EmitPop(double amount);

    // The half-strength orange grid over pixels of skin hue; the grid follows width and aspect.
    void EmitSkinOverlay(int32_t width, int32_t height, double pixelAspect);

    // ---- Mask shapes: the weight into all of t1 (t0 untouched). The matrix maps tc to the mask frame,
    // whose outer edge is |u| = |v| = 1 or the unit circle; inner is the fraction of the half size
    // that weighs 1 (clamped to 0.001..0.999). Falloff over the band d: 0 2^(-8d^2), 1 2^(-4d^2),
    // 2 cos^2, 3 cos^3 of d pi/2, 4 (1 - d)^(2d); invert takes 1 - d.

    void EmitMaskRectangle(const double* matrix, double innerX, double innerY, bool invert, int32_t falloff);
    void EmitMaskEllipse(const double* matrix, double innerX, double innerY, bool invert, int32_t falloff);

    // ---- Keys.

    // p3 = p1 p2, p3 = p1 - p3, p0 = p2 + p3 (clamped with saturate): with (1, 4, 1, 3) the union
    // t1 + t4 - t4 t1 of two weights (3 lines).
    void EmitSubMul(int32_t p0, int32_t p1, int32_t p2, int32_t p3, bool saturate);
    // The key of the image on keyUnit (reordered, scaled by gain) into t0.a and all of t5: the product
    // of its hue, saturation and lightness memberships of the ranges (lowEdge, lowFull, highFull,
    // highEdge); an edge narrower than 0.001 is a hard step. Model 1 takes hue, saturation and
    // intensity, the hue through the arc-cosine table on lookupUnit. t0.rgb is kept; t1..t4 overwritten.
    void EmitKeyerMatte(float hueOffset, const float* hueRange, const float* satRange, const float* lumRange,
                        int32_t lookupUnit, int32_t lookupWidth, int32_t lookupHeight, int32_t keyUnit, int32_t order,
                        double gain, int32_t model, bool invert);
    // The matte in t0.a stretched between black and white (at least 0.01 apart).
    void EmitMatteLevels(double black, double white);
    // Key weight t1 combined with mask weights t5 and t4 by mode and second, then the processed t0
    // blended with the unprocessed image on unit by it.
    void EmitKeyCombine(int32_t mode, int32_t second, int32_t unit);

    // ---- Re-reads of the input texture.

    // The pixel mirrored through the image centre in both axes; t1 overwritten.
    void EmitFlip(double width, double height);
    // Channel-wise minimum over the (2 radius + 1)^2 square; nothing for radius 0 or less.
    void EmitNeighbourMin(int32_t radius);

private:
    // Formats one line with its template (see ProgramText) and appends it with 2 units.
    template <class... A>
    void Line(std::string_view format, const A&... args) {
        line_.clear();
        ProgramText::Append(line_, format, args...);
        Append(line_, 2);
    }

    std::string text_;
    std::string line_;
    int32_t count_ = 0;
    int32_t nativeLimit_ = 0;
    int32_t inputUnit_ = 0;
    int32_t temps_ = 0;
    RoomReserver reserver_;
};
