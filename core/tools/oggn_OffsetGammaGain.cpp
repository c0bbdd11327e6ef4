// 'oggn' OffsetGammaGain: model.
#include "core/tools/oggn_OffsetGammaGain.h"

#include "core/tools/lggn_LiftGammaGain.h"

namespace Algorithm {

// Builds the twelve-value oggn tool and takes its defaults from LiftGammaGainDefault, so it and
// LiftGammaGain always share the same defaults.
OffsetGammaGain::OffsetGammaGain() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* OffsetGammaGain::Clone() const { return CloneByConstruction(*this); }

double OffsetGammaGain::DefaultValue(int index) const { return LiftGammaGainDefault(index); }

}  // namespace Algorithm
