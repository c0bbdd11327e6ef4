/*
 * Tests the I/O tools the catalogue builds: the named parameter links each one registers and
 * re-registers in Clone, AddLink and FindLink, CopyIOFrom, the default check, the grey-reference
 * channel gains, and each tool's Transfer curve. MakeIO builds a tool by id and casts it to
 * IOBase. The output tools read effectiveValues rather than values, so several tests fill
 * effectiveValues by hand before calling Transfer or ChannelGains. Round trips feed an input
 * tool's Transfer into the matching output tool's and expect the starting code back.
 */
#include "core/tools/IOBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/tools/PanalogDecodeTable.h"
#include "core/tools/ToolCatalogue.h"
#include "core/tools/cini_CineonInput.h"
#include "core/tools/cino_CineonOutput.h"
#include "core/tools/pani_PanalogInput.h"
#include "core/tools/vidi_VideoInput.h"
#include "core/tools/vido_VideoOutput.h"
#include "core/tools/vidp_VideoPreview.h"

namespace {

using IOBase = PipelineScope::IOBase;

// If the catalogue's tool is not an IOBase, this returns null and fails an expectation that names
// the id.
std::unique_ptr<IOBase> MakeIO(ToolId id) {
    std::unique_ptr<IOBase> tool(dynamic_cast<IOBase*>(CreateTool(id)));
    EXPECT_TRUE(tool) << ToolIdText(id);
    return tool;
}

// One expected link: its name, its switchParameter as stored (-1 in the 'cini' rows) and the value
// indices it ties, in order.
struct LinkRow {
    const char* name;
    int switchParameter;
    std::vector<int> indices;
};

TEST(IOTools, RegisterTheirLinksInOrder) {
    const std::vector<LinkRow> video = {{"linkGamma", 0, {0}},    {"linkSRGB", 0, {1}},  {"linkITUR601", 0, {2}},
                                        {"linkStretch", 0, {3, 4}}, {"linkRoll", 0, {7}}, {"linkGrayRef", 0, {10, 11, 12}}};
    // 'vido' and 'vidp' share this layout: the same six names as 'vidi', each with its own
    // switchParameter from 1 to 6 and its own indices.
    const std::vector<LinkRow> videoOut = {{"linkGamma", 1, {7}},       {"linkSRGB", 2, {8}},  {"linkITUR601", 3, {9}},
                                           {"linkStretch", 4, {10, 11}}, {"linkRoll", 5, {12}}, {"linkGrayRef", 6, {13, 14, 15}}};
    const struct {
        ToolId id;
        std::vector<LinkRow> links;
    } tools[] = {
        {'vidi', video},
        {'vido', videoOut},
        {'vidp', videoOut},
        {'pani', {{"linkITUR601", 0, {0}}}},
        {'pano', {}},
        {'cini', {{"linkColorGamma", -1, {0, 1, 2}}, {"linkLADf", -1, {3}}, {"linkMiddleGray", -1, {4}}}},
        {'cino', {{"linkColorGamma", 1, {4, 5, 6}}, {"linkLADf", 2, {7}}, {"linkMiddleGray", 3, {8}}}},
    };
    // Each tool is checked for its link count first, then for every link in the order it was
    // registered.
    for (const auto& t : tools) {
        auto tool = MakeIO(t.id);
        ASSERT_EQ(tool->links.size(), t.links.size()) << ToolIdText(t.id);
        for (size_t i = 0; i < t.links.size(); ++i) {
            const ParamLink& got = *tool->links[i];
            EXPECT_STREQ(got.name, t.links[i].name);
            EXPECT_EQ(got.switchParameter, t.links[i].switchParameter);
            EXPECT_EQ(std::vector<int>(got.indices, got.indices + got.indexCount), t.links[i].indices);
        }
        // A clone registers its own links again, and carries the effective values.
        tool->effectiveValues.assign(tool->values.size(), 0.75);
        std::unique_ptr<IOBase> copy(dynamic_cast<IOBase*>(tool->Clone()));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->toolId, t.id);
        EXPECT_EQ(copy->links.size(), t.links.size());
        EXPECT_EQ(copy->effectiveValues, tool->effectiveValues);
        if (!t.links.empty()) {
            // The clone owns new link objects rather than sharing the original's.
            EXPECT_NE(copy->links[0].get(), tool->links[0].get());
        }
    }
}

TEST(IOTools, AddLinkCutsNamesAndSkipsAbsentIndices) {
    Algorithm::VideoInput tool;
    const std::string longName(40, 'n');
    // Of the indices after the 3, both -1 are skipped and only 5 is kept; the 40-character name is
    // stored cut to its first 31.
    tool.AddLink(longName.c_str(), 3, -1, 5, -1);
    const ParamLink& link = *tool.links.back();
    EXPECT_EQ(std::string(link.name), longName.substr(0, 31));
    EXPECT_EQ(link.indexCount, 1);
    EXPECT_EQ(link.indices[0], 5);
    // FindLink matches whole stored names, so the uncut name finds nothing.
    EXPECT_EQ(tool.FindLink(longName.c_str()), nullptr);
    EXPECT_EQ(tool.FindLink(longName.substr(0, 31).c_str()), &link);
    EXPECT_EQ(tool.FindLink("linkgamma"), nullptr) << "names are case-sensitive";
}

TEST(IOTools, CopyIOFromSizesEffectiveValuesToTheSource) {
    Algorithm::VideoOutput out;
    Algorithm::CineonOutput cino;
    // 'cino' has nine values but only three effective ones; the copy takes all nine values and
    // pads the effective values with zeros to match.
    cino.effectiveValues = {1, 2, 3};  // shorter than its values
    out.CopyIOFrom(cino);
    EXPECT_EQ(out.values.size(), 9u);
    EXPECT_EQ(out.effectiveValues, (std::vector<double>{1, 2, 3, 0, 0, 0, 0, 0, 0}));
    // 'vido' keeps the six links it registered itself.
    EXPECT_EQ(out.links.size(), 6u) << "links are not copied";
}

TEST(IOTools, IsAtDefaultSkipsThePixelAspect) {
    auto vidi = MakeIO('vidi');
    // Index 9 of 'vidi' and index 6 of 'cini' are left out of the default check; index 0 is not.
    vidi->values[9] = 2.0;
    EXPECT_TRUE(vidi->IsAtDefault());
    vidi->values[0] = 2.4;
    EXPECT_FALSE(vidi->IsAtDefault());
    auto cini = MakeIO('cini');
    cini->values[6] = 0.5;
    EXPECT_TRUE(cini->IsAtDefault());
}

TEST(IOTools, ChannelGainsFromGrayReference) {
    auto vidi = MakeIO('vidi');
    // Each gain is 0.18 over its reference: 0.18 gives 1 and 0.36 gives 0.5, but 0.005 gives 18
    // rather than 36, as if any reference below 0.01 counted as 0.01.
    vidi->values[10] = 0.18;
    vidi->values[11] = 0.36;
    vidi->values[12] = 0.005;
    double g[3];
    vidi->ChannelGains(g);
    EXPECT_DOUBLE_EQ(g[0], 1.0);
    EXPECT_DOUBLE_EQ(g[1], 0.5);
    EXPECT_DOUBLE_EQ(g[2], 18.0);
    // The output tools read their effective values, which stay 0 until the pipeline syncs them.
    auto vido = MakeIO('vido');
    // References of 0 give 18 as well; setting them to 0.09 gives 0.18 / 0.09 = 2.
    vido->ChannelGains(g);
    EXPECT_DOUBLE_EQ(g[0], 18.0);
    vido->effectiveValues[13] = vido->effectiveValues[14] = vido->effectiveValues[15] = 0.09;
    vido->ChannelGains(g);
    EXPECT_DOUBLE_EQ(g[2], 2.0);
    // At its defaults, the gains of 'cini' sum to 3.
    MakeIO('cini')->ChannelGains(g);
    EXPECT_DOUBLE_EQ(g[0] + g[1] + g[2], 3.0);
}

// Published sRGB (IEC 61966-2-1) values and the continuity of its two pieces.
TEST(Transfer, SrgbMatchesThePublishedCurve) {
    // The decoder's two pieces meet where 0.04045 in gives 0.0031308 out, and the encoder maps
    // that point back within 1e-6.
    EXPECT_NEAR(SrgbDecode(0.04045), 0.0031308, 1e-7);
    EXPECT_NEAR(0.04045 / 12.92, std::pow((0.04045 + 0.055) / 1.055, 2.4), 1e-7) << "pieces meet at the threshold";
    EXPECT_NEAR(SrgbDecode(0.5), 0.214041140, 1e-8);
    EXPECT_NEAR(SrgbEncode(0.214041140), 0.5, 1e-8);
    EXPECT_DOUBLE_EQ(SrgbDecode(1.0), 1.0);
    EXPECT_NEAR(SrgbEncode(0.0031308), 0.04045, 1e-6);
    EXPECT_NEAR(SrgbEncode(1.0), 1.0, 1e-12);
    // BT.601 studio range: black at code 16, white at 235.
    EXPECT_DOUBLE_EQ(kSetupBlack * 255.0, 16.0);
    EXPECT_DOUBLE_EQ((kSetupBlack + kSetupRange) * 255.0, 235.0);
}

TEST(Transfer, VideoInputAndOutputAreInverse) {
    auto vidi = MakeIO('vidi');
    auto vido = MakeIO('vido');
    // Copying values into effectiveValues gives the output tool its defaults, under which the
    // checks below match the sRGB curve.
    vido->effectiveValues = vido->values;  // what a sync with all links in force gives at defaults
    EXPECT_NEAR(vidi->Transfer(0.04045), 0.0031308, 1e-7);
    EXPECT_DOUBLE_EQ(vidi->Transfer(1.0), 1.0);
    EXPECT_NEAR(vido->Transfer(0.0031308), 0.04045, 1e-6);
    EXPECT_NEAR(vido->Transfer(vidi->Transfer(0.5)), 0.5, 1e-12);

    // Every shaping step on, in both directions: setup, stretch, gamma, roll.
    vidi->values = {2.4, 0, 1, 0.3, 0.2, 0, 0.9, 0.4, 0, 1, 0.18, 0.18, 0.18};
    // The output's effective values repeat the input's settings at the indices its links name:
    // gamma 2.4 at 7, stretch 0.3 and 0.2 at 10 and 11, roll 0.4 at 12 and grey references at 13
    // to 15, with 1 in the first seven.
    vido->effectiveValues = {1, 1, 1, 1, 1, 1, 1, 2.4, 0, 1, 0.3, 0.2, 0.4, 0.18, 0.18, 0.18};
    for (double x : {0.1, 0.25, 0.5, 0.8, 0.95}) {
        const double linear = vidi->Transfer(x);
        EXPECT_NEAR(vido->Transfer(linear), x, 5e-3) << x;  // the black stretch is undone only approximately
    }
    // Setup alone is exact.
    vidi->values = {2.2, 0, 1, 0, 0.2, 0, 0.9, 0, 0, 1, 0.18, 0.18, 0.18};
    // Index 2 is 1 in both, and with gamma 2.2 and no stretch or roll, codes 16 and 235 decode to
    // exactly 0 and 1.
    vido->effectiveValues = {1, 1, 1, 1, 1, 1, 1, 2.2, 0, 1, 0, 0.2, 0, 0.18, 0.18, 0.18};
    EXPECT_NEAR(vidi->Transfer(16.0 / 255.0), 0.0, 1e-12);
    EXPECT_NEAR(vidi->Transfer(235.0 / 255.0), 1.0, 1e-12);
    EXPECT_NEAR(vido->Transfer(vidi->Transfer(0.3)), 0.3, 1e-12);

    // Exposure compensation scales linear light; white boost raises only values above its knee.
    vidi->values[8] = 1.0;
    EXPECT_NEAR(vidi->Transfer(0.5), 2.0 * std::pow((0.5 - 16.0 / 255) / (219.0 / 255), 2.2), 1e-12);
}

TEST(Transfer, ShoulderCurvesAreInverse) {
    for (double p : {0.0, 0.25, 0.5, 1.0, 2.0})
        for (double x : {0.0, 0.3, 0.6, 0.9, 1.5}) EXPECT_NEAR(ShoulderCompress(ShoulderExpand(x, p), p), x, 1e-12);
    // Below the knee the curve is the identity, so 0.49 passes through unchanged.
    EXPECT_EQ(ShoulderExpand(0.49, 0.5), 0.49) << "knee at 0.5 for p = 0.5";
    EXPECT_GT(ShoulderExpand(0.51, 0.5), 0.51);
    EXPECT_GT(ShoulderExpand(0.01, 1.0), 0.01) << "knee at 0 for p >= 1";
}

TEST(Transfer, PanalogThroughItsTable) {
    auto pani = MakeIO('pani');
    // Input 1.0 decodes to 6 and 64.4/1023 to 0; negative, NaN and huge inputs give those same two
    // ends.
    EXPECT_EQ(pani->Transfer(1.0), 6.0);
    EXPECT_EQ(pani->Transfer(64.4 / 1023.0), 0.0);
    EXPECT_EQ(pani->Transfer(-3.0), 0.0);
    EXPECT_EQ(pani->Transfer(std::nan("")), 0.0);
    EXPECT_EQ(pani->Transfer(1e300), 6.0);
    EXPECT_FLOAT_EQ(static_cast<float>(pani->Transfer(681.0 / 1023.0)), 1.00506f);
    // Index 1 at 1 doubles the output, from 6 to 12.
    pani->values[1] = 1.0;
    EXPECT_EQ(pani->Transfer(1.0), 12.0);
    // 'pano' returns its input unchanged.
    EXPECT_EQ(MakeIO('pano')->Transfer(0.37), 0.37);
}

TEST(Transfer, PanalogTableRowsAndShape) {
    const struct {
        int code;
        float value;
    } rows[] = {{65, 0.00022f},  {66, 0.00045f},  {67, 0.00067f},  {100, 0.00878f}, {128, 0.01683f},
                {255, 0.07236f}, {256, 0.07296f}, {511, 0.3913f},  {512, 0.39356f}, {681, 1.00506f},
                {767, 1.59369f}, {768, 1.60219f}, {900, 3.21807f}, {950, 4.1829f},  {1000, 5.4332f},
                {1018, 5.96876f}, {1019, 6.0f},   {1023, 6.0f}};
    // The table holds four floats per code, and the first of each is checked against these rows.
    for (const auto& r : rows) EXPECT_EQ(PanalogDecodeTable[r.code * 4], r.value) << r.code;
    for (int c = 0; c < kPanalogEntryCount; ++c) {
        // All four floats of a code are equal.
        for (int k = 1; k < 4; ++k) ASSERT_EQ(PanalogDecodeTable[c * 4 + k], PanalogDecodeTable[c * 4]);
        // Codes up to 64 hold 0, values rise strictly up to code 1019, and codes 150 to 950 stay
        // within 2% of the formula below.
        if (c <= 64) {
            EXPECT_EQ(PanalogDecodeTable[c * 4], 0.0f);
        } else if (c < 1019) {
            EXPECT_LT(PanalogDecodeTable[c * 4], PanalogDecodeTable[c * 4 + 4]) << c;
        }
        if (c >= 150 && c <= 950) {
            const double formula = (std::pow(10.0, (c - 681) / 444.0) - 0.0408) / 0.96;
            EXPECT_NEAR(PanalogDecodeTable[c * 4] / formula, 1.0, 0.02) << c;
        }
    }
}

TEST(Transfer, CineonCodeValues) {
    auto cini = MakeIO('cini');
    // Code 445 is 18% grey at the defaults; 0.002 density per code value.
    EXPECT_NEAR(cini->Transfer(445.0 / 1023.0), 0.18, 1e-12);
    // g is the mean of 0.49, 0.57 and 0.6; 100 codes more adds 0.2 density, which multiplies 0.18
    // by 10^(0.2 / g).
    const double g = (0.49 + 0.57 + 0.6) / 3.0;
    EXPECT_NEAR(cini->Transfer(545.0 / 1023.0), 0.18 * std::pow(10.0, 0.2 / g), 1e-12);
    auto cino = MakeIO('cino');
    cino->effectiveValues = cino->values;
    // At its defaults, the output tool undoes the input tool.
    EXPECT_NEAR(cino->Transfer(cini->Transfer(0.6)), 0.6, 1e-12);
    // Zero maps to minus infinity and a negative code to NaN, as a logarithm would.
    EXPECT_EQ(cino->Transfer(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(cino->Transfer(-0.1)));
}

}  // namespace
