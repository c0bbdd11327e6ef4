/*
 * Checks the tool catalogue against a table written out by hand. For every kind, CreateTool must
 * build the right class with the expected id, value count and defaults in a fresh state, and Clone
 * must keep the kind, the values and the bypass flag. Further tests cover ids the catalogue does
 * not know, DefaultValue at odd indices, the links of the preview tool, the curve cache left out
 * of clones, and the conversion from slope, offset and power to lift, gamma and gain. IsA and
 * Zeros only help write the table compactly.
 */
#include "core/tools/ToolCatalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "core/tools/IOBase.h"
#include "core/tools/expo_Exposure.h"
#include "core/tools/blby_BleachBypass.h"
#include "core/tools/nbby_NegBleachBypass.h"
#include "core/tools/diff_Diffusion.h"
#include "core/tools/dif2_Diffusion2.h"
#include "core/tools/cont_Contrast.h"
#include "core/tools/ccon_ColorContrast.h"
#include "core/tools/fltr_ColorFilter.h"
#include "core/tools/tele_Telecine.h"
#include "core/tools/pola_Polarizer.h"
#include "core/tools/mono_Monochrome.h"
#include "core/tools/vign_Vignette.h"
#include "core/tools/grad_Gradient.h"
#include "core/tools/anam_Anamorphic.h"
#include "core/tools/flex_Lightflex.h"
#include "core/tools/crev_Reversal.h"
#include "core/tools/strk_ShutterStreak.h"
#include "core/tools/lift_PerceptualLift.h"
#include "core/tools/dflr_Deflare.h"
#include "core/tools/satu_Saturation.h"
#include "core/tools/shol_Shoulder.h"
#include "core/tools/ashl_AutoShoulder.h"
#include "core/tools/lggn_LiftGammaGain.h"
#include "core/tools/oggn_OffsetGammaGain.h"
#include "core/tools/3wcc_ThreeWayCC.h"
#include "core/tools/2stp_TwoStripProcess.h"
#include "core/tools/3stp_ThreeStripProcess.h"
#include "core/tools/chab_ChromaticAberration.h"
#include "core/tools/curv_CustomCurve.h"
#include "core/tools/edgs_EdgeSoftness.h"
#include "core/tools/star_StarFilter.h"
#include "core/tools/wmcl_WarmCool.h"
#include "core/tools/dsat_DesaturateRange.h"
#include "core/tools/fill_FillLight.h"
#include "core/tools/fgrn_FilmGrain.h"
#include "core/tools/spex_SpotExposure.h"
#include "core/tools/grex_GradExposure.h"
#include "core/tools/spfi_SpotFill.h"
#include "core/tools/film_SwingTilt.h"
#include "core/tools/ssfl_SpotShadowFill.h"
#include "core/tools/shfl_ShadowFill.h"
#include "core/tools/inga_InputGamma.h"
#include "core/tools/ouga_OutputGamma.h"
#include "core/tools/mask_Mask.h"
#include "core/tools/dens_Density.h"
#include "core/tools/huer_Hue.h"
#include "core/tools/keyr_Keyer.h"
#include "core/tools/rhsl_RangedHSL.h"
#include "core/tools/popt_Pop.h"
#include "core/tools/hrcv_HighlightRecovery.h"
#include "core/tools/lgg2_LGG2.h"
#include "core/tools/cdl1_PowerOffsetSlope.h"
#include "core/tools/intr_Intermediate.h"
#include "core/tools/msk2_Mask2.h"
#include "core/tools/powk_PowerKey.h"
#include "core/tools/flip_Flip.h"
#include "core/tools/skin_SkinOverlay.h"
#include "core/tools/ascs_ASC_Saturation.h"
#include "core/tools/vidi_VideoInput.h"
#include "core/tools/vido_VideoOutput.h"
#include "core/tools/vidp_VideoPreview.h"
#include "core/tools/pani_PanalogInput.h"
#include "core/tools/pano_PanalogOutput.h"
#include "core/tools/cini_CineonInput.h"
#include "core/tools/cino_CineonOutput.h"
#include "core/tools/test_Test.h"

namespace {

using ToolBase = PipelineScope::ToolBase;

// Instantiated per class, so each table row can hold a plain function pointer that tests the
// created tool's dynamic type.
template <class T>
bool IsA(const ToolBase* tool) {
    return dynamic_cast<const T*>(tool) != nullptr;
}

std::vector<double> Zeros(int n) { return std::vector<double>(static_cast<size_t>(n), 0.0); }

// One catalogue row: the id, the class test, the number of values and their defaults in order.
// defaults must have exactly valueCount entries, since it is compared with the whole values
// vector.
struct Expected {
    ToolId id;
    bool (*isClass)(const ToolBase*);
    int valueCount;
    std::vector<double> defaults;
};

// Written out from the catalogue by hand, not read from the code under test.
const std::vector<Expected>& AllKinds() {
    // Built once on first use and kept for the program's life, so both uses in the test read the
    // same vector.
    static const std::vector<Expected> kinds = {
        {'expo', &IsA<Algorithm::Exposure>, 1, Zeros(1)},
        {'blby', &IsA<Algorithm::BleachBypass>, 2, Zeros(2)},
        {'nbby', &IsA<Algorithm::NegBleachBypass>, 2, Zeros(2)},
        {'diff', &IsA<Algorithm::Diffusion>, 9, Zeros(9)},
        {'dif2', &IsA<Algorithm::Diffusion2>, 8, Zeros(8)},
        {'cont', &IsA<Algorithm::Contrast>, 3, Zeros(3)},
        {'ccon', &IsA<Algorithm::ColorContrast>, 5, Zeros(5)},
        {'fltr', &IsA<Algorithm::ColorFilter>, 4, Zeros(4)},
        {'tele', &IsA<Algorithm::Telecine>, 3, Zeros(3)},
        {'pola', &IsA<Algorithm::Polarizer>, 3, Zeros(3)},
        {'mono', &IsA<Algorithm::Monochrome>, 3, Zeros(3)},
        {'vign', &IsA<Algorithm::Vignette>, 10, Zeros(10)},
        {'grad', &IsA<Algorithm::Gradient>, 10, Zeros(10)},
        {'anam', &IsA<Algorithm::Anamorphic>, 10, Zeros(10)},
        {'flex', &IsA<Algorithm::Lightflex>, 5, Zeros(5)},
        {'crev', &IsA<Algorithm::Reversal>, 2, Zeros(2)},
        {'strk', &IsA<Algorithm::ShutterStreak>, 3, Zeros(3)},
        {'lift', &IsA<Algorithm::PerceptualLift>, 5, Zeros(5)},
        {'dflr', &IsA<Algorithm::Deflare>, 3, Zeros(3)},
        {'satu', &IsA<Algorithm::Saturation>, 5, {100.0, 0.0, 0.3086, 0.6094, 0.082}},
        {'shol', &IsA<Algorithm::Shoulder>, 3, Zeros(3)},
        {'ashl', &IsA<Algorithm::AutoShoulder>, 1, Zeros(1)},
        {'lggn', &IsA<Algorithm::LiftGammaGain>, 12, {2.2, 100.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
        {'oggn', &IsA<Algorithm::OffsetGammaGain>, 12, {2.2, 100.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
        {'3wcc', &IsA<Algorithm::ThreeWayCC>, 14, Zeros(14)},
        {'2stp', &IsA<Algorithm::TwoStripProcess>, 2, Zeros(2)},
        {'3stp', &IsA<Algorithm::ThreeStripProcess>, 2, Zeros(2)},
        {'chab', &IsA<Algorithm::ChromaticAberration>, 3, Zeros(3)},
        {'curv', &IsA<Algorithm::CustomCurve>, 37, Zeros(37)},
        {'edgs', &IsA<Algorithm::EdgeSoftness>, 6, Zeros(6)},
        {'star', &IsA<Algorithm::StarFilter>, 9, Zeros(9)},
        {'wmcl', &IsA<Algorithm::WarmCool>, 3, Zeros(3)},
        {'dsat', &IsA<Algorithm::DesaturateRange>, 11, Zeros(11)},
        {'fill', &IsA<Algorithm::FillLight>, 5, Zeros(5)},
        {'fgrn', &IsA<Algorithm::FilmGrain>, 13, Zeros(13)},
        {'spex', &IsA<Algorithm::SpotExposure>, 10, Zeros(10)},
        {'grex', &IsA<Algorithm::GradExposure>, 10, Zeros(10)},
        {'spfi', &IsA<Algorithm::SpotFill>, 11, Zeros(11)},
        {'film', &IsA<Algorithm::SwingTilt>, 7, Zeros(7)},
        {'ssfl', &IsA<Algorithm::SpotShadowFill>, 10, Zeros(10)},
        {'shfl', &IsA<Algorithm::ShadowFill>, 4, Zeros(4)},
        {'inga', &IsA<Algorithm::InputGamma>, 2, {2.2, 1.0}},
        {'ouga', &IsA<Algorithm::OutputGamma>, 2, {2.2, 1.0}},
        {'mask', &IsA<Algorithm::Mask>, 11, {0.0, 0.0, 0.0, 0.0, -25.0, 0.0, 25.0, 25.0, 5.0, 0.0, 0.7}},
        {'dens', &IsA<Algorithm::Density>, 2, Zeros(2)},
        {'huer', &IsA<Algorithm::Hue>, 1, Zeros(1)},
        {'keyr', &IsA<Algorithm::Keyer>, 25, Zeros(25)},
        {'rhsl', &IsA<Algorithm::RangedHSL>, 27, Zeros(27)},
        {'popt', &IsA<Algorithm::Pop>, 2, {0.0, 100.0}},
        {'hrcv', &IsA<Algorithm::HighlightRecovery>, 3, {0.0, 1.0, 10.0}},
        {'lgg2', &IsA<Algorithm::LGG2>, 12, Zeros(12)},
        {'cdl1', &IsA<Algorithm::PowerOffsetSlope>, 12, Zeros(12)},
        {'intr', &IsA<Algorithm::Intermediate>, 3, Zeros(3)},
        {'msk2', &IsA<Algorithm::Mask2>, 12, Zeros(12)},
        {'powk', &IsA<Algorithm::PowerKey>, 55, Zeros(55)},
        {'flip', &IsA<Algorithm::Flip>, 0, Zeros(0)},
        {'skin', &IsA<Algorithm::SkinOverlay>, 0, Zeros(0)},
        {'ascs', &IsA<Algorithm::ASC_Saturation>, 4, {1.0, 0.2126, 0.7152, 0.0722}},
        {'vidi', &IsA<Algorithm::VideoInput>, 13, {2.2, 1.0, 0.0, 0.0, 0.2, 0.0, 0.9, 0.0, 0.0, 1.0, 0.18, 0.18, 0.18}},
        {'vido', &IsA<Algorithm::VideoOutput>, 16, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 2.2, 1.0, 0.0, 0.0, 0.2, 0.0, 0.18, 0.18, 0.18}},
        {'vidp', &IsA<Algorithm::VideoPreview>, 16, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 2.2, 1.0, 0.0, 0.0, 0.2, 0.0, 0.18, 0.18, 0.18}},
        {'pani', &IsA<Algorithm::PanalogInput>, 3, {0.0, 0.0, 1.0}},
        {'pano', &IsA<Algorithm::PanalogOutput>, 0, Zeros(0)},
        {'cini', &IsA<Algorithm::CineonInput>, 7, {0.49, 0.57, 0.6, 445.0, 0.18, 0.0, 1.0}},
        {'cino', &IsA<Algorithm::CineonOutput>, 9, {1.0, 1.0, 1.0, 1.0, 0.49, 0.57, 0.6, 445.0, 0.18}},
        {'test', &IsA<Algorithm::Test>, 5, Zeros(5)},
    };
    return kinds;
}

TEST(ToolCatalogue, CreatesEveryKindWithItsClassCountAndDefaults) {
    // Pins the table at 66 rows; the catalogue's own size is not read here.
    ASSERT_EQ(AllKinds().size(), 66u);
    std::set<ToolId> seen;
    for (const Expected& e : AllKinds()) {
        SCOPED_TRACE(ToolIdText(e.id));
        // set::insert returns false in second for an id already present, which flags a repeated
        // row.
        EXPECT_TRUE(seen.insert(e.id).second) << "duplicate id";
        std::unique_ptr<ToolBase> tool(CreateTool(e.id));
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->toolId, e.id);
        EXPECT_TRUE(e.isClass(tool.get()));
        // The whole values vector must equal the defaults, so its length must equal the value
        // count as well.
        EXPECT_EQ(tool->values, e.defaults);
        ASSERT_EQ(tool->ValueCount(), e.valueCount);
        for (int i = 0; i < e.valueCount; ++i) EXPECT_EQ(tool->DefaultValue(i), e.defaults[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(tool->IsAtDefault());
        EXPECT_FALSE(tool->bypassed);
        EXPECT_EQ(tool->flags, 0);
        EXPECT_EQ(tool->shownParameter, -1);
        // For I/O tools the effective values start as zeros of the same length, unlike values,
        // which already hold the defaults.
        if (auto* io = dynamic_cast<PipelineScope::IOBase*>(tool.get())) {
            EXPECT_EQ(io->effectiveValues, Zeros(e.valueCount)) << "effective values wait for the link sync";
        }

        // A clone is the same kind with the same values; changing one makes it differ from the default.
        tool->bypassed = true;
        std::unique_ptr<ToolBase> copy(tool->Clone());
        ASSERT_TRUE(copy);
        EXPECT_TRUE(e.isClass(copy.get()));
        EXPECT_EQ(copy->toolId, e.id);
        EXPECT_EQ(copy->values, tool->values);
        EXPECT_TRUE(copy->bypassed);
        if (e.valueCount > 0) {
            // Adding 1.0 moves the scaled value by 10000, far beyond the equality rule's
            // tolerance, so the clone must no longer be at its default. Kinds with no values skip
            // this.
            copy->values[0] += 1.0;
            EXPECT_FALSE(copy->IsAtDefault());
        }
    }
}

TEST(ToolCatalogue, UnknownIdsGiveNothing) {
    // Ids must match a row exactly, so a change of case or of a single character gives no tool.
    for (ToolId id : {ToolId{0}, ToolId{'look'}, ToolId{'EXPO'}, ToolId{'exp0'}, ToolId{0xFFFFFFFFu}})
        EXPECT_EQ(CreateTool(id), nullptr) << ToolIdText(id);
    // FindToolKind gives null for an unknown id, just as CreateTool does.
    EXPECT_EQ(FindToolKind('look'), nullptr);
}

TEST(ToolCatalogue, DefaultRulesBeyondTheValueCount) {
    std::unique_ptr<ToolBase> lggn(CreateTool('lggn'));
    // lggn answers 1.0 for index 12, one past its twelve values. satu answers 0.0 for index 1 and
    // for the negative index -1.
    EXPECT_EQ(lggn->DefaultValue(12), 1.0);
    std::unique_ptr<ToolBase> satu(CreateTool('satu'));
    EXPECT_EQ(satu->DefaultValue(1), 0.0);
    EXPECT_EQ(satu->DefaultValue(-1), 0.0);
    std::unique_ptr<ToolBase> flip(CreateTool('flip'));
    // With no values, resetting to defaults leaves the vector empty rather than growing it.
    flip->ResetToDefaults();
    EXPECT_TRUE(flip->values.empty());
}

TEST(ToolCatalogue, PreviewIsAVideoOutputWithItsLinks) {
    std::unique_ptr<ToolBase> tool(CreateTool('vidp'));
    // The preview is built as a VideoPreview and is also a VideoOutput. It carries six links, has
    // its switch link at index 0, and can be looked up by link name.
    auto* preview = dynamic_cast<Algorithm::VideoPreview*>(tool.get());
    ASSERT_TRUE(preview);
    EXPECT_TRUE(IsA<Algorithm::VideoOutput>(tool.get()));
    EXPECT_EQ(preview->links.size(), 6u);
    EXPECT_EQ(preview->LinkSwitchIndex(), 0);
    EXPECT_NE(preview->FindLink("linkGrayRef"), nullptr);
}

TEST(ToolCatalogue, CurveCacheIsNeverCloned) {
    std::unique_ptr<ToolBase> tool(CreateTool('curv'));
    auto* curve = dynamic_cast<Algorithm::CustomCurve*>(tool.get());
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->curveCache.entryCount, 0);
    // Fills the cache with an entry count and one table, so a clone that copied members would
    // carry them. The clone must instead start with an empty cache and a null table.
    curve->curveCache.entryCount = 262144;
    curve->curveCache.tables[0].reset(new float[4]);
    std::unique_ptr<ToolBase> copy(tool->Clone());
    auto* curveCopy = dynamic_cast<Algorithm::CustomCurve*>(copy.get());
    ASSERT_TRUE(curveCopy);
    EXPECT_EQ(curveCopy->curveCache.entryCount, 0);
    EXPECT_EQ(curveCopy->curveCache.tables[0], nullptr);
}

// The expected numbers fit gain = slope + offset held at no less than 0.001, and gamma = power
// held between 0.1 and 10. The first case gives 0.0009, raised to 0.001, and power 20, lowered to
// 10. The second gives 1 + 1 = 2, and power 0.05 raised to 0.1. Lift also has a floor of 0.001, as
// the last two cases show.
TEST(CdlChannelTerms, SlopeOffsetPowerToLiftGammaGain) {
    const struct {
        float slope, offset, power, gain, lift, gamma;
    } cases[] = {
        {0.0005f, 0.0004f, 20.0f, 0.001f, 0.001f, 10.0f},
        {1.0f, 1.0f, 0.05f, 2.0f, 1.5f, 0.1f},
        {1.0f, -2.0f, 1.0f, 0.001f, 0.001f, 1.0f},
        {2.0f, -1.5f, 2.5f, 0.5f, 0.001f, 2.5f},  // lift below its floor
    };
    for (const auto& c : cases) {
        // Outputs start at -1, so an output the call leaves unwritten shows up in the checks.
        float lift = -1, gamma = -1, gain = -1;
        Algorithm::CdlChannelTerms(c.slope, c.offset, c.power, lift, gamma, gain);
        EXPECT_FLOAT_EQ(gain, c.gain);
        EXPECT_FLOAT_EQ(lift, c.lift);
        EXPECT_FLOAT_EQ(gamma, c.gamma);
    }
}

}  // namespace
