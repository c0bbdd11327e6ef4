#include "CpuRender/CpuIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/tools/PanalogDecodeTable.h"
#include "platform/imaging/CpuFeatures.h"
#include "platform/imaging/RowOps.h"
#include "tests/support/KernelTestImages.h"

namespace {

using KernelTest::Fill;
using KernelTest::InPlace;

// Runs kernel over a one-row image of the given values (all four channels alike) and returns them.
template <class Kernel>
std::vector<float> Through(const std::vector<float>& values, Kernel kernel, bool channelsAlike = true) {
    FloatBufferRGBA img;
    Fill(img, static_cast<int>(values.size()), 1, [&](int x, int) {
        const float v = values[static_cast<size_t>(x)];
        return FloatPixelRGBA{v, v, v, v};
    });
    kernel(InPlace(img));
    std::vector<float> out;
    for (int x = 0; x < img.width; ++x) {
        const FloatPixelRGBA p = img.Row(0)[x];
        if (channelsAlike) {
            EXPECT_TRUE((p.r == p.g && p.g == p.b && p.b == p.a) || std::isnan(p.r)) << "channels treated alike";
        }
        out.push_back(p.g);
    }
    return out;
}

std::vector<float> Decode(const std::vector<float>& v, const VideoEncoding& e, TransferRoad road = TransferRoad::Quick) {
    return Through(v, [&](const KernelRegion& r) { ToLinear(r, e, road); });
}
std::vector<float> Encode(const std::vector<float>& v, const VideoEncoding& e, TransferRoad road = TransferRoad::Quick) {
    return Through(v, [&](const KernelRegion& r) { FromLinear(r, e, road); });
}

// 0, then 1e-5 .. 64 logarithmically: the whole range the tools meet, above 1 included.
std::vector<float> LinearSweep() {
    std::vector<float> v{0.0f};
    for (double x = 1e-5; x <= 64.0; x *= 1.01) v.push_back(static_cast<float>(x));
    return v;
}

VideoEncoding Enc(float gamma, bool srgb = false, bool setup = false, float roll = 0.0f) {
    VideoEncoding e;
    e.gamma = gamma;
    e.srgb = srgb;
    e.setup = setup;
    e.highlightRoll = roll;
    return e;
}

TEST(VideoTransfer, CaseSelection) {
    VideoEncoding e = Enc(2.2f);
    EXPECT_EQ(ToLinearCase(e), 0);
    e.stretchBreak = 0.1f;
    EXPECT_EQ(ToLinearCase(e), 0) << "stretch needs both values";
    e.blackStretch = 0.5f;
    e.whiteBoost = 0.2f;
    e.srgb = true;
    EXPECT_EQ(ToLinearCase(e), 1 + 4 + 16);
    EXPECT_EQ(FromLinearCase(e), 1 + 4) << "no boost when encoding";
    e.highlightRoll = std::numeric_limits<float>::quiet_NaN();
    e.setup = true;
    EXPECT_EQ(FromLinearCase(e), 1 + 2 + 4) << "NaN is not above 0";
    e.highlightRoll = 0.25f;
    EXPECT_EQ(ToLinearCase(e), 31);
}

TEST(VideoTransfer, SrgbFollowsIec61966) {
    auto iecDecode = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    auto iecEncode = [](double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; };
    const VideoEncoding srgb = Enc(99.0f, true);  // the gamma is not used
    std::vector<float> codes;
    for (int i = 0; i <= 4000; ++i) codes.push_back(static_cast<float>(i) * 0.001f);  // 0 .. 4
    const std::vector<float> lin = Decode(codes, srgb);
    for (size_t i = 0; i < codes.size(); ++i) {
        const double want = iecDecode(codes[i]);
        ASSERT_NEAR(lin[i], want, 2e-5 * want + 1e-9) << "decode " << codes[i];
    }
    const std::vector<float> linear = LinearSweep();
    const std::vector<float> enc = Encode(linear, srgb);
    for (size_t i = 0; i < linear.size(); ++i) {
        const double want = iecEncode(linear[i]);
        // 0.41667 for 1 / 2.4: up to 2e-5 in the power, doubled by the subtraction near the break.
        ASSERT_NEAR(enc[i], want, 6e-5 * want + 1e-9) << "encode " << linear[i];
    }
    // The break is tested strictly: 0.04045 already takes the power segment.
    const std::vector<float> atBreak = Decode({0.0404f, 0.04045f}, srgb);
    EXPECT_FLOAT_EQ(atBreak[0], 0.0404f * 0.0774f);
    EXPECT_FLOAT_EQ(atBreak[1], static_cast<float>(std::pow((0.04045 + 0.055) * 0.94787, 2.4)));
}

TEST(VideoTransfer, StudioLevelsOfBt601AndBt709) {
    // Setup with gamma 1: code 16 of 255 is black, 235 is white, both ways; nothing below black.
    const VideoEncoding setup = Enc(1.0f, false, true);
    const std::vector<float> lin = Decode({0.0f, 10.0f / 255, 16.0f / 255, 125.5f / 255, 235.0f / 255, 254.0f / 255}, setup);
    const float want[] = {0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 238.0f / 219};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(lin[static_cast<size_t>(i)], want[i], 1e-6) << i;
    const std::vector<float> enc = Encode({0.0f, 1.0f, 0.5f}, setup);
    EXPECT_NEAR(enc[0], 16.0f / 255, 1e-7);
    EXPECT_NEAR(enc[1], 235.0f / 255, 1e-6) << "alpha 1 too becomes 235/255";
    EXPECT_NEAR(enc[2], 125.5f / 255, 1e-6);
    // With the power law, setup comes off before the gamma.
    EXPECT_NEAR(Decode({235.0f / 255}, Enc(2.2f, false, true))[0], 1.0f, 1e-6);
}

TEST(VideoTransfer, RoundTripsOverTheWholeRange) {
    struct Case {
        VideoEncoding enc;
        double relTol;  // relative, plus 1e-7 absolute
    };
    const Case cases[] = {
        {Enc(2.2f), 2e-6},
        {Enc(1.0f), 1e-7},
        {Enc(2.6f, false, true), 2e-6},
        {Enc(2.2f, false, false, 0.25f), 8e-6},
        {Enc(2.2f, false, false, 1.0f), 1.2e-5},  // the roll-on multiplies relative errors by up to 3.5
        {Enc(1.8f, false, true, 2.0f), 8e-6},
        // The sRGB constants have five digits, so decode and encode agree to about that.
        {Enc(2.2f, true), 6e-5},
        {Enc(2.2f, true, true, 0.5f), 1.2e-4},
    };
    const std::vector<float> linear = LinearSweep();
    for (const Case& c : cases) {
        const std::vector<float> back = Decode(Encode(linear, c.enc), c.enc);
        double worst = 0.0;
        for (size_t i = 0; i < linear.size(); ++i)
            worst = std::max(worst, std::fabs(back[i] - linear[i]) / (c.relTol * linear[i] + 1e-7));
        EXPECT_LE(worst, 1.0) << "gamma " << c.enc.gamma << " srgb " << c.enc.srgb << " setup " << c.enc.setup
                              << " roll " << c.enc.highlightRoll;
    }
}

TEST(VideoTransfer, StepShapes) {
    // Gamma 1 and nothing else: the identity from 0 up. The power takes negative values as 0, at
    // every gamma, as the graphics card does: a fractional power of one would be NaN.
    const std::vector<float> v{0.0f, 0.3f, 1.0f, 7.0f};
    EXPECT_EQ(Decode(v, Enc(1.0f)), v);
    EXPECT_EQ(Encode(v, Enc(1.0f)), v);
    for (float gamma : {1.0f, 2.2f, 0.45f}) {
        EXPECT_EQ(Decode({-0.5f, -1e30f}, Enc(gamma)), (std::vector<float>{0.0f, 0.0f})) << gamma;
        EXPECT_EQ(Encode({-0.5f, -1e30f}, Enc(gamma)), (std::vector<float>{0.0f, 0.0f})) << gamma;
    }

    // Roll 1: knee 0, steepness 0.5, so the encode is 2 ln(1 + v / 2); roll 0.25 keeps values to 0.75.
    const std::vector<float> rolled = Encode({0.5f, 3.0f}, Enc(1.0f, false, false, 1.0f));
    EXPECT_NEAR(rolled[0], 2.0 * std::log(1.25), 1e-6);
    EXPECT_NEAR(rolled[1], 2.0 * std::log(2.5), 1e-6);
    const std::vector<float> quarter = Decode({0.75f, 1.0f}, Enc(1.0f, false, false, 0.25f));
    EXPECT_EQ(quarter[0], 0.75f);
    EXPECT_NEAR(quarter[1], 0.75 + (std::exp(7.25 * 0.25) - 1.0) / 7.25, 1e-6);

    // Black stretch: slope 1 + 3C at black, joining the identity at the break; the encode keeps 0 at 0.
    VideoEncoding st = Enc(1.0f);
    st.stretchBreak = 0.1f;
    st.blackStretch = 0.5f;
    const std::vector<float> lifted = Decode({0.0f, 1e-4f, 0.05f, 0.1f, 0.5f}, st);
    EXPECT_EQ(lifted[0], 0.0f);
    EXPECT_NEAR(lifted[1] / 1e-4, 2.5, 0.01);
    EXPECT_NEAR(lifted[2], 0.05 + 0.15 * 0.5 * 0.25, 1e-7);
    EXPECT_EQ(lifted[3], 0.1f);
    EXPECT_EQ(lifted[4], 0.5f);
    EXPECT_EQ(Encode({0.0f}, st)[0], 0.0f);
    st.setup = true;
    EXPECT_NEAR(Encode({0.0f}, st)[0], 16.0f / 255, 1e-7);
    st.setup = false;
    // The encode is only close to the inverse: slope 1 / (1 + 3C) at black, the identity from the break.
    const std::vector<float> enc = Encode({1e-4f, 0.1f, 0.3f}, st);
    EXPECT_NEAR(enc[0] / 1e-4, 1.0 / 2.5, 0.01);
    EXPECT_EQ(enc[1], 0.1f);
    EXPECT_EQ(enc[2], 0.3f);

    // White boost at 0.995: Q is capped at 100, W = 3 G (1 - P).
    VideoEncoding boost = Enc(1.0f);
    boost.boostPoint = 0.995f;
    boost.whiteBoost = 0.4f;
    const std::vector<float> boosted = Decode({0.9f, 0.995f, 1.0f, 1.005f, 2.0f}, boost);
    const double w = 3.0 * 0.4 * 0.005, t = (1.0 - 0.995f) * 100.0;
    EXPECT_EQ(boosted[0], 0.9f);
    EXPECT_EQ(boosted[1], 0.995f);
    EXPECT_NEAR(boosted[2], 1.0 + w * t * t * t, 1e-6);
    EXPECT_NEAR(boosted[3], 1.005 * (1.0 + w), 1e-6);
    EXPECT_NEAR(boosted[4], 2.0 * (1.0 + w), 1e-6);
}

std::vector<float> Cineon(const std::vector<float>& v, const CineonLog& log, bool encode) {
    return Through(v, [&](const KernelRegion& r) { encode ? CineonOutput(r, log) : CineonInput(r, log); }, false);
}

TEST(FilmLog, CineonDensityScale) {
    const CineonLog log;  // gamma 0.6, LAD 445, middle grey 0.18
    // 0.002 density per code value: a decade of light is 0.6 density, 300 codes.
    const std::vector<float> codes = Cineon({0.18f, 1.8f, 0.018f, 0.0f}, log, true);
    EXPECT_NEAR(codes[0] * 1023.0, 445.0, 1e-3) << "18% grey at code 445";
    EXPECT_NEAR(codes[1] * 1023.0, 745.0, 1e-3);
    EXPECT_NEAR(codes[2] * 1023.0, 145.0, 1e-3);
    // Black takes the code of 1e-10, as on the graphics card, not the -inf of the logarithm of 0.
    EXPECT_NEAR(codes[3] * 1023.0, 445.0 + 300.0 * (-10.0 - std::log10(0.18)), 0.05);
    EXPECT_NEAR(Cineon({445.0f / 1023}, log, false)[0], 0.18, 1e-7);

    CineonLog odd;
    odd.filmGamma[0] = 0.5f;
    odd.filmGamma[1] = 0.0f;   // floored to 0.001
    odd.filmGamma[2] = -1.0f;  // likewise
    odd.middleGray = 0.0f;     // floored to 0.0001
    FloatBufferRGBA img;
    Fill(img, 1, 1, FloatPixelRGBA{0.001f, 0.001f, 0.001f, 0.001f});
    CineonOutput(InPlace(img), odd);
    const FloatPixelRGBA p = img.Row(0)[0];
    EXPECT_NEAR(p.r * 1023.0, 445.0 + 250.0, 1e-3) << "one decade over grey at gamma 0.5";
    EXPECT_NEAR(p.g * 1023.0, 445.5, 1e-3);
    EXPECT_NEAR(p.b * 1023.0, 445.5, 1e-3);
    EXPECT_NEAR(p.a * 1023.0, 446.0, 1e-3) << "alpha with slope 1";
}

TEST(FilmLog, CineonRoundTripIncludingAlpha) {
    CineonLog log;
    log.filmGamma[0] = 0.55f;
    log.filmGamma[2] = 0.7f;
    const std::vector<float> linear = LinearSweep();
    FloatBufferRGBA img;
    Fill(img, static_cast<int>(linear.size()) - 1, 1, [&](int x, int) {
        const float v = linear[static_cast<size_t>(x) + 1];
        return FloatPixelRGBA{v, v * 0.5f, v * 2.0f, v};
    });
    CineonOutput(InPlace(img), log);
    CineonInput(InPlace(img), log);
    for (int x = 0; x < img.width; ++x) {
        const float v = linear[static_cast<size_t>(x) + 1];
        const FloatPixelRGBA p = img.Row(0)[x];
        ASSERT_NEAR(p.r, v, 2e-6 * v);
        ASSERT_NEAR(p.g, v * 0.5f, 2e-6 * v);
        ASSERT_NEAR(p.b, v * 2.0f, 4e-6 * v);
        ASSERT_NEAR(p.a, v, 2e-4 * v) << "alpha's code scale is 300 times coarser";
    }
}

TEST(FilmLog, PanalogReadsTheTableRowsExactly) {
    std::vector<float> codes;
    for (int k = 0; k < kPanalogEntryCount; ++k) codes.push_back(static_cast<float>(k) / (kPanalogEntryCount - 1));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    codes.insert(codes.end(), {0.5f, 1.5f, -0.2f, nan, 0.99999f});
    FloatBufferRGBA img;
    Fill(img, static_cast<int>(codes.size()), 1, [&](int x, int) {
        const float v = codes[static_cast<size_t>(x)];
        return FloatPixelRGBA{v, v, v, 0.7f};
    });
    PanalogInput(InPlace(img), PanalogDecodeTable.data(), kPanalogEntryCount, false);
    auto entry = [](int k) { return PanalogDecodeTable[static_cast<size_t>(4 * k)]; };
    for (int k = 0; k < kPanalogEntryCount; ++k) {
        const FloatPixelRGBA p = img.Row(0)[k];
        ASSERT_EQ(p.r, entry(k)) << k;
        ASSERT_EQ(p.b, entry(k)) << k;
        ASSERT_EQ(p.a, 0.0f);
    }
    const int n = kPanalogEntryCount;
    EXPECT_EQ(img.Row(0)[n].g, entry(511)) << "0.5 reads the next lower entry";
    EXPECT_EQ(img.Row(0)[n + 1].g, entry(1023));
    EXPECT_EQ(img.Row(0)[n + 2].g, entry(0));
    EXPECT_EQ(img.Row(0)[n + 3].g, entry(0)) << "NaN reads the first entry, never outside the table";
    EXPECT_EQ(img.Row(0)[n + 4].g, entry(1022));

    FloatBufferRGBA video;
    Fill(video, 3, 1, [](int x, int) {
        const float v = x == 0 ? 10.0f / 255 : (x == 1 ? 16.0f / 255 : 235.0f / 255);
        return FloatPixelRGBA{v, v, v, v};
    });
    PanalogInput(InPlace(video), PanalogDecodeTable.data(), kPanalogEntryCount, true);
    EXPECT_EQ(video.Row(0)[0].r, entry(0));
    EXPECT_EQ(video.Row(0)[1].r, entry(0));
    EXPECT_EQ(video.Row(0)[2].r, entry(1023));
}

TEST(Transfers, SameBytesOnAnyThreadCountAndOnlyInsideTheRectangle) {
    FloatBufferRGBA src;
    Fill(src, 13, 48, [](int x, int y) {
        const float v = static_cast<float>(x * 48 + y) / 300.0f - 0.1f;
        return FloatPixelRGBA{v, v * 0.5f, v * 1.7f, 1.0f};
    });
    VideoEncoding all = Enc(2.4f, false, true, 0.3f);
    all.stretchBreak = 0.1f;
    all.blackStretch = 0.4f;
    all.boostPoint = 0.8f;
    all.whiteBoost = 0.5f;
    KernelTest::ExpectThreadIndependentAndConfined(src, [&](const KernelRegion& r) { ToLinear(r, all); });
    all.srgb = true;
    KernelTest::ExpectThreadIndependentAndConfined(src, [&](const KernelRegion& r) { FromLinear(r, all); });
    KernelTest::ExpectThreadIndependentAndConfined(src, [](const KernelRegion& r) { CineonInput(r, CineonLog{}); });
    KernelTest::ExpectThreadIndependentAndConfined(
        src, [](const KernelRegion& r) { PanalogInput(r, PanalogDecodeTable.data(), kPanalogEntryCount, true); });
}

}  // namespace

namespace {

// The quick road's power against the exact curve in double, with the video tools' short constants:
// every 8-bit and 16-bit code (as the integer loads make them), and a dense sweep of floats from
// 2^-30 to 300, 0 and negatives. Within 1e-6 relative for the power itself where the pieces cover
// its base (2^-24 to 256); the sRGB encode's subtraction of 0.055 makes that up to 2.5e-6 of the
// result near its break. Beyond, the exact power's own bound holds.
TEST(VideoTransfer, TheQuickPowerKeepsItsStatedBound) {
    std::vector<float> values;
    for (int k = 0; k <= 255; ++k) values.push_back(k * 0.003921569f);
    for (int k = 0; k <= 65535; ++k) values.push_back(k * 1.5259022e-05f);
    for (int k = 0; k <= 65535; ++k) values.push_back(static_cast<float>(k) / 65535.0f);
    for (double x = std::ldexp(1.0, -30); x < 300.0; x *= 1.0003) values.push_back(static_cast<float>(x));
    for (float v : {0.0f, -0.0f, -0.5f, -2.0f}) values.push_back(v);
    struct Case {
        VideoEncoding enc;
        bool decode;
        double bound;
    } cases[] = {
        {Enc(2.2f, true), true, 1e-6},   {Enc(2.2f, true), false, 2.5e-6}, {Enc(2.2f), true, 1e-6},
        {Enc(2.2f), false, 1e-6},        {Enc(2.6f), true, 1e-6},          {Enc(1.8f), false, 1e-6},
        {Enc(3.9f), true, 1e-6},         {Enc(0.3f), true, 1e-6},
    };
    for (const Case& c : cases) {
        const double p = c.decode ? (c.enc.srgb ? 2.4 : c.enc.gamma) : (c.enc.srgb ? 0.41667 : static_cast<double>(1.0f / c.enc.gamma));
        const auto exact = [&](double v) {
            if (c.enc.srgb) {
                if (c.decode) return v < 0.04045 ? v * static_cast<double>(0.0774f) : std::pow(std::max((v + 0.055) * static_cast<double>(0.94787f), 0.0), 2.4);
                return v < 0.0031308 ? v * 12.92 : std::pow(v, static_cast<double>(0.41667f)) * 1.055 - 0.055;
            }
            const double e = c.decode ? static_cast<double>(c.enc.gamma) : static_cast<double>(1.0f / c.enc.gamma);
            return std::pow(std::max(v, 0.0), e);  // below 0 is black
        };
        const std::vector<float> got = c.decode ? Decode(values, c.enc) : Encode(values, c.enc);
        const std::vector<float> old = c.decode ? Decode(values, c.enc, TransferRoad::Exact) : Encode(values, c.enc, TransferRoad::Exact);
        double worst = 0.0;
        for (size_t i = 0; i < values.size(); ++i) {
            const double want = exact(static_cast<double>(values[i]));
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(got[i])) << values[i];
                continue;
            }
            const double v = values[i];
            const double base = c.enc.srgb && c.decode ? (v + 0.055) * 0.94787 : std::fabs(v);
            // Bases the pieces cover, or none at all (the sRGB curves' straight segments, 0).
            const bool covered = (base >= std::ldexp(1.0, -24) && base < 256.0) || !(base > 0.0) ||
                                 (c.enc.srgb && (c.decode ? v < 0.04045 : v < 0.0031308));
            const double bound = covered ? c.bound : 1e-6 + 1.2e-7 * std::fabs(p * std::log2(base)) + c.bound;
            if (covered) worst = std::max(worst, std::fabs(got[i] - want) / std::max(std::fabs(want), 1e-30));
            ASSERT_LE(std::fabs(got[i] - want), bound * std::fabs(want) + 1e-37)
                << (c.decode ? "decode " : "encode ") << values[i] << " gamma " << c.enc.gamma << " srgb " << c.enc.srgb
                << " exponent " << p;
            if (values[i] == 0.0f) {
                EXPECT_EQ(got[i], old[i]) << "0 stays " << old[i];
            }
        }
        EXPECT_LE(worst, c.bound);
        RecordProperty("worst", std::to_string(worst));
    }
}

}  // namespace

namespace {

// The table decode of loaded codes gives, in every vector build, the entries and the match a sample
// by sample look-up gives: codes of a table with a step and one without, with a decode per channel
// and one all channels share (handed over as such), every code in turn, values between codes, -0,
// NaN, infinities and values past the last code, in rows of any length.
TEST(DecodeLoadedCodes, EveryBuildMatchesTheLookUpSampleBySample) {
    std::mt19937 random(7);
    for (const int32_t levels : {255, 65535}) {
        const float step = levels == 255 ? 0.003921569f : 1.5259022e-05f;
        for (const bool uniform : {true, false})
            for (const bool sharedDecode : {false, true}) {
                std::vector<float> table(static_cast<size_t>(levels + 1) * 8), shared(static_cast<size_t>(levels + 1));
                for (int32_t k = 0; k <= levels; ++k) {
                    // Decodes far from the codes and from each other: a wrong entry shows.
                    shared[static_cast<size_t>(k)] = static_cast<float>(k) * 0.5f + 0.25f;
                    for (int c = 0; c < 4; ++c) {
                        // Without a step, alpha loads as 1 whatever its code (as three-channel formats do).
                        table[static_cast<size_t>(k) * 8 + c] = !uniform && c == 3 ? 1.0f : static_cast<float>(k) * step;
                        table[static_cast<size_t>(k) * 8 + 4 + c] =
                            sharedDecode ? shared[static_cast<size_t>(k)] : static_cast<float>(k) * 0.5f + static_cast<float>(c);
                    }
                }
                const float noCode[] = {-0.0f, 0.123456f, std::numeric_limits<float>::quiet_NaN(),
                                        std::numeric_limits<float>::infinity(), -1.0f, 2.0f};
                // Rows of random codes; then every code of an 8-bit table once per channel, with a tail.
                std::vector<int> lengths = {0, 3, 16, 37, 200};
                if (levels == 255) lengths.push_back(4 * 256 + 7);
                for (const int samples : lengths) {
                    const bool everyCode = samples > 200;
                    for (const bool allCodes : {true, false}) {
                        std::vector<float> in(static_cast<size_t>(samples));
                        for (int i = 0; i < samples; ++i) {
                            const int k = everyCode ? (i / 4) % (levels + 1) : static_cast<int>(random() % (levels + 1));
                            in[static_cast<size_t>(i)] = table[static_cast<size_t>(k) * 8 + (i & 3)];
                        }
                        if (!allCodes && samples > 0) in[random() % samples] = noCode[random() % std::size(noCode)];
                        // The look-up as the scalar road does it.
                        std::vector<float> want(in.size());
                        bool wantCodes = true;
                        for (int i = 0; i < samples; ++i) {
                            const float v = in[static_cast<size_t>(i)];
                            const float at = v * static_cast<float>(levels) + 0.5f;
                            const int32_t k = at >= 0.0f && at < static_cast<float>(levels) + 1.0f ? static_cast<int32_t>(at) : 0;
                            wantCodes &= std::memcmp(&table[static_cast<size_t>(k) * 8 + (i & 3)], &v, 4) == 0;
                            want[static_cast<size_t>(i)] = table[static_cast<size_t>(k) * 8 + 4 + (i & 3)];
                        }
                        for (int build = 0; build < 3; ++build) {
                            Imaging::SetWideVectors(build > 0);
                            Imaging::SetWidestVectors(build > 1);
                            std::vector<float> got(in.size(), -7.0f);
                            const bool codes = DecodeLoadedCodes(in.data(), got.data(), samples, table.data(), levels,
                                                                 uniform ? step : 0.0f, sharedDecode ? shared.data() : nullptr);
                            Imaging::SetWideVectors(true);
                            Imaging::SetWidestVectors(true);
                            const std::string where = "build " + std::to_string(build) + ", levels " + std::to_string(levels) +
                                                      ", " + std::to_string(samples) + " samples" + (sharedDecode ? ", shared" : "");
                            EXPECT_EQ(codes, wantCodes) << where;
                            if (allCodes) {
                                EXPECT_TRUE(codes) << where;
                            }
                            EXPECT_TRUE(want.empty() || std::memcmp(got.data(), want.data(), want.size() * sizeof(float)) == 0) << where;
                        }
                    }
                }
            }
    }
}

// The 8-bit conversions in every vector build, over every code and hostile samples in rows long
// enough for the vector loops and their tails: the load gives code * 0.003921569f bit for bit, and the
// delivery gives each sample the code RoundToCode gives it, which is also the code of the sample
// clamped to 0..1 first (so the delivery needs no clamp pass).
TEST(EightBitCodes, EveryBuildLoadsAndRoundsAsTheScalarFormulas) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<float> samples = {nan, -nan, inf, -inf, -0.0f, -1e-30f, 1e-40f, 1.0000001f, 7.0f, -3.0f, 0.999f, 1e-8f};
    for (int k = 0; k < 256; ++k)
        for (const float at : {0.0f, 0.5f, 0.49999f, 0.50001f}) samples.push_back((static_cast<float>(k) + at) / 255.0f);
    std::vector<uint8_t> codes(4 * 256 + 7);
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    for (const size_t length : {size_t{0}, size_t{5}, size_t{16}, size_t{35}, codes.size()}) {
        for (int build = 0; build < 3; ++build) {
            Imaging::SetWideVectors(build > 0);
            Imaging::SetWidestVectors(build > 1);
            const std::string where = "build " + std::to_string(build) + ", " + std::to_string(length) + " samples";
            std::vector<float> loaded(length, -7.0f);
            CodesToSamples8(codes.data(), loaded.data(), static_cast<int>(length));
            for (size_t i = 0; i < length; ++i) {
                const float want = codes[i] * 0.003921569f;
                EXPECT_EQ(0, std::memcmp(&loaded[i], &want, sizeof want)) << where << ", code " << int(codes[i]);
            }
            for (size_t from = 0; from < samples.size(); from += length > 0 ? length : samples.size()) {
                const size_t n = std::min(length, samples.size() - from);
                std::vector<uint8_t> got(n + 1, 0xCD);
                SamplesToCodes8(samples.data() + from, got.data(), static_cast<int>(n));
                for (size_t i = 0; i < n; ++i) {
                    const float v = samples[from + i];
                    const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
                    EXPECT_EQ(got[i], Imaging::RoundToCode<uint8_t>(v * 255.0f, 255.0f)) << where << ", sample " << v;
                    EXPECT_EQ(got[i], Imaging::RoundToCode<uint8_t>(clamped * 255.0f, 255.0f)) << where << ", sample " << v;
                }
                EXPECT_EQ(got[n], 0xCD) << where << ": wrote past the row";
            }
            Imaging::SetWideVectors(true);
            Imaging::SetWidestVectors(true);
        }
    }
}

}  // namespace

namespace {

// A colour-only transfer gives the colour of the transfer of all four channels bit for bit and
// leaves alpha as it was, in every vector build, for decodes and encodes of several shapes.
TEST(VideoTransfer, ColourOnlyKeepsAlphaAndTheColourOfTheWholeTransfer) {
    VideoEncoding srgb;
    srgb.srgb = true;
    VideoEncoding shaped;
    shaped.gamma = 2.4f;
    shaped.setup = true;
    shaped.stretchBreak = 0.1f;
    shaped.blackStretch = 0.3f;
    shaped.highlightRoll = 0.3f;
    for (const VideoEncoding& enc : {srgb, shaped})
        for (const bool decode : {true, false})
            for (int build = 0; build < 3; ++build) {
                Imaging::SetWideVectors(build > 0);
                Imaging::SetWidestVectors(build > 1);
                FloatBufferRGBA whole, colour;
                const auto pixel = [](int x, int) {
                    const float v = static_cast<float>(x) / 13.0f - 0.3f;
                    return FloatPixelRGBA{v, v * 0.5f, 1.0f - v, 0.25f + static_cast<float>(x % 5) * 0.3f};
                };
                Fill(whole, 23, 1, pixel);
                Fill(colour, 23, 1, pixel);
                if (decode) {
                    ToLinear(InPlace(whole), enc);
                    ToLinear(InPlace(colour), enc, TransferRoad::Quick, true);
                } else {
                    FromLinear(InPlace(whole), enc);
                    FromLinear(InPlace(colour), enc, TransferRoad::Quick, true);
                }
                Imaging::SetWideVectors(true);
                Imaging::SetWidestVectors(true);
                for (int x = 0; x < 23; ++x) {
                    const FloatPixelRGBA w = whole.Row(0)[x], c = colour.Row(0)[x];
                    EXPECT_EQ(std::memcmp(&w, &c, 3 * sizeof(float)), 0) << "pixel " << x << ", build " << build;
                    EXPECT_EQ(c.a, pixel(x, 0).a) << "pixel " << x << ", build " << build;
                }
            }
}

}  // namespace
