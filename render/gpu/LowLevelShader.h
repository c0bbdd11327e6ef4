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
    // Moves the reads of the open program's emitters to another unit (the star filter samples the
    // snapshot on unit 1 for its second axis).
    void SetInputUnit(int32_t unit) { inputUnit_ = unit; }
    int32_t TempsDeclared() const { return temps_; }

    // The native ALU limit in use (0 until asked). Setting it replaces the card's answer, which is
    // how tests make passes split after a few lines; 0 makes the next room test ask the card again.
    int32_t NativeLimit() const { return nativeLimit_; }
    void SetNativeLimit(int32_t limit) { nativeLimit_ = limit; }

    // The other native limits the card reports for a fragment program, asked with the ALU limit and
    // kept; 0 where the card answers nothing. Setting them replaces the card's answers (tests).
    struct NativeLimits {
        int32_t texInstructions = 0;
        int32_t texIndirections = 0;
        int32_t temporaries = 0;
        int32_t parameters = 0;
    };
    const NativeLimits& Limits();
    void SetLimits(const NativeLimits& limits) {
        limits_ = limits;
        limitsAsked_ = true;
    }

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
    // t0 with NaN as 0, values beyond top (infinities) as top with their sign; t1 and t2 are
    // overwritten (7 lines).
    void EmitFinite(double top);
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

    // ---- Temporaries and HSL. Declarations follow the temporary count, so nothing is declared twice.

    // "TEMP t<count>;" and one more temporary.
    void NewTemp();
    // t0 = (hue as a fraction of a turn, saturation, lightness, scratch); declares t4 (30 lines).
    void EmitRGBToHSL();
    // t0.rgb from (hue in 0..1, saturation, lightness); t0.a is left as scratch (35 lines).
    void EmitHSLToRGB();
    // (min + max) / 2 of t0's colour into all four components, clamped to 0..1 (6 lines).
    void EmitLightness();

    // ---- Tone and colour programs of single tools; t1..t3 scratch unless said.

    // Red out, green and blue boosted by 4 c^2 shared by the tint, blended in by strength (4 lines).
    void EmitPolarizer(double tint, double strength);
    // Each channel raised to 1/gamma, offset by its lift, raised to gamma (10 lines).
    void EmitPerceptualLift(double gamma, double liftRed, double liftGreen, double liftBlue);
    // Values above rolloffStart compressed by t / (1 + t) toward brightest, blended by amount (12 lines).
    void EmitShoulder(double rolloffStart, double brightest, double amount);
    // A gain of strength * colour that fades out toward range, per channel (6 lines).
    void EmitFillLight(double range, double strength, double red, double green, double blue);
    // Colour scaled by (lightness / 0.18)^(e - 1), e from the contrast (12 lines).
    void EmitThreeStripProcess(double contrast);
    // The soft gamma of each channel whose exponent is not 1 (1 line, then 12 or 17 per channel).
    void EmitLGG2(double gammaRed, double gammaGreen, double gammaBlue);

    // ---- Tone ranges: weights from the Rec. 709 luma of t0.

    // Shadow, midtone and highlight gains blended by the three range weights, then by amount
    // (14 lines, 15 when amount < 1).
    void EmitThreeWayCC(double shadowEnd, double midCentre, double highStart, double shadowR, double shadowG,
                        double shadowB, double midR, double midG, double midB, double highR, double highG,
                        double highB, double amount);
    // The value in t0 turned into a weight: below, around or above the threshold (2, 4, 2 lines).
    void EmitRampBelow(double threshold);
    void EmitRampBand(double centre);
    void EmitRampAbove(double threshold);
    // Three matrices (the emitter's 16-value layout) each blended in by its range weight (23 lines).
    void EmitDesaturateRange(double shadowEnd, double midCentre, double highStart, std::span<const double, 16> shadow,
                             std::span<const double, 16> midtone, std::span<const double, 16> highlight);

    // ---- Image maximum.

    // t0 = max(0, the 4 x 4 block of input texels under this output texel); taps stay inside the
    // width x height level being read, so texels beyond it never count (58 lines).
    void EmitMaxReduce(double width, double height);
    // The shoulder whose knee follows the maximum in texel (0, 0) of the input unit, applied to the
    // image on unit 1; declares t4 (23 lines).
    void EmitAutoShoulder(double amount);

    // ---- Blur passes and blends (texture reads on the program's input unit unless a unit is given).

    // One-axis binomial blur of 3 to 7 taps through the tap coordinate sets 0 to 3 the pass is drawn
    // with (set k: offset -k in xy, k + 1 in zw); odd counts weight the fetched centre in t0.
    void EmitBlurTaps(int32_t taps);
    // One-axis binomial blur of 0 to 9 taps that reads the larger image at `factor` times the
    // fragment position, clamped to the size limit - 0.5 along the axis; replaces t0.
    void EmitDecimatedBlur(bool horizontal, double factor, double widthLimit, double heightLimit, int32_t taps);
    // Four-tap cubic enlargement along one axis reading the smaller image at 1 / factor times the
    // fragment position; declares Rt and Rc; replaces t0.
    void EmitBSplineUpsample(bool horizontal, double factor, bool bSpline, double widthLimit, double heightLimit);
    // t0 mixed with the unprocessed image on `unit` by the weight in t1, or (modes 1 to 5) the weight
    // shown as grey or as a red or blue tint of `tint` amount.
    void EmitMaskedBlend(int32_t mode, int32_t order, double gain, double tint, int32_t unit);
    // t0 = amount t0 + (1 - amount) unprocessed, the amount clamped to 0..1.
    void EmitTextureBlend(double amount, int32_t order, double gain, int32_t unit);

    // ---- Shaped weights (t1 the weight, t2 scratch). A strength other than 1 scales the weight of
    // the exposure, fill and spot programs, as on the processor.

    // The weight in t1.x and t1.y reshaped through a two-sided power curve with the pivot `shape`
    // (kept in 0.001..0.999), into all of t1 (10 lines).
    void EmitShapedFalloff(double shape);
    // Colour outside a radial spot, mixed in by amount (20 to 22 lines).
    void EmitVignette(double cx, double cy, double radius, double aspect, double width, double shape, double amount,
                      double r, double g, double b);
    // A ramp from (x0, y0), weight 1, to (x1, y1), weight 0; colour at the start (16 or 17 lines).
    void EmitGradient(double x0, double y0, double x1, double y1, double shape, double amount, double r, double g,
                      double b, double aspect);
    // Gain x colour along the ramp (15 to 17 lines).
    void EmitGradExposure(double gain, double x0, double y0, double x1, double y1, double shape, double amount,
                          double r, double g, double b, double aspect);
    // Band weight in t1 from two ramps rising from (a) to (b) and from (c) to (d) (7 to 9 lines).
    void EmitTiltBand(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy,
                      double aspect);
    // Gain x colour inside a spot (19 to 22 lines).
    void EmitSpotExposure(double gain, double cx, double cy, double radius, double aspect, double width, double shape,
                          double amount, double r, double g, double b);
    // A fill light inside a spot, full in black and gone at `level`; t3 overwritten (25 to 28 lines).
    void EmitSpotFill(double level, double gain, double r, double g, double b, double cx, double cy, double radius,
                      double aspect, double width, double shape, double amount);
    // The curve lookup inside a spot; declares t4 and t5 when missing (36 to 49 lines).
    void EmitSpotShadowFill(int32_t unit, int32_t width, int32_t rows, double gamma, double redThreshold,
                            double redSlope, double greenThreshold, double greenSlope, double blueThreshold,
                            double blueSlope, double cx, double cy, double radius, double aspect, double falloffWidth,
                            double shape, double amount);

    // ---- Curve lookup: red, green and blue of t0 each through its curve in the table on `unit`
    // (width x rows float entries, read unfiltered), straight above its threshold; in the power space
    // of gamma unless gamma is 1 or not a positive finite number. Declares t4 when missing (17 to 27 lines).
    void EmitCurveLookup(int32_t unit, int32_t width, int32_t rows, double gamma, double redThreshold,
                         double redSlope, double greenThreshold, double greenSlope, double blueThreshold,
                         double blueSlope);

    // ---- Spatial effects, in the passes their hooks prepare (the kept image on unit 1).

    // One pass of the grain blur: up to 7 tap pairs from the offset coordinate sets, per-channel sizes.
    void EmitGrainTaps(bool horizontal, double red, double green, double blue, const char* swizzle, double offset);
    // The blurred grain in t0 made an exposure change of the kept image (7 to 18 lines).
    void EmitFilmGrain(double redGain, double greenGain, double blueGain, double shadowAmount, double shadowPoint,
                       double highlightAmount, double highlightPoint);
    // The glow in t0 combined with the kept image (10 to 16 and 13 or 14 lines).
    void EmitDiffusion(double reserved, double amount, double curve, double protection, double red, double green,
                       double blue, double outputGain);
    void EmitDiffusion2(double amount, double curve, double protection, double red, double green, double blue,
                        double outputGain);
    // Bilinear reads of the input unit from its four nearest texel centres (fetches counted only).
    void EmitBilinearSample();
    // One channel, or red, green and blue each, enlarged about (cx, cy); factors below 1 count as 1.
    void EmitChannelResample(double cx, double cy, double factor, char channel);
    void EmitRGBResample(double cx, double cy, double red, double green, double blue);
    // t0 keyed by a smooth step from 0 at low to gain at high; the key stays in t1 (8 lines).
    void EmitHighlightKey(double low, double high, double gain);
    // The streak layout of a frame of `height` rows decimated 3:1 (5 lines) and its read-back (15 lines).
    void EmitPreStreak(double height);
    void EmitStreakResample(double height, double gain, double exponent);
    // t0 = the input texel turned by 180 degrees in a width x height image (2 lines).
    void EmitFlip(double width, double height);
    // t0 = the channel-wise minimum over the 2 radius + 1 input texels of a row (or of a column) centred
    // on this one, reads outside the `size` texels of the axis taken from its edge texels (3 lines a
    // neighbour before, 4 after). A row pass then a column pass give the minimum over the square;
    // passes of radius a then b give that of radius a + b.
    void EmitNeighbourMinAxis(bool vertical, int32_t radius, int32_t size);
    // The largest radius up to `wanted` (at least 1) whose EmitNeighbourMinAxis fits the open program
    // within every native limit the card reports, `reserve` units kept for what follows it.
    int32_t NeighbourMinRadiusThatFits(int32_t wanted, int32_t reserve);
    // t0 x key gain + the input turned by 180 degrees x ghost gain (4 lines).
    void EmitMirroredGhost(double width, double height, double keyGain, double ghostGain);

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
    // blended with the unprocessed image on unit (read in channel order and scaled by gain) by it.
    void EmitKeyCombine(int32_t mode, int32_t second, int32_t unit, int32_t order = 0, double gain = 1.0);


private:
    // The radial and linear weights into all of t1, and the strength applied to a weight.
    void RadialWeight(double cx, double cy, double aspect, double radius, double width);
    void LinearWeight(double x0, double y0, double x1, double y1, double aspect);
    void ScaleWeight(double amount);
    // The weight in t1 shaped and scaled, then the image times the colour's gain blended in by it.
    void ExposeByWeight(double shape, double amount, double gain, double r, double g, double b);

    // The luma into t1 and the shadow, midtone and highlight weights into t3 (8 lines).
    void RangePrologue(double shadowEnd, double midCentre, double highStart);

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
    NativeLimits limits_;
    bool limitsAsked_ = false;
    int32_t inputUnit_ = 0;
    int32_t temps_ = 0;
    RoomReserver reserver_;
};
