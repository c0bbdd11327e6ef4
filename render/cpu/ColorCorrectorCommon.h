#pragma once
// Steps shared by the colour corrector renders.
#include "core/tools/PipelineScope.h"

namespace ColorCorrector {

// LiftGammaGain and OffsetGammaGain: one kernel step on the tool's twelve values, then the exposure.
// The two differ only in whether the first three values add (offsets) or lift.
void LiftGammaGain(const PipelineScope::ToolBase& tool, CpuContext& context, bool additive);

// The tone-range matte shown while a range value is being adjusted: index 1 the mid-tone matte,
// 2 the highlight matte, any other the shadow matte, each with its threshold.
void ThresholdMatte(CpuContext& context, int shown, double shadow, double midtone, double highlight);

}  // namespace ColorCorrector
