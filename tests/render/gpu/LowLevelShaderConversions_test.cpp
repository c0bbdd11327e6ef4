// Golden text of the builder's conversions, log film encodings and luma emitters.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/gpu/LowLevelShader.h"
#include "tests/support/ShaderText.h"

namespace {

using ShaderText::Appended;
using ShaderText::Emit;
using ShaderText::Has;
using ShaderText::Lines;

const char* const kExpand = "SUB t0.xyz, t0, 0.0627451;\nMAX t0.xyz, t0, 0.0;\nMUL t0.xyz, t0, 1.1643836;\n";

}  // namespace

// Each emitted instruction line costs two units, as the channel-order loop checks with 2 *
// Lines(text), so the clamped gamma's five lines give 10. A gamma of 1 emits nothing from either
// emitter.
TEST(Conversions, GammasAndChannelOrders) {
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitGammaClamped(1.0); }).units, 0);
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitGamma(1.0); }).text, "");
    // EmitGammaClamped raises to the gamma itself (2.20000), while EmitGamma raises to its
    // reciprocal (0.45455 for 2.2). Both clamp below at 0 first and use t1.x as the exponent for
    // all three channels.
    const Appended clamped = Emit([](LowLevelShader& s) { s.EmitGammaClamped(2.2); });
    EXPECT_EQ(clamped.text,
              "MAX t0.xyz, t0, 0.0;\nMOV t1, 2.20000;\nPOW t0.x, t0.x, t1.x;\nPOW t0.y, t0.y, t1.x;\n"
              "POW t0.z, t0.z, t1.x;\n");
    EXPECT_EQ(clamped.units, 10);
    // The inverse clamps too: a negative base has no defined power on the card.
    const Appended gamma = Emit([](LowLevelShader& s) { s.EmitGamma(2.2); });
    EXPECT_EQ(gamma.text,
              "MAX t0.xyz, t0, 0.0;\nMOV t1, 0.45455;\nPOW t0.x, t0.x, t1.x;\nPOW t0.y, t0.y, t1.x;\n"
              "POW t0.z, t0.z, t1.x;\n");
    EXPECT_EQ(gamma.units, 10);

    // Codes 1 to 4 each emit one whole-register swizzle, and 2 and 4 give the same one. Code 0 and
    // anything outside 1 to 4 emit nothing and cost no units.
    const std::pair<int, const char*> orders[] = {{1, "MOV t0, t0.gbar;\n"}, {2, "MOV t0, t0.bgra;\n"},
                                                  {3, "MOV t0, t0.argb;\n"}, {4, "MOV t0, t0.bgra;\n"},
                                                  {0, ""},                   {5, ""},
                                                  {-1, ""}};
    for (const auto& [code, text] : orders) {
        const Appended a = Emit([code = code](LowLevelShader& s) { s.EmitChannelOrder(code); });
        EXPECT_EQ(a.text, text) << code;
        EXPECT_EQ(a.units, 2 * Lines(text));
    }
}

// The video-range expansion that the input transfer puts before every other stage when its last
// flag is set: subtract the black offset, clamp at 0, then scale up. The Panalog input's own
// expansion differs: it saturates instead of only clamping below.
TEST(Conversions, InputTransferStagesInOrder) {
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitInputTransfer(1.0, 0, 0, 0, 0, 0, false, false); }).units, 0);

    // The arguments are gamma, stretch break, black stretch, boost threshold, white boost,
    // highlight roll, sRGB and video range. The text runs video expansion, then the black stretch
    // (1 / 0.2 gives the 5.00000 ramp, chosen by CMP on t0 - 0.2), then gamma, highlight roll and
    // white boost (threshold 0.9 gives 1 / 0.1 = 10 and offset -9).
    const Appended all = Emit([](LowLevelShader& s) { s.EmitInputTransfer(2.2, 0.2, 0.5, 0.9, 0.5, 1.0, false, true); });
    EXPECT_EQ(all.text, std::string(kExpand) +
                            "MUL_SAT t1, t0, 5.00000;\nSUB t2, 1.0, t1;\nMUL t2, t2, t2;\nMUL t1, t1, t2;\n"
                            "MAD t1, t1, 0.30000, t0;\nSUB t2, t0, 0.20000;\nCMP t0.xyz, t2, t1, t0;\n"
                            "MAX t0.xyz, t0, 0.0;\nMOV t1, 2.20000;\nPOW t0.x, t0.x, t1.x;\nPOW t0.y, t0.y, t1.y;\n"
                            "POW t0.z, t0.z, t1.z;\n"
                            "SUB t2, t0, 0.00000;\nMUL t1, t2, 0.72135;\nEX2 t1.x, t1.x;\nEX2 t1.y, t1.y;\n"
                            "EX2 t1.z, t1.z;\nSUB t1, t1, 1.0;\nMAD t1, t1, 2.00000, 0.00000;\n"
                            "CMP t0.xyz, t2, t0, t1;\n"
                            "MAD_SAT t1, t0, 10.00000, -9.00000;\nMUL t2, t1, t1;\nMUL t1, t2, t1;\n"
                            "MAD t1, t1, 0.15000, 1.0;\nMUL t0.xyz, t0, t1;\n");
    // The five stages take 3 + 7 + 5 + 8 + 5 = 28 lines, at two units each.
    EXPECT_EQ(all.units, 56);
    EXPECT_TRUE(all.reserved.empty()) << "the input side reserves nothing";

    // sRGB ignores the gamma, whatever it is.
    const std::string srgb =
        "ADD t1, t0, 0.055;\nMUL t1, t1, 0.94787;\nMAX t1, t1, 0.0;\nMOV t2, 2.4;\nPOW t1.x, t1.x, t2.x;\n"
        "POW t1.y, t1.y, t2.y;\nPOW t1.z, t1.z, t2.z;\nMUL t2, t0, 0.0774;\nSUB t3, t0, 0.04045;\n"
        "CMP t0.xyz, t3, t2, t1;\n";
    // The sRGB decode is piecewise: CMP on t0 - 0.04045 picks the linear part t0 * 0.0774 below
    // the break and the 2.4 power of the offset, scaled value above it.
    for (const double g : {1.0, 0.0, 2.2})
        EXPECT_EQ(Emit([g](LowLevelShader& s) { s.EmitInputTransfer(g, 0, 0, 0, 0, 0, true, false); }).text, srgb) << g;

    // The black stretch needs both a stretch and a break above 0.
    for (const auto& [b, st] : {std::pair{0.2, 0.0}, std::pair{0.2, -0.5}, std::pair{0.0, 0.5}})
        EXPECT_EQ(Emit([b = b, st = st](LowLevelShader& s) { s.EmitInputTransfer(1.0, b, st, 0, 0, 0, false, false); }).units, 0);

    // A boost threshold of 1.5 is held at 0.99, which gives a ramp of 1 / 0.01 = 100 with offset
    // -99.
    const Appended capped = Emit([](LowLevelShader& s) { s.EmitInputTransfer(1.0, 0, 0, 1.5, 1.0, 0, false, false); });
    EXPECT_TRUE(Has(capped.text, "MAD_SAT t1, t0, 100.00000, -99.00000;\n")) << "threshold taken as 0.99";
    EXPECT_TRUE(Has(capped.text, "MAD t1, t1, 0.03000, 1.0;\n"));

    // The roll's break moves with the roll: 0.5 puts it at 0.50000, while 1.0 (in the full case
    // above) and 2.0 both put it at 0, and the ramp and scale change with it.
    const Appended half = Emit([](LowLevelShader& s) { s.EmitInputTransfer(1.0, 0, 0, 0, 0, 0.5, false, false); });
    EXPECT_TRUE(Has(half.text, "SUB t2, t0, 0.50000;\nMUL t1, t2, 5.04945;\n"));
    EXPECT_TRUE(Has(half.text, "MAD t1, t1, 0.28571, 0.50000;\n"));
    const Appended two = Emit([](LowLevelShader& s) { s.EmitInputTransfer(1.0, 0, 0, 0, 0, 2.0, false, false); });
    EXPECT_TRUE(Has(two.text, "SUB t2, t0, 0.00000;\nMUL t1, t2, 18.03375;\n"));
    EXPECT_TRUE(Has(two.text, "MAD t1, t1, 0.08000, 0.00000;\n"));
}

TEST(Conversions, OutputTransferReservesWhatEachStageWrites) {
    const Appended none = Emit([](LowLevelShader& s) { s.EmitOutputTransfer(1.0, 0, 0, 0, false, false); });
    EXPECT_EQ(none.units, 0);
    EXPECT_TRUE(none.reserved.empty());

    // The output order reverses the input's: the highlight roll is undone through LG2, then the
    // inverse gamma, then the black stretch is undone through reciprocals, and one MAD compresses
    // to video range. This side takes no boost arguments.
    const Appended all = Emit([](LowLevelShader& s) { s.EmitOutputTransfer(2.2, 0.2, 0.5, 1.0, false, true); });
    EXPECT_EQ(all.text,
              "SUB t2, t0, 0.00000;\nMAX t1, t2, 0.0;\nMAD t1, t1, 0.50000, 1.0;\nLG2 t1.x, t1.x;\n"
              "LG2 t1.y, t1.y;\nLG2 t1.z, t1.z;\nMAD t1, t1, 1.38629, 0.00000;\nCMP t0.xyz, t2, t0, t1;\n"
              "MAX t0.xyz, t0, 0.0;\nMOV t1, 0.45455;\nPOW t0.x, t0.x, t1.x;\nPOW t0.y, t0.y, t1.y;\n"
              "POW t0.z, t0.z, t1.z;\n"
              "MUL_SAT t1, t0, 5.00000;\nSUB t2, 1.0, t1;\nMUL t2, t2, t2;\nMUL t1, t1, t2;\n"
              "MAD t1, t1, 0.30000, t0;\nABS t3, t1;\nCMP t1, -t3, t1, 1.0;\nRCP t1.x, t1.x;\nRCP t1.y, t1.y;\n"
              "RCP t1.z, t1.z;\nMUL t1, t1, t0;\nMUL t1, t1, t0;\nSUB t2, t0, 0.20000;\nCMP t0.xyz, t2, t1, t0;\n"
              "MAD t0.xyz, t0, 0.8588235, 0.0627451;\n");
    // Roll, gamma, stretch and video range take 8, 5, 14 and 1 lines. The reservations list the
    // first three as 16, 10 and 28 in emission order; the single video-range instruction is not
    // reserved.
    EXPECT_EQ(all.units, 2 * (8 + 5 + 14 + 1));
    EXPECT_EQ(all.reserved, (std::vector<int32_t>{16, 10, 28})) << "each stage's own units, before it";

    // Gamma 0 is harmless here because sRGB ignores the gamma. The ten lines reserve 20 units as
    // one stage: the 1 / 2.4 power (0.41667) above the 0.0031308 break and the 12.92 slope below
    // it.
    const Appended srgb = Emit([](LowLevelShader& s) { s.EmitOutputTransfer(0.0, 0, 0, 0, true, false); });
    EXPECT_EQ(srgb.text,
              "MAX t1, t0, 0.0;\nMOV t2, 0.41667;\nPOW t1.x, t1.x, t2.x;\nPOW t1.y, t1.y, t2.y;\n"
              "POW t1.z, t1.z, t2.z;\nMUL t1, t1, 1.055;\nSUB t1, t1, 0.055;\nMUL t2, t0, 12.92;\n"
              "SUB t3, t0, 0.0031308;\nCMP t0.xyz, t3, t2, t1;\n");
    EXPECT_EQ(srgb.reserved, std::vector<int32_t>{20});

    // Since the gamma is floored at 0.01, the printed inverse exponent is 1 / 0.01 = 100.
    for (const double g : {0.0, -1.0})
        EXPECT_TRUE(Has(Emit([g](LowLevelShader& s) { s.EmitOutputTransfer(g, 0, 0, 0, false, false); }).text,
                        "MOV t1, 100.00000;\n"))
            << "gamma floored at 0.01";
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitOutputTransfer(1.0, 0, 0, 0, false, true); }).reserved.size(), 0u)
        << "the video range alone reserves nothing";
}

// Codes are scaled by 1023 into texel coordinates, and each colour channel reads its own entry
// from the rectangle texture on unit 2. Seven lines make 14 units, reserved as one block; the two
// video-range lines raise both to 18.
TEST(LogFilm, PanalogReservesWhatItWrites) {
    const std::string lookups =
        "MUL t1, t0, { 1023., 1023., 1023., 0. };\nMOV t2, t1.xwww;\nTEX t0.r, t2, texture[2], RECT;\n"
        "MOV t2, t1.ywww;\nTEX t0.g, t2, texture[2], RECT;\nMOV t2, t1.zwww;\nTEX t0.b, t2, texture[2], RECT;\n";
    const Appended plain = Emit([](LowLevelShader& s) { s.EmitPanalogInput(false); });
    EXPECT_EQ(plain.text, lookups);
    EXPECT_EQ(plain.units, 14);
    EXPECT_EQ(plain.reserved, std::vector<int32_t>{14});
    const Appended video = Emit([](LowLevelShader& s) { s.EmitPanalogInput(true); });
    EXPECT_EQ(video.text, "SUB t0.xyz, t0, 0.0627451;\nMUL_SAT t0.xyz, t0, 1.1643836;\n" + lookups);
    EXPECT_EQ(video.units, 18);
    EXPECT_EQ(video.reserved, std::vector<int32_t>{18});
}

TEST(LogFilm, CineonWorkedValuesAndFloors) {
    // The input scales the code by 1023 and subtracts 445. It then divides each channel by 500
    // times its film gamma (0.49, 0.57 and 0.60 give 1/245, 1/285 and 1/300), raises 10 to the
    // result and multiplies by the middle grey 0.18.
    const Appended in = Emit([](LowLevelShader& s) { s.EmitCineonInput(0.49, 0.57, 0.60, 445, 0.18); });
    EXPECT_EQ(in.text,
              "MAD t0.xyz, t0, { 1023.0000, 1023.0000, 1023.0000, 1. }, { -445.0000, -445.0000, -445.0000, 0. };\n"
              "MUL t0.xyz, t0, { 0.004081633, 0.003508772, 0.003333333, 1. };\n"
              "MOV t1, 10.0;\nPOW t0.r, t1.r, t0.r;\nPOW t0.g, t1.r, t0.g;\nPOW t0.b, t1.r, t0.b;\n"
              "MUL t0.xyz, t0, 0.18000;\n");
    EXPECT_EQ(in.units, 14);
    EXPECT_TRUE(in.reserved.empty());

    const Appended out = Emit([](LowLevelShader& s) { s.EmitCineonOutput(0.49, 0.57, 0.60, 445, 0.18); });
    // The output runs the same steps backwards. It takes log10 as LG2 times 0.30103 and adds
    // 0.74473 to divide by the 0.18 grey, multiplies by 245, 285 and 300, adds 445, then divides
    // by 1023. The 1e-10 floor keeps zero and negative values out of the logarithm.
    EXPECT_EQ(out.text,
              "MAX t1, t0, 0.0000000001;\nLG2 t0.r, t1.r;\nLG2 t0.g, t1.g;\nLG2 t0.b, t1.b;\n"
              "MAD t0.xyz, t0, 0.30103, 0.74473;\n"
              "MAD t0.xyz, t0, { 245.0000, 285.0000, 300.0000, 1. }, { 445.0000, 445.0000, 445.0000, 0. };\n"
              "MUL t0.xyz, t0, 0.000977517;\n");
    EXPECT_EQ(out.units, 14);

    // Film gammas of 0, -1 and 0.001 end at the same floor, a divisor of 0.5 (multiplier 2 on
    // input, 0.5 on output). A grey of 0 or -3 is held at 0.0001.
    const Appended lowIn = Emit([](LowLevelShader& s) { s.EmitCineonInput(0.0, -1.0, 0.001, 95, 0.0); });
    EXPECT_TRUE(Has(lowIn.text, "{ 2.000000000, 2.000000000, 2.000000000, 1. }"));
    EXPECT_TRUE(Has(lowIn.text, "MUL t0.xyz, t0, 0.00010;\n"));
    const Appended lowOut = Emit([](LowLevelShader& s) { s.EmitCineonOutput(0.0, -1.0, 0.001, 95, -3.0); });
    EXPECT_TRUE(Has(lowOut.text, "{ 0.5000, 0.5000, 0.5000, 1. }, { 95.0000, 95.0000, 95.0000, 0. }"));
    EXPECT_TRUE(Has(lowOut.text, "MAD t0.xyz, t0, 0.30103, 4.00000;\n")) << "-log10 of the floor 0.0001";
}

TEST(Luma, Dot3AndSaturationMix) {
    // Coefficients are printed to four decimals, so 0.21264 appears as 0.2126. The first two
    // arguments choose the destination and source registers.
    const Appended dot = Emit([](LowLevelShader& s) { s.EmitDot3(1, 0, 0.21264, 0.7152, 0.0722); });
    EXPECT_EQ(dot.text, "DP3 t1, t0, { 0.2126, 0.7152, 0.0722, 0.0 };\n");
    EXPECT_EQ(dot.units, 2);
    EXPECT_EQ(Emit([](LowLevelShader& s) { s.EmitDot3(3, 1, 0.3, 0.59, 0.11); }).text,
              "DP3 t3, t1, { 0.3000, 0.5900, 0.1100, 0.0 };\n");

    // The luma goes into the third register, and LRP by the amount mixes colour and luma, so
    // amounts above 1 push the colour away from grey. The result is then clamped at 0, and the
    // three lines cost 6 units whatever the amount.
    for (const double amount : {1.0, 2.0}) {
        const Appended mix = Emit([amount](LowLevelShader& s) { s.EmitSaturationMix(0, 0, 1, amount, 0.2126, 0.7152, 0.0722); });
        EXPECT_EQ(mix.text, std::string("DP3 t1, t0, { 0.2126, 0.7152, 0.0722, 0.0 };\nLRP t0, ") +
                                (amount == 1.0 ? "1.00000" : "2.00000") + ", t0, t1;\nMAX t0, t0, 0.0;\n");
        EXPECT_EQ(mix.units, 6);
    }
}
