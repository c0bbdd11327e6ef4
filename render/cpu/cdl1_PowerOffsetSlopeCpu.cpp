// 'cdl1' PowerOffsetSlope: processor render.
#include "core/tools/cdl1_PowerOffsetSlope.h"

#include "render/cpu/ColorCorrectorCommon.h"

namespace Algorithm {

// Slope, offset and power per channel (values 9..11, 6..8, 3..5) become the gain, lift and gamma of
// the additive lift/gamma/gain kernel.
void PowerOffsetSlope::RenderCpu(Pipeline&, CpuContext& context) {
    LiftGammaGainParams terms = ColorCorrector::ValueTerms(*this);
    for (int c = 0; c < 3; ++c)
        CdlChannelTerms(static_cast<float>(Value(9 + c)), static_cast<float>(Value(6 + c)), static_cast<float>(Value(3 + c)),
                        terms.lift[c], terms.gamma[c], terms.gain[c]);
    ColorCorrector::Correct(context, terms, ColorCorrector::Form::kOffset, Value(2));
}

}  // namespace Algorithm
