#pragma once
// Steps shared by the colour corrector renders.
#include "CpuRender/CpuColor.h"
#include "core/tools/PipelineScope.h"

namespace ColorCorrector {

// The kernel's terms from values 3..11 (lift, gamma, gain per colour channel), 0 (encoding gamma)
// and 1 (strength in percent).
LiftGammaGainParams ValueTerms(const PipelineScope::ToolBase& tool);

// How the terms are applied: lift or offsets through the plain kernel, or the soft-gamma kernel.
enum class Form { kLift, kOffset, kSoftGamma };

// One kernel step in place (App::ExceptionInfo {14} when it cannot be opened), then the exposure.
void Correct(CpuContext& context, const LiftGammaGainParams& terms, Form form, double exposureStops);

// LiftGammaGain and OffsetGammaGain: one kernel step on the tool's twelve values, then the exposure.
// The two differ only in whether the first three values add (offsets) or lift.
void LiftGammaGain(const PipelineScope::ToolBase& tool, CpuContext& context, bool additive);

// The tone-range matte shown while a range value is being adjusted: index 1 the mid-tone matte,
// 2 the highlight matte, any other the shadow matte, each with its threshold.
void ThresholdMatte(CpuContext& context, int shown, double shadow, double midtone, double highlight);

}  // namespace ColorCorrector
