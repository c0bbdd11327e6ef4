/*
 * Builds the text of an ARB fragment program, line by line, into text_. Each line adds 2 units to
 * count_, and HasRoom compares that count with the card's native ALU limit minus a margin.
 * BeginProgram writes the header, the TEMP declarations and an optional fetch of the source. The
 * emitters then append instructions that work on t0, and EndProgram writes result.color and END.
 * Native limits are asked of the card once and kept, and NeighbourMinRadiusThatFits uses them to
 * size a filter before it is emitted. Clear resets the text and the count, while the cached limits
 * and the input unit stay.
 */
#include "render/gpu/LowLevelShader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "render/gpu/GLExtensions.h"

LowLevelShader::~LowLevelShader() = default;

void LowLevelShader::BeginProgram(int32_t unit, int32_t temps, bool fetch, bool saturate, double scale) {
    text_.assign("!!ARBfp1.0\n");
    inputUnit_ = unit;
    temps_ = temps;
    count_ = 0;
    // Each name and each separator counts 2: n names count 4n.
    for (int32_t i = 0; i < temps; ++i) {
        line_.clear();
        if (i == 0) ProgramText::Append(line_, "TEMP t0");
        else ProgramText::Append(line_, "t%d", static_cast<int>(i));
        Append(line_, 2);
        Append(i < temps - 1 ? "," : ";\n", 2);
    }
    Append("ATTRIB tc = fragment.texcoord;\n", 2);
    if (!fetch) return;
    const char* tex = saturate ? "TEX_SAT" : "TEX";
    if (scale != 1.0) {
        // Scales only the x coordinate; %1.3f keeps three decimals, so a scale of 0.5 prints as
        // 0.500.
        Line("MUL t1, tc, { %1.3f, 1.0, 1.0, 1.0 };\n", scale);
        Line("%s t0, t1, texture[%d], RECT;\n", tex, static_cast<int>(unit));
    } else {
        Line("%s t0, tc, texture[%d], RECT;\n", tex, static_cast<int>(unit));
    }
}

int32_t LowLevelShader::Append(std::string_view text, int32_t count) {
    const char* begin = text_.data();
    if (text.data() >= begin && text.data() < begin + text_.size()) {
        // A piece of the program itself: copy it out before the text may move.
        const std::string copy(text);
        text_.append(copy);
    } else {
        text_.append(text);
    }
    // The count comes from the caller, not from the text: a call that appends several lines, such
    // as EndProgram's "MOV ...;\nEND\n", still adds 2.
    count_ += count;
    return count;
}

// Example: with a limit of 64 and a count of 50, n = 8 fits (58 < 59) but n = 9 does not.
bool LowLevelShader::HasRoom(int32_t n) {
    // 0 means the limit was never asked; if the card answers 0, it stays 0 and the card is asked
    // again on every call.
    if (nativeLimit_ == 0) {
        GLint limit = 0;
        if (const auto get = GLEntry().GetProgramivARB)
            get(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_ALU_INSTRUCTIONS_ARB, &limit);
        nativeLimit_ = limit;
    }
    // 64-bit so that a huge request or limit cannot wrap.
    return static_cast<int64_t>(count_) + n < static_cast<int64_t>(nativeLimit_) - 5;
}

const LowLevelShader::NativeLimits& LowLevelShader::Limits() {
    // Marked as asked even when GetProgramivARB is missing, in which case every limit stays 0.
    if (!limitsAsked_) {
        if (const auto get = GLEntry().GetProgramivARB) {
            get(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_TEX_INSTRUCTIONS_ARB, &limits_.texInstructions);
            get(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_TEX_INDIRECTIONS_ARB, &limits_.texIndirections);
            get(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_TEMPORARIES_ARB, &limits_.temporaries);
            get(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_PARAMETERS_ARB, &limits_.parameters);
        }
        limitsAsked_ = true;
    }
    return limits_;
}

int32_t LowLevelShader::NeighbourMinRadiusThatFits(int32_t wanted, int32_t reserve) {
    // A wanted radius of 0 or less also returns 1.
    if (wanted <= 1) return 1;
    // Called only so that nativeLimit_ gets filled.
    HasRoom(0);  // asks the card for its ALU limit
    const NativeLimits& limits = Limits();
    // Each step of the radius: a tap on either side, 7 lines (14 units), two texture reads that each
    // depend on the line before, two literals. The rest of a pass keeps a few of each: the fetch,
    // one more read, a dozen literals.
    int64_t steps = wanted;
    // A limit of 0 (unknown) leaves steps unchanged; when the kept units reach or pass the limit,
    // steps becomes 0.
    auto bound = [&steps](int64_t limit, int64_t perStep, int64_t kept) {
        if (limit > 0) steps = std::min(steps, std::max<int64_t>(limit - kept, 0) / perStep);
    };
    // Units as HasRoom counts them: what is used, its margin and the reserve stay below the limit.
    bound(nativeLimit_, 14, 6 + static_cast<int64_t>(count_) + std::max(reserve, 0));
    bound(limits.texInstructions, 2, 2);
    bound(limits.texIndirections, 2, 2);
    // Example: 24 parameters leaves (24 - 16) / 2 = 4 steps.
    bound(limits.parameters, 2, 16);
    // Never below 1, even when no step fits.
    return static_cast<int32_t>(std::max<int64_t>(steps, 1));
}

void LowLevelShader::EndProgram(bool saturate, bool opaqueAlpha, bool clampAtZero) {
    // Alpha is forced before the write, so each of the three result forms below gets it.
    if (opaqueAlpha) Append("MOV t0.a, 1.0;\n", 2);
    // Saturate is tested first, so clampAtZero has no effect when both are set.
    if (saturate) Append("MOV_SAT result.color, t0;\nEND\n", 2);
    else if (clampAtZero) Append("MAX result.color, t0, {0.0, 0.0, 0.0, 0.0};\nEND\n", 2);
    else Append("MOV result.color, t0;\nEND\n", 2);
}

void LowLevelShader::EmitFinite(double top) {
    // Comparisons with NaN are false: t1 is 1 for any number, infinities included, and 0 for NaN,
    // whatever the card's MIN and MAX make of NaN.
    Line("SLT t1, t0, %1.1f;\n", top);
    Line("SGE t2, t0, %1.1f;\n", top);
    Append("ADD t1, t1, t2;\n", 2);
    Append("SUB t1, 0.5, t1;\n", 2);
    // Clamps t0 into -top..top for the branch CMP takes when the value is a number.
    Line("MAX t2, t0, -%1.1f;\n", top);
    Line("MIN t2, t2, %1.1f;\n", top);
    Append("CMP t0, t1, t2, 0.0;\n", 2);
}

void LowLevelShader::Clear() {
    text_.clear();
    count_ = 0;
    // The input unit and the cached limits are not reset.
    temps_ = 0;
}

void LowLevelShader::ReserveRoom(int32_t units) {
    // With no reserver installed nothing happens, and emitters keep writing into the open program.
    if (reserver_) reserver_(units);
}

void LowLevelShader::EmitMov(int32_t dst, int32_t src) { Line("MOV t%d, t%d;\n", dst, src); }

void LowLevelShader::EmitLrpConst(int32_t dst, int32_t from, int32_t to, double factor) {
    // ARB LRP computes factor * first + (1 - factor) * second, which is why `to` is passed before
    // `from`.
    Line("LRP t%d, %1.5f, t%d, t%d;\n", dst, factor, to, from);
}

void LowLevelShader::EmitTex(int32_t dst, int32_t unit, int32_t set, const char* mask) {
    // A mask such as "xyz" gives "TEX t1.xyz, ..." and writes only those components.
    if (mask && *mask) Line("TEX t%d.%s, fragment.texcoord[%d], texture[%d], RECT;\n", dst, mask, set, unit);
    else Line("TEX t%d, fragment.texcoord[%d], texture[%d], RECT;\n", dst, set, unit);
}

void LowLevelShader::EmitAdd(int32_t dst, int32_t a, int32_t b) { Line("ADD t%d, t%d, t%d;\n", dst, a, b); }

void LowLevelShader::EmitAddVec(int32_t dst, int32_t src, double c0, double c1, double c2, double c3) {
    Line("ADD t%d, t%d, { %1.5f, %1.5f, %1.5f, %1.5f };\n", dst, src, c0, c1, c2, c3);
}

void LowLevelShader::EmitSub(int32_t dst, int32_t a, int32_t b, bool saturate) {
    Line(saturate ? "SUB_SAT t%d, t%d, t%d;\n" : "SUB t%d, t%d, t%d;\n", dst, a, b);
}

void LowLevelShader::EmitAbs(int32_t dst, int32_t src) { Line("ABS t%d, t%d;\n", dst, src); }

void LowLevelShader::EmitMul(int32_t dst, int32_t a, int32_t b) { Line("MUL t%d, t%d, t%d;\n", dst, a, b); }

void LowLevelShader::EmitMulScalar(int32_t dst, int32_t src, double factor) {
    Line("MUL t%d, t%d, %1.5f;\n", dst, src, factor);
}

void LowLevelShader::EmitMadVec(int32_t dst, int32_t a, double c0, double c1, double c2, double c3, int32_t b) {
    Line("MAD t%d, t%d, { %1.5f, %1.5f, %1.5f, %1.5f }, t%d;\n", dst, a, c0, c1, c2, c3, b);
}

void LowLevelShader::EmitPowScalar(int32_t dst, int32_t src, double exponent) {
    // The exponent is parked in dst's alpha, so that alpha is lost. POW takes scalar operands, so
    // each channel needs its own line.
    Line("MOV t%d.a, %1.5f;\n", dst, exponent);
    Line("POW t%d.r, t%d.r, t%d.a;\n", dst, src, dst);
    Line("POW t%d.g, t%d.g, t%d.a;\n", dst, src, dst);
    Line("POW t%d.b, t%d.b, t%d.a;\n", dst, src, dst);
}

void LowLevelShader::EmitPowVec(int32_t dst, int32_t src, int32_t exponentTemp, double e0, double e1, double e2) {
    // The exponent temporary's w is set to 1, and its whole contents are overwritten.
    Line("MOV t%d, { %1.5f, %1.5f, %1.5f, 1.0 };\n", exponentTemp, e0, e1, e2);
    Line("POW t%d.x, t%d.x, t%d.x;\n", dst, src, exponentTemp);
    Line("POW t%d.y, t%d.y, t%d.y;\n", dst, src, exponentTemp);
    Line("POW t%d.z, t%d.z, t%d.z;\n", dst, src, exponentTemp);
}

void LowLevelShader::EmitMatrix(int32_t dst, int32_t src, int32_t scratch, std::span<const double, 16> m) {
    static constexpr char kLetters[3] = {'x', 'y', 'z'};
    // Into scratch first: with dst = src every channel is read before any is written.
    for (int k = 0; k < 3; ++k)
        Line("DPH t%d.%c, t%d, { %1.5f, %1.5f, %1.5f, %1.5f };\n", scratch, kLetters[k], src, m[k], m[4 + k],
             m[8 + k], m[12 + k]);
    if (dst != scratch) Line("MOV t%d, t%d;\n", dst, scratch);
}

void LowLevelShader::EmitMulVec(int32_t dst, int32_t src, double c0, double c1, double c2, double c3) {
    Line("MUL t%d, t%d, { %1.5f, %1.5f, %1.5f, %1.5f };\n", dst, src, c0, c1, c2, c3);
}

void LowLevelShader::EmitScreen(int32_t dst, int32_t x, int32_t y, int32_t scratch, bool saturate) {
    Line("MUL t%d, t%d, t%d;\n", scratch, x, y);
    Line("SUB t%d, t%d, t%d;\n", scratch, x, scratch);
    Line(saturate ? "ADD_SAT t%d, t%d, t%d;\n" : "ADD t%d, t%d, t%d;\n", dst, y, scratch);
}

void LowLevelShader::EmitMatteSoften(bool vertical, double radius) {
    // NaN and huge radii would ask for an unbounded number of taps: at least one, at most what a
    // program can ever hold.
    constexpr int kMaxTaps = 1 << 16;
    // NaN, or any radius of 1 or less, keeps one tap pair; a radius of 2.5 gives 3 pairs.
    int taps = 1;
    if (radius > 1.0) taps = radius >= kMaxTaps ? kMaxTaps : static_cast<int>(std::ceil(radius));
    std::vector<double> weights(static_cast<size_t>(taps));
    double sum = 1.0;
    for (int i = 1; i <= taps; ++i) {
        const double d = static_cast<double>(i);
        // Example with radius 2: pair 1 weighs 2^-2 = 0.25 and pair 2 weighs 2^-8, so sum = 1 +
        // 0.5 + 0.0078 ≈ 1.508.
        weights[static_cast<size_t>(i - 1)] = std::exp2(-8.0 * d * d / (radius * radius));
        sum += 2.0 * weights[static_cast<size_t>(i - 1)];
    }
    // The centre weight is 1 / sum, so the centre plus every pair together weigh exactly 1.
    Line("MUL t0.a, t0, %1.5f;\n", 1.0 / sum);
    for (int i = 1; i <= taps; ++i) {
        // Packs the coordinates at +i into xy and at -i into zw, so one ADD covers both taps.
        if (vertical) Line("ADD t2, tc.xyxy, { 0, %d, 0, -%d };\n", i, i);
        else Line("ADD t2, tc.xyxy, { %d, 0, -%d, 0 };\n", i, i);
        Line("MOV t3, t2.zwzw;\n");
        Line("TEX t1, t3, texture[%d], RECT;\n", static_cast<int>(inputUnit_));
        Line("TEX t2, t2, texture[%d], RECT;\n", static_cast<int>(inputUnit_));
        // Both taps of a pair share one weight, so they are added before the single MAD.
        Line("ADD t1, t1, t2;\n");
        Line("MAD t0.a, t1, %1.5f, t0;\n", weights[static_cast<size_t>(i - 1)] / sum);
    }
}

// The threshold is printed with six decimals, so a value below 0.0000005 prints as 0.000000.
void LowLevelShader::EmitMax(double value) { Line("MAX t0, t0, %1.6f;\n", value); }

void LowLevelShader::EmitMin(double value) { Line("MIN t0, t0, %1.6f;\n", value); }
