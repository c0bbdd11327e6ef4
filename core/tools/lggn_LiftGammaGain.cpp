// 'lggn' LiftGammaGain: model.
#include "core/tools/lggn_LiftGammaGain.h"

namespace Algorithm {

LiftGammaGain::LiftGammaGain() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* LiftGammaGain::Clone() const { return CloneByConstruction(*this); }

double LiftGammaGain::DefaultValue(int index) const { return LiftGammaGainDefault(index); }

double LiftGammaGainDefault(int index) {
    switch (index) {
        case 0: return 2.2;  // gamma space
        case 1: return 100.0;  // strength, percent
        case 2: return 0.0;  // exposure compensation
        default: return 1.0;  // lift, gamma and gain per channel
    }
}

}  // namespace Algorithm
