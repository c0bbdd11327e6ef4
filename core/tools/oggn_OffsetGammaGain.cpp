// 'oggn' OffsetGammaGain: model.
#include "core/tools/oggn_OffsetGammaGain.h"

namespace Algorithm {

OffsetGammaGain::OffsetGammaGain() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* OffsetGammaGain::Clone() const { return CloneByConstruction(*this); }

double OffsetGammaGain::DefaultValue(int index) const {
    switch (index) {
        case 0: return 2.2;  // gamma space
        case 1: return 100.0;  // strength, percent
        case 2: return 0.0;  // exposure compensation
        default: return 1.0;  // lift, gamma and gain per channel
    }
}

}  // namespace Algorithm
