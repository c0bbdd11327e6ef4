/*
 * Maps each four-character tool id to a factory and a class name through one fixed table of 66
 * kinds. CreateTool looks the id up with FindToolKind and calls the row's make function, which
 * builds the tool and sets every value to its default. ToolCatalogue hands out the whole table for
 * listing. The table is static and constant, so the spans and pointers it gives out stay valid for
 * the life of the program, and nothing here needs any call order or shared mutable state.
 */
#include "core/tools/ToolCatalogue.h"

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

using namespace Algorithm;

namespace {

// One instantiation per catalogue row. The tool's own constructor runs through ToolBase, which
// fills values with zeros. Only afterwards does ResetToDefaults replace each value with the
// derived class's DefaultValue. Doing this in a constructor would not work, because a virtual call
// made while the base is being constructed reaches ToolBase::DefaultValue, which returns 0.0.
template <class Tool>
PipelineScope::ToolBase* Make() {
    // A plain new, unlike the nothrow clones, so a failed allocation throws std::bad_alloc to
    // CreateTool's caller instead of returning null.
    Tool* tool = new Tool();
    tool->ResetToDefaults();
    return tool;
}

// Each row gives the id, the class name as text, the class's kValueCount and its factory.
// CreateTool, FindToolKind and ToolCatalogue all read this order. A new kind needs a row here, its
// header included above, and the count checked below updated.
const ToolKind kCatalogue[] = {
    {Exposure::kId, "Exposure", Exposure::kValueCount, &Make<Exposure>},
    {BleachBypass::kId, "BleachBypass", BleachBypass::kValueCount, &Make<BleachBypass>},
    {NegBleachBypass::kId, "NegBleachBypass", NegBleachBypass::kValueCount, &Make<NegBleachBypass>},
    {Diffusion::kId, "Diffusion", Diffusion::kValueCount, &Make<Diffusion>},
    {Diffusion2::kId, "Diffusion2", Diffusion2::kValueCount, &Make<Diffusion2>},
    {Contrast::kId, "Contrast", Contrast::kValueCount, &Make<Contrast>},
    {ColorContrast::kId, "ColorContrast", ColorContrast::kValueCount, &Make<ColorContrast>},
    {ColorFilter::kId, "ColorFilter", ColorFilter::kValueCount, &Make<ColorFilter>},
    {Telecine::kId, "Telecine", Telecine::kValueCount, &Make<Telecine>},
    {Polarizer::kId, "Polarizer", Polarizer::kValueCount, &Make<Polarizer>},
    {Monochrome::kId, "Monochrome", Monochrome::kValueCount, &Make<Monochrome>},
    {Vignette::kId, "Vignette", Vignette::kValueCount, &Make<Vignette>},
    {Gradient::kId, "Gradient", Gradient::kValueCount, &Make<Gradient>},
    {Anamorphic::kId, "Anamorphic", Anamorphic::kValueCount, &Make<Anamorphic>},
    {Lightflex::kId, "Lightflex", Lightflex::kValueCount, &Make<Lightflex>},
    {Reversal::kId, "Reversal", Reversal::kValueCount, &Make<Reversal>},
    {ShutterStreak::kId, "ShutterStreak", ShutterStreak::kValueCount, &Make<ShutterStreak>},
    {PerceptualLift::kId, "PerceptualLift", PerceptualLift::kValueCount, &Make<PerceptualLift>},
    {Deflare::kId, "Deflare", Deflare::kValueCount, &Make<Deflare>},
    {Saturation::kId, "Saturation", Saturation::kValueCount, &Make<Saturation>},
    {Shoulder::kId, "Shoulder", Shoulder::kValueCount, &Make<Shoulder>},
    {AutoShoulder::kId, "AutoShoulder", AutoShoulder::kValueCount, &Make<AutoShoulder>},
    {LiftGammaGain::kId, "LiftGammaGain", LiftGammaGain::kValueCount, &Make<LiftGammaGain>},
    {OffsetGammaGain::kId, "OffsetGammaGain", OffsetGammaGain::kValueCount, &Make<OffsetGammaGain>},
    {ThreeWayCC::kId, "ThreeWayCC", ThreeWayCC::kValueCount, &Make<ThreeWayCC>},
    {TwoStripProcess::kId, "TwoStripProcess", TwoStripProcess::kValueCount, &Make<TwoStripProcess>},
    {ThreeStripProcess::kId, "ThreeStripProcess", ThreeStripProcess::kValueCount, &Make<ThreeStripProcess>},
    {ChromaticAberration::kId, "ChromaticAberration", ChromaticAberration::kValueCount, &Make<ChromaticAberration>},
    {CustomCurve::kId, "CustomCurve", CustomCurve::kValueCount, &Make<CustomCurve>},
    {EdgeSoftness::kId, "EdgeSoftness", EdgeSoftness::kValueCount, &Make<EdgeSoftness>},
    {StarFilter::kId, "StarFilter", StarFilter::kValueCount, &Make<StarFilter>},
    {WarmCool::kId, "WarmCool", WarmCool::kValueCount, &Make<WarmCool>},
    {DesaturateRange::kId, "DesaturateRange", DesaturateRange::kValueCount, &Make<DesaturateRange>},
    {FillLight::kId, "FillLight", FillLight::kValueCount, &Make<FillLight>},
    {FilmGrain::kId, "FilmGrain", FilmGrain::kValueCount, &Make<FilmGrain>},
    {SpotExposure::kId, "SpotExposure", SpotExposure::kValueCount, &Make<SpotExposure>},
    {GradExposure::kId, "GradExposure", GradExposure::kValueCount, &Make<GradExposure>},
    {SpotFill::kId, "SpotFill", SpotFill::kValueCount, &Make<SpotFill>},
    {SwingTilt::kId, "SwingTilt", SwingTilt::kValueCount, &Make<SwingTilt>},
    {SpotShadowFill::kId, "SpotShadowFill", SpotShadowFill::kValueCount, &Make<SpotShadowFill>},
    {ShadowFill::kId, "ShadowFill", ShadowFill::kValueCount, &Make<ShadowFill>},
    {InputGamma::kId, "InputGamma", InputGamma::kValueCount, &Make<InputGamma>},
    {OutputGamma::kId, "OutputGamma", OutputGamma::kValueCount, &Make<OutputGamma>},
    {Mask::kId, "Mask", Mask::kValueCount, &Make<Mask>},
    {Density::kId, "Density", Density::kValueCount, &Make<Density>},
    {Hue::kId, "Hue", Hue::kValueCount, &Make<Hue>},
    {Keyer::kId, "Keyer", Keyer::kValueCount, &Make<Keyer>},
    {RangedHSL::kId, "RangedHSL", RangedHSL::kValueCount, &Make<RangedHSL>},
    {Pop::kId, "Pop", Pop::kValueCount, &Make<Pop>},
    {HighlightRecovery::kId, "HighlightRecovery", HighlightRecovery::kValueCount, &Make<HighlightRecovery>},
    {LGG2::kId, "LGG2", LGG2::kValueCount, &Make<LGG2>},
    {PowerOffsetSlope::kId, "PowerOffsetSlope", PowerOffsetSlope::kValueCount, &Make<PowerOffsetSlope>},
    {Intermediate::kId, "Intermediate", Intermediate::kValueCount, &Make<Intermediate>},
    {Mask2::kId, "Mask2", Mask2::kValueCount, &Make<Mask2>},
    {PowerKey::kId, "PowerKey", PowerKey::kValueCount, &Make<PowerKey>},
    {Flip::kId, "Flip", Flip::kValueCount, &Make<Flip>},
    {SkinOverlay::kId, "SkinOverlay", SkinOverlay::kValueCount, &Make<SkinOverlay>},
    {ASC_Saturation::kId, "ASC_Saturation", ASC_Saturation::kValueCount, &Make<ASC_Saturation>},
    {VideoInput::kId, "VideoInput", VideoInput::kValueCount, &Make<VideoInput>},
    {VideoOutput::kId, "VideoOutput", VideoOutput::kValueCount, &Make<VideoOutput>},
    {VideoPreview::kId, "VideoPreview", VideoPreview::kValueCount, &Make<VideoPreview>},
    {PanalogInput::kId, "PanalogInput", PanalogInput::kValueCount, &Make<PanalogInput>},
    {PanalogOutput::kId, "PanalogOutput", PanalogOutput::kValueCount, &Make<PanalogOutput>},
    {CineonInput::kId, "CineonInput", CineonInput::kValueCount, &Make<CineonInput>},
    {CineonOutput::kId, "CineonOutput", CineonOutput::kValueCount, &Make<CineonOutput>},
    {Test::kId, "Test", Test::kValueCount, &Make<Test>},
};
// Keeps the table in step with the count of 66 that the header promises; adding or removing a row
// without updating it stops the build.
static_assert(std::size(kCatalogue) == 66);

}  // namespace

// A view over the static table in catalogue order; the caller must not free it, and it never
// dangles.
std::span<const ToolKind> ToolCatalogue() { return kCatalogue; }

// A linear scan of at most 66 rows, returning the first row whose id matches; an id that appears
// in no row gives null.
const ToolKind* FindToolKind(ToolId id) {
    for (const ToolKind& kind : kCatalogue)
        if (kind.id == id) return &kind;
    return nullptr;
}

// An unknown id returns null before anything is allocated. For a known id the tool comes back with
// every value at its default, and the caller owns it.
PipelineScope::ToolBase* CreateTool(ToolId id) {
    const ToolKind* kind = FindToolKind(id);
    return kind ? kind->make() : nullptr;
}
