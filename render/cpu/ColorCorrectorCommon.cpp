/*
 * Shared steps of the colour corrector renders. ValueTerms maps a tool's values to lift-gamma-gain
 * terms. Correct opens one kernel step and runs the chosen kernel in place, then applies the
 * exposure. LiftGammaGain chains the two, with value 2 as the exposure in stops. ThresholdMatte
 * draws a single tone-range matte instead of a correction.
 */
#include "render/cpu/ColorCorrectorCommon.h"

#include "CpuRender/CpuColor.h"
#include "CpuRender/CpuKeys.h"
#include "core/tools/ToolBase.h"
#include "render/cpu/PointToolCommon.h"

namespace ColorCorrector {

LiftGammaGainParams ValueTerms(const PipelineScope::ToolBase& tool) {
    auto v = [&tool](int i) { return static_cast<float>(tool.Value(i)); };
    LiftGammaGainParams p;
    p.lift[0] = v(3), p.lift[1] = v(4), p.lift[2] = v(5);
    p.gamma[0] = v(6), p.gamma[1] = v(7), p.gamma[2] = v(8);
    // Only the gain has a fourth term, fixed at 1.0; lift and gamma set three channels.
    p.gain[0] = v(9), p.gain[1] = v(10), p.gain[2] = v(11), p.gain[3] = 1.0f;
    p.encodingGamma = v(0);
    // A strength of 50 percent becomes 0.5.
    p.strength = static_cast<float>(tool.Value(1) * 0.01);
    return p;
}

void Correct(CpuContext& context, const LiftGammaGainParams& terms, Form form, double exposureStops) {
    const KernelRegion region = PointTool::OpenStepOrThrow(context);
    // kSoftGamma has its own kernel; kLift and kOffset share one, told apart by the flag.
    if (form == Form::kSoftGamma) ::LiftGammaGain2(region, terms);
    else ::LiftGammaGain(region, form == Form::kOffset, terms);
    PointTool::ExposureStep(context, exposureStops);
}

void LiftGammaGain(const PipelineScope::ToolBase& tool, CpuContext& context, bool additive) {
    // Value 2 goes to Correct as exposure stops, after the kernel step.
    Correct(context, ValueTerms(tool), additive ? Form::kOffset : Form::kLift, tool.Value(2));
}

void ThresholdMatte(CpuContext& context, int shown, double shadow, double midtone, double highlight) {
    const KernelRegion region = PointTool::OpenStepOrThrow(context);
    if (shown == 1) CpuRender::MidtoneThreshold(region, static_cast<float>(midtone));
    else if (shown == 2) CpuRender::HighlightThreshold(region, static_cast<float>(highlight));
    else CpuRender::ShadowThreshold(region, static_cast<float>(shadow));
}

}  // namespace ColorCorrector
